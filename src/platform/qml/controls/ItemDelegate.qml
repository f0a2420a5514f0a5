import QtQuick
import QtQuick.Controls.Material as M

// Material's ItemDelegate showing its text as plain text.
M.ItemDelegate {
    id: control
    contentItem: ControlText {
        control: control
        color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
    }
}
