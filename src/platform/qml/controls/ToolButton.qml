import QtQuick
import QtQuick.Controls.Material as M

// Material's ToolButton showing its text as plain text, as written (mixed case).
M.ToolButton {
    id: control
    font.capitalization: Font.MixedCase
    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    contentItem: ControlText {
        control: control
        horizontalAlignment: Text.AlignHCenter
        color: !control.enabled ? control.M.Material.hintTextColor
            : control.checked || control.highlighted ? control.M.Material.accentColor
            : control.M.Material.foreground
    }
}
