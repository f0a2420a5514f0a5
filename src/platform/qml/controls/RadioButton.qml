import QtQuick
import QtQuick.Controls.Material as M

// Material's RadioButton showing its text as plain text, beside its indicator.
M.RadioButton {
    id: control
    contentItem: IndicatorText { control: control }
}
