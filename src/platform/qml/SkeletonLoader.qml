pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The placeholder list shown while a first page loads: twelve cards, each a
// row with a title, a one-line subtitle and a trailing icon, all drawn as
// shimmering grey shapes. The texts behind the shapes are never readable.
// The cards are made once the load has lasted a moment (LongWait): a page
// that comes at once is not preceded by a flash of them.
ListView {
    id: skeleton
    objectName: "skeletonLoader"

    property real shimmer
    readonly property color shapeColor: Material.theme === Material.Dark ? "#5a5a5a" : "#d6d6d6"

    model: wait.lasted ? 12 : 0
    spacing: 6
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds

    LongWait {
        id: wait
        waiting: skeleton.visible
    }

    SequentialAnimation on shimmer {
        loops: Animation.Infinite
        running: wait.lasted
        NumberAnimation { from: 0.35; to: 0.8; duration: 700; easing.type: Easing.InOutQuad }
        NumberAnimation { from: 0.8; to: 0.35; duration: 700; easing.type: Easing.InOutQuad }
    }

    delegate: Pane {
        id: card
        required property int index
        objectName: "skeletonCard"
        width: ListView.view.width
        height: 72
        padding: 12
        Material.elevation: 1
        background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }

        Rectangle {
            id: titleShape
            anchors.left: parent.left
            anchors.top: parent.top
            width: Math.min(titleText.implicitWidth, parent.width - 60)
            height: 16
            radius: 4
            color: skeleton.shapeColor
            opacity: skeleton.shimmer
            Text {
                id: titleText
                text: "Item number " + card.index + " as title"
                textFormat: Text.PlainText
                color: "transparent"
                font.pixelSize: 14
            }
        }
        Rectangle {
            anchors.left: parent.left
            anchors.top: titleShape.bottom
            anchors.topMargin: 10
            width: Math.min(subtitleText.implicitWidth * 1.6, parent.width - 60)
            height: 12
            radius: 4
            color: skeleton.shapeColor
            opacity: skeleton.shimmer
            Text {
                id: subtitleText
                text: "Subtitle here"
                color: "transparent"
                font.pixelSize: 12
            }
        }
        Rectangle {
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 32
            height: 32
            radius: 6
            color: skeleton.shapeColor
            opacity: skeleton.shimmer
        }
    }
}
