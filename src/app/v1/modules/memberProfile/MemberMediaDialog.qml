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
    contentItem: Item {
        implicitWidth: Math.min(picture.implicitWidth, dialog.parent ? dialog.parent.width - 40 : picture.implicitWidth)
        implicitHeight: Math.min(picture.implicitHeight, dialog.parent ? dialog.parent.height - 60 : picture.implicitHeight)
        ZoomDoubleTapImageOld {
            id: picture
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
