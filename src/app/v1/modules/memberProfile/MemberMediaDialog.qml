import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// A member's picture large and zoomable, over the page; it scales in.
Dialog {
    id: dialog
    objectName: "memberMediaDialog"

    property string source

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 8
    enter: Transition {
        NumberAnimation { property: "scale"; from: 0.6; to: 1; duration: 180; easing.type: Easing.OutCubic }
    }
    Item {
        implicitWidth: Math.min(800, dialog.parent ? dialog.parent.width - 40 : 800)
        implicitHeight: Math.min(800, dialog.parent ? dialog.parent.height - 60 : 800)
        ZoomDoubleTapImageOld {
            anchors.fill: parent
            source: dialog.source
        }
        IconButton {
            objectName: "closeMediaDialog"
            anchors.right: parent.right
            anchors.top: parent.top
            iconName: "close"
            toolTip: "Close"
            onClicked: dialog.close()
        }
    }
}
