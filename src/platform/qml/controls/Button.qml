import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI
import Quelvo.Platform

// Material's Button showing its text as plain text, as written (mixed case).
// A raised button draws its depth with plain rectangles (CardBackground):
// the style's own renders each raised button into an offscreen layer.
M.Button {
    id: control
    font.capitalization: Font.MixedCase
    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    contentItem: ButtonText { control: control }
    background: CardBackground {
        implicitWidth: 64
        implicitHeight: control.M.Material.buttonHeight
        radius: 2
        // A flat or see-through button casts no shadow.
        elevation: control.enabled && control.M.Material.buttonColor.a > 0 ? control.M.Material.elevation : 0
        color: !control.enabled ? control.M.Material.buttonDisabledColor
             : !control.highlighted ? control.M.Material.buttonColor
             : control.checked ? control.M.Material.highlightedCheckedButtonColor : control.M.Material.highlightedButtonColor
        MI.Ripple {
            clipRadius: 2
            width: parent.width
            height: parent.height
            pressed: control.pressed
            anchor: control
            active: enabled && (control.down || control.visualFocus || control.hovered)
            color: control.flat && control.highlighted ? control.M.Material.highlightedRippleColor : control.M.Material.rippleColor
        }
    }
}
