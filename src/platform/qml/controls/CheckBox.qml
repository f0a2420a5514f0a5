import QtQuick
import QtQuick.Controls.Material as M

// Material's CheckBox showing its text as plain text, beside its indicator.
M.CheckBox {
    id: control
    contentItem: IndicatorText { control: control }
}
