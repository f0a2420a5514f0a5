import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// The panel of an empty or offline list: a centred column, scrolling when
// space is short, of the animation, the title (16) and the message (14).
// With `actionText` a button below offers a way on (such as "Retry").
Flickable {
    id: panel
    objectName: "emptyFailureNoInternetView"

    property string title
    property string message
    // Path of the vector-animation asset the panel stands for; the panel
    // draws a small animated emblem of its own in its place.
    property string animation
    property string actionText
    signal actionTriggered()

    readonly property bool offlineKind: animation.indexOf("no_internet") >= 0

    contentWidth: width
    contentHeight: Math.max(height, column.implicitHeight + 32)
    clip: true
    boundsBehavior: Flickable.DragAndOvershootBounds

    ColumnLayout {
        id: column
        width: panel.width - 32
        x: 16
        y: Math.max(16, (panel.height - implicitHeight) / 2)
        spacing: 10

        Rectangle {
            id: emblem
            Layout.alignment: Qt.AlignHCenter
            width: 96
            height: 96
            radius: 48
            color: "transparent"
            border.width: 3
            border.color: panel.offlineKind ? Material.color(Material.Red, Material.Shade300)
                                            : Material.color(Material.Grey, Material.Shade400)
            Label {
                anchors.centerIn: parent
                text: panel.offlineKind ? "\u26A0" : "\u2205"
                font.pixelSize: 40
                color: emblem.border.color
            }
            SequentialAnimation on scale {
                loops: Animation.Infinite
                running: panel.visible
                NumberAnimation { from: 1.0; to: 1.08; duration: 900; easing.type: Easing.InOutQuad }
                NumberAnimation { from: 1.08; to: 1.0; duration: 900; easing.type: Easing.InOutQuad }
            }
        }
        Label {
            objectName: "emptyViewTitle"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: ShownText.cut(panel.title, ShownText.blockLimit)
            textFormat: Text.PlainText
            font.pixelSize: 16
        }
        Label {
            objectName: "emptyViewMessage"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            visible: panel.message.length > 0
            text: ShownText.cut(panel.message, ShownText.blockLimit)
            textFormat: Text.PlainText
            font.pixelSize: 14
        }
        Button {
            objectName: "emptyViewAction"
            Layout.alignment: Qt.AlignHCenter
            visible: panel.actionText.length > 0
            text: panel.actionText
            onClicked: panel.actionTriggered()
        }
    }
}
