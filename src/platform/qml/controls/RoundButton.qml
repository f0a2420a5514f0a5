import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// Material's RoundButton showing its text as plain text, as written (mixed case).
// A raised button draws its depth with plain rectangles (CardBackground):
// the style's own renders each raised button into an offscreen layer.
M.RoundButton {
    id: control
    font.capitalization: Font.MixedCase
    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    contentItem: ButtonText { control: control }
    background: CardBackground {
        implicitWidth: control.M.Material.buttonHeight
        implicitHeight: control.M.Material.buttonHeight
        radius: control.radius
        // A flat or see-through button casts no shadow.
        elevation: control.enabled && control.M.Material.buttonColor.a > 0 ? control.M.Material.elevation : 0
        color: !control.enabled ? control.M.Material.buttonDisabledColor
             : control.checked || control.highlighted ? control.M.Material.highlightedButtonColor : control.M.Material.buttonColor
        // Tinted while hovered or focused, and more while pressed.
        Rectangle {
            anchors.fill: parent
            radius: control.radius
            visible: control.enabled && (control.hovered || control.visualFocus)
            color: control.M.Material.rippleColor
        }
        Rectangle {
            anchors.fill: parent
            radius: control.radius
            visible: control.down
            color: control.M.Material.rippleColor
        }
    }
}
