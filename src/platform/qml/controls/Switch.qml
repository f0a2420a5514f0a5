import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MI

// Material's Switch showing its text as plain text, beside its indicator.
// The handle's depth is a plain rectangle under it: the style's own renders
// each handle into an offscreen layer, made with every switch of a form.
M.Switch {
    id: control
    contentItem: IndicatorText { control: control }
    indicator: MI.SwitchIndicator {
        x: control.text ? (control.mirrored ? control.width - width - control.rightPadding : control.leftPadding)
                        : control.leftPadding + (control.availableWidth - width) / 2
        y: control.topPadding + (control.availableHeight - height) / 2
        control: control
        M.Material.elevation: 0
        Rectangle {
            z: -1
            x: parent.handle.x
            y: parent.handle.y + 1
            width: parent.handle.width
            height: parent.handle.height
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.18)
        }
        MI.Ripple {
            x: parent.handle.x + (parent.handle.width - width) / 2
            y: parent.handle.y + (parent.handle.height - height) / 2
            width: 28
            height: 28
            pressed: control.pressed
            active: enabled && (control.down || control.visualFocus || control.hovered)
            color: control.checked ? control.M.Material.highlightedRippleColor : control.M.Material.rippleColor
        }
    }
}
