import QtQuick
import QtQuick.Controls.Material as M

// Material's ItemDelegate showing its text as plain text, over the light row
// highlight.
M.ItemDelegate {
    id: control
    // Rows and menu entries are acted on: Tab reaches them (the style leaves
    // a delegate out of the focus chain). A click leaves the focus where it
    // was. Rows of a pop-up list worked from a search line opt out.
    focusPolicy: Qt.TabFocus
    // Enter presses a focused row as Space does.
    Keys.onReturnPressed: control.clicked()
    Keys.onEnterPressed: control.clicked()
    contentItem: ControlText {
        control: control
        color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
    }
    background: RowHighlight {
        control: control
        selected: control.highlighted
        implicitHeight: control.M.Material.delegateHeight
    }
}
