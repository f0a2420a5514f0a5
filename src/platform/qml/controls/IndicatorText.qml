import QtQuick
import QtQuick.Controls.Material as M

// The text of a CheckBox, RadioButton or Switch: beside the indicator.
ControlText {
    leftPadding: !control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
    rightPadding: control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
    color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
}
