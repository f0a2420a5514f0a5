import QtQuick
import QtQuick.Controls.Material as M

// Material's RoundButton showing its text as plain text, as written (mixed case).
M.RoundButton {
    id: control
    font.capitalization: Font.MixedCase
    // Enter presses a focused button as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    contentItem: ButtonText { control: control }
}
