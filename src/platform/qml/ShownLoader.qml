import QtQuick

// Makes its item from `sourceComponent` the first time it is shown, then keeps
// it (with `keep: false`, only while shown): the content of a tab, panel or
// expanded row the user may never open costs nothing when the screen opens.
// The item follows this holder's width and gives it its height (with
// `followsWidth: false` it keeps its own size and place: a floating button
// over a holder that fills the page). While `held`,
// nothing is made even when shown (LaterLoader holds it until a frame is drawn).
//
//   ShownLoader { visible: tabs.currentIndex === 2; sourceComponent: PadCard {} }
//
// A one-row Repeater makes the item, not a Loader: in Qt 6.4 a Loader refuses
// the components of files declared with `pragma ComponentBehavior: Bound`,
// which a Repeater's delegate accepts.
Item {
    id: holder

    property Component sourceComponent
    property bool keep: true
    property bool held: false
    property bool followsWidth: true
    readonly property Item item: maker.count > 0 ? maker.itemAt(0) : null
    property bool wasShown: false

    implicitWidth: holder.item ? holder.item.implicitWidth : 0
    implicitHeight: holder.item ? holder.item.height : 0
    onVisibleChanged: if (holder.visible) holder.wasShown = true
    Component.onCompleted: if (holder.visible) holder.wasShown = true

    Repeater {
        id: maker
        model: holder.sourceComponent !== null && !holder.held && (holder.keep ? holder.wasShown : holder.visible) ? 1 : 0
        delegate: holder.sourceComponent
        onItemAdded: (index, made) => {
            if (holder.followsWidth)
                made.width = Qt.binding(() => holder.width)
        }
    }
}
