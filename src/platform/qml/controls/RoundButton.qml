import QtQuick
import QtQuick.Controls.Material as M

// Material's RoundButton showing its text as plain text, as written (mixed case).
M.RoundButton {
    id: control
    font.capitalization: Font.MixedCase
    contentItem: ButtonText { control: control }
}
