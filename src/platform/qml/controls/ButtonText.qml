import QtQuick
import QtQuick.Controls.Material as M

// The text of a Button or RoundButton: centred, in the colour Material gives
// a button's text (flat, filled or disabled).
ControlText {
    horizontalAlignment: Text.AlignHCenter
    color: !control.enabled ? control.M.Material.hintTextColor
        : control.flat && control.highlighted ? control.M.Material.accentColor
        : control.highlighted ? control.M.Material.primaryHighlightedTextColor
        : control.M.Material.foreground
}
