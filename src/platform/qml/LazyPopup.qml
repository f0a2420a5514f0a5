import QtQuick
import QtQuick.Templates as T

// Holds a dialog or other pop-up that is made the first time it is wanted,
// then kept: a screen whose dialogs most visits never open pays nothing for
// them when it opens. It is made by `open()`, by `make()`, or when `wanted`
// turns true (a dialog that follows a flag of its controller binds both
// `wanted` and its own `visible` to the flag). The pop-up's parent item is
// this holder, a hidden empty item that stands where the pop-up itself
// would and takes no room in a layout or positioner.
//
//   LazyPopup {
//       id: typeDialog
//       Dialog { objectName: "typeDialog"; modal: true; ... }
//   }
//   Button { onClicked: typeDialog.open() }
//
// The pop-up is made with `createObject`: a pop-up is no item, and in Qt 6.4
// neither a Loader nor a Repeater takes one from a file declared with
// `pragma ComponentBehavior: Bound`.
Item {
    id: holder

    default property Component sourceComponent
    property bool wanted: false
    // The pop-up once made (set by the holder only).
    property T.Popup popup: null

    function make(): T.Popup {
        if (holder.popup === null && holder.sourceComponent !== null)
            holder.popup = holder.sourceComponent.createObject(holder) as T.Popup
        return holder.popup
    }
    function open() {
        const popup = holder.make()
        if (popup !== null)
            popup.open()
    }
    function close() {
        if (holder.popup !== null)
            holder.popup.close()
    }

    visible: false

    onWantedChanged: if (holder.wanted) holder.make()
    Component.onCompleted: if (holder.wanted) holder.make()
}
