import QtQuick
import Quelvo.Platform

// Makes its item from `sourceComponent` once the screen has drawn its first
// frame with `ready` true: the part of a long screen below its first view
// (the end of a form, the history under it) no longer holds that frame back,
// and comes one frame later. Until then the holder is empty and takes no
// room. The item follows this holder's width and gives it its height.
//
//   LaterLoader { width: parent.width; ready: !controller.isLoading; sourceComponent: HistoryRows {} }
//
// A one-row Repeater makes the item, not a Loader: in Qt 6.4 a Loader refuses
// the components of files declared with `pragma ComponentBehavior: Bound`.
Item {
    id: holder

    property Component sourceComponent
    property bool ready: true
    readonly property Item item: maker.count > 0 ? maker.itemAt(0) : null

    implicitWidth: holder.item ? holder.item.implicitWidth : 0
    implicitHeight: holder.item ? holder.item.height : 0

    FrameGate {
        id: gate
        item: holder
        when: holder.ready
    }

    Repeater {
        id: maker
        model: holder.sourceComponent !== null && gate.open ? 1 : 0
        delegate: holder.sourceComponent
        onItemAdded: (index, made) => made.width = Qt.binding(() => holder.width)
    }
}
