import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// The text of a CheckBox, RadioButton or Switch: beside the indicator. A long
// label wraps in a narrow cell (three switches to a row at 1024 wide) instead
// of being cut off.
ControlText {
    leftPadding: !control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
    rightPadding: control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
    text: ShownText.cut(control.text, ShownText.blockLimit)
    wrapMode: Text.Wrap
    color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
}
