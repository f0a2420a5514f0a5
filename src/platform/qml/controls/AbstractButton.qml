import QtQuick
import QtQuick.Controls.Basic as B

// A button drawn by its user (a card's Print or Modify, a tab, a swatch):
// Enter presses it when it has the keyboard, as Space does, like every other
// button of the program. (The style's own keeps its size from its content.)
B.AbstractButton {
    id: control
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
}
