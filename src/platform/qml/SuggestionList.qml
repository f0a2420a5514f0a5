import QtQuick

// The list of a type-ahead or of a searchable picker, worked from the line the
// user types in (the keyboard focus stays there): Up and Down move the
// highlight, Enter picks the highlighted entry or else the only one, Escape
// asks to close. The line hands its keys over first:
//
//   TextField { Keys.onPressed: event => suggestions.keyPressed(event) }
//   SuggestionList { id: suggestions; model: ...; onPicked: index => ...; onDismissed: popup.close() }
//
// Delegates show the highlight with `highlighted: ListView.isCurrentItem`.
// Keys pass on untouched while the list is hidden or empty, and Enter does
// while nothing is highlighted among several entries (the line's own Enter).
ListView {
    id: list

    // Pickers start on the first entry; type-aheads start on none, so that
    // Enter keeps the typed text while more than one suggestion shows.
    property bool highlightFirst: false

    signal picked(int index)
    signal dismissed()

    function resetHighlight() {
        list.currentIndex = list.highlightFirst && list.count > 0 ? 0 : -1
    }
    function move(step: int) {
        const next = Math.max(0, Math.min(list.count - 1, list.currentIndex + step))
        list.currentIndex = next
        list.positionViewAtIndex(next, ListView.Contain)
    }
    function keyPressed(event: KeyEvent) {
        if (!list.visible || list.count === 0 || (event.modifiers & ~Qt.KeypadModifier) !== 0)
            return
        switch (event.key) {
        case Qt.Key_Down:
            list.move(1)
            event.accepted = true
            break
        case Qt.Key_Up:
            list.move(-1)
            event.accepted = true
            break
        case Qt.Key_Return:
        case Qt.Key_Enter: {
            const index = list.currentIndex >= 0 ? list.currentIndex : list.count === 1 ? 0 : -1
            if (index >= 0) {
                event.accepted = true
                list.picked(index)
            }
            break
        }
        case Qt.Key_Escape:
            event.accepted = true
            list.dismissed()
            break
        }
    }

    clip: true
    currentIndex: -1
    highlightMoveDuration: 0
    keyNavigationEnabled: false
    boundsBehavior: Flickable.StopAtBounds
    onModelChanged: list.resetHighlight()
    onCountChanged: list.resetHighlight()
}
