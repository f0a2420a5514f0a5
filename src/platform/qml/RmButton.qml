import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A button that shows the progress of its action. `buttonState` is "idle",
// "loading", "success" or "fail"; a press runs `action` only while idle, so an
// action cannot be started twice.
Item {
    id: root

    property string label
    property var action: null          // function without arguments
    property string buttonState: "idle"
    property string icon               // glyph shown on the idle face
    property real fontSize: 16

    readonly property var roles: Theme.colors
    readonly property color faceColor: roles.secondary || Material.accent
    readonly property color inkColor: roles.secondaryContainer || roles.secondary || "white"

    implicitWidth: 220
    implicitHeight: 45

    Rectangle {
        id: box
        objectName: "rmButtonBox"
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        radius: 16
        color: root.buttonState === "fail" ? "#E57373"
             : root.buttonState === "success" ? "#66BB6A"
             : root.faceColor

        Row {
            objectName: "rmIdleFace"
            anchors.centerIn: parent
            spacing: 8
            visible: root.buttonState === "idle"

            Label {
                visible: root.label.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.label
                color: root.inkColor
                font.pixelSize: root.fontSize
                font.bold: true
                font.letterSpacing: 2
            }
            Label {
                visible: root.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                text: root.icon
                color: root.inkColor
                font.pixelSize: root.fontSize + 4
            }
        }

        BusyIndicator {
            objectName: "rmLoadingFace"
            anchors.centerIn: parent
            height: parent.height - 10
            width: height
            running: root.buttonState === "loading"
            visible: running
            Material.accent: root.inkColor
        }

        Row {
            objectName: "rmFailFace"
            anchors.centerIn: parent
            spacing: 8
            visible: root.buttonState === "fail"

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "Failed"
                color: "white"
                font.pixelSize: root.fontSize
                font.bold: true
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "\u2297"
                color: "white"
                font.pixelSize: root.fontSize + 4
            }
        }

        Label {
            objectName: "rmSuccessFace"
            anchors.centerIn: parent
            visible: root.buttonState === "success"
            text: "\u2714"
            color: "white"
            font.pixelSize: root.fontSize + 6
        }
    }

    MouseArea {
        anchors.fill: box
        cursorShape: root.buttonState === "idle" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: {
            const run = root.action
            if (root.buttonState === "idle" && typeof run === "function")
                run()
        }
    }
}
