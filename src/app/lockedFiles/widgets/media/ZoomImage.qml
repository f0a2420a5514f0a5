pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A small view that opens a large one (or itself, large) in a dialog when
// tapped, or by Enter or Space once reached by Tab. The dialog scales in and
// is as wide as the window, or half of it on windows wider than 1000. It is
// made on the first tap: a list shows a small view on every row.
Item {
    id: zoom
    objectName: "zoomImage"

    property Component smallView
    property Component largeView

    activeFocusOnTab: true
    readonly property bool showsFocusRing: true
    Keys.onReturnPressed: holder.open()
    Keys.onEnterPressed: holder.open()
    Keys.onSpacePressed: holder.open()

    Loader {
        anchors.fill: parent
        sourceComponent: zoom.smallView
    }
    TapHandler {
        onTapped: holder.open()
    }

    LazyPopup {
        id: holder
        Dialog {
            id: dialog
            objectName: "zoomImageDialog"
            parent: Overlay.overlay
            readonly property real windowWidth: parent ? parent.width : 0
            readonly property real windowHeight: parent ? parent.height : 0
            width: dialog.windowWidth > 1000 ? dialog.windowWidth / 2 : dialog.windowWidth
            height: Math.min(dialog.windowHeight, dialog.width)
            x: (dialog.windowWidth - dialog.width) / 2
            y: (dialog.windowHeight - dialog.height) / 2
            modal: true
            padding: 0
            closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
            enter: Transition {
                NumberAnimation { property: "scale"; from: 0.6; to: 1.0; duration: 200; easing.type: Easing.OutBack }
                NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 200 }
            }
            contentItem: Loader {
                active: dialog.visible
                sourceComponent: zoom.largeView ? zoom.largeView : zoom.smallView
            }
        }
    }
}
