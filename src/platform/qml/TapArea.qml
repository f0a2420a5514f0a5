import QtQuick

// A clickable area over a card or list row that the keyboard works too: Tab
// stops on it (the focus ring shows it), Enter or Space act as a click. Both
// raise `tapped`; use it in place of a MouseArea's `clicked`.
MouseArea {
    id: area

    signal tapped()

    readonly property bool showsFocusRing: true

    activeFocusOnTab: true
    cursorShape: area.enabled ? Qt.PointingHandCursor : Qt.ArrowCursor
    onClicked: area.tapped()
    Keys.onPressed: (event) => {
        if (event.modifiers === Qt.NoModifier && (event.key === Qt.Key_Return || event.key === Qt.Key_Enter
                || event.key === Qt.Key_Space)) {
            event.accepted = true
            area.tapped()
        }
    }
}
