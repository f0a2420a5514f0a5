import QtQuick
import QtQuick.Controls.Material as M

// Material's Button showing its text as plain text, as written (mixed case).
M.Button {
    id: control
    font.capitalization: Font.MixedCase
    contentItem: ButtonText { control: control }
}
