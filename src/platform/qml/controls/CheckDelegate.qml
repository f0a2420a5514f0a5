import QtQuick
import QtQuick.Controls.Material as M

// Material's CheckDelegate showing its text as plain text, clear of the box.
M.CheckDelegate {
    id: control
    contentItem: ControlText {
        control: control
        leftPadding: control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
        rightPadding: !control.mirrored && control.indicator ? control.indicator.width + control.spacing : 0
        color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
    }
}
