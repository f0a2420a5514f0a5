import QtQuick
import QtQuick.Controls.Material as M

// Material's Switch showing its text as plain text, beside its indicator.
M.Switch {
    id: control
    contentItem: IndicatorText { control: control }
}
