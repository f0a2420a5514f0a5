import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A list that asks for more when it is scrolled to within `endThreshold`
// logical pixels of its end. Only delegates on screen (and a small cache) are
// made, however long the list. The request is asked for on scrolling only,
// never by itself, so a failed load does not repeat on its own. The keyboard
// works it as one stop of the Tab chain (ListKeys).
ListView {
    id: list

    property real endThreshold: 100
    // Off while a page is on its way.
    property bool loadMoreEnabled: true

    signal endReached()

    readonly property real distanceToEnd: originY + contentHeight - (contentY + height)

    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds
    ScrollBar.vertical: ScrollBar {}

    // One stop of the Tab chain; arrows move between the rows.
    ListKeys { view: list }

    onContentYChanged: {
        if (list.loadMoreEnabled && list.count > 0 && list.distanceToEnd <= list.endThreshold)
            list.endReached()
    }
}
