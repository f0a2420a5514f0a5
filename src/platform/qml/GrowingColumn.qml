import QtQuick
import Quelvo.Platform

// A column of the rows of a list that can be long (a patient's earlier visits
// under a consultation's form): its rows are made a part at a time, the next
// part once the page is scrolled to within a view of the column's end, so a
// long history neither holds the screen back nor takes memory for rows no one
// scrolls to. Without a `flickable` the parts are made one per event-loop
// turn until all are there. Only the first part is made with the page: the
// next ones wait until the window has drawn a frame with `ready` true (the
// screen's data in), so rows under the first view never hold that frame back.
//
//   GrowingColumn { model: controller.tab1Data; flickable: scroller; delegate: HistoryRow {} }
//   GrowingColumn { model: lines; step: 6; ready: !controller.isLoading; delegate: Line {} }
Column {
    id: column

    property alias model: rows.source
    property alias delegate: repeater.delegate
    property Flickable flickable: null
    // Rows made at a time.
    property int step: 20
    property bool ready: true

    function grow() {
        if (rows.complete || !column.visible || !gate.open || !column.nearEnd())
            return
        rows.limit = rows.count + column.step
    }
    function nearEnd() {
        const f = column.flickable
        if (!f || !f.contentItem)
            return true
        const end = column.mapToItem(f.contentItem, 0, column.height).y
        return end < f.contentY + 2 * f.height
    }

    onHeightChanged: later.restart()
    onVisibleChanged: later.restart()
    Component.onCompleted: later.restart()

    FrameGate {
        id: gate
        item: column
        when: column.ready
        onOpenChanged: later.restart()
    }
    // One look per event-loop turn, however many changes came in it.
    Timer {
        id: later
        interval: 0
        onTriggered: column.grow()
    }
    FirstRows {
        id: rows
        limit: column.step
        onCountChanged: later.restart()
        onCompleteChanged: later.restart()
    }
    Connections {
        target: column.flickable
        function onContentYChanged() { later.restart() }
        function onHeightChanged() { later.restart() }
    }
    Repeater {
        id: repeater
        model: rows
    }
}
