import QtQuick
import QtQuick.Controls.Material as M

// Material's ToolTip showing its text as plain text. The one tooltip behind
// ToolTip.text is Material's own; Main.qml makes it plain.
M.ToolTip {
    id: control
    contentItem: ControlText {
        control: control
        wrapMode: Text.Wrap
        color: control.M.Material.foreground
    }
}
