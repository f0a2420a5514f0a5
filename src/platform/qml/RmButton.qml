import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A button that shows the progress of its action. `buttonState` is "idle",
// "loading", "success" or "fail"; a press (or Enter or Space while it has the
// keyboard focus) runs `action` only while idle, so an action cannot be
// started twice. It grows no wider than `maxWidth`, centred in its cell.
Item {
    id: root

    property string label
    property var action: null          // function without arguments
    property string buttonState: "idle"
    property string icon               // Material icon name shown on the idle face
    property real fontSize: 16
    property real maxWidth: 420
    readonly property bool showsFocusRing: true

    function press() {
        const run = root.action
        if (root.buttonState === "idle" && typeof run === "function")
            run()
    }

    activeFocusOnTab: true
    Keys.onReturnPressed: root.press()
    Keys.onEnterPressed: root.press()
    Keys.onSpacePressed: root.press()

    readonly property var roles: Theme.colors
    readonly property color faceColor: roles.secondary || Material.accent
    readonly property color inkColor: roles.secondaryContainer || roles.secondary || "white"

    implicitWidth: 220
    implicitHeight: 45

    Rectangle {
        id: box
        objectName: "rmButtonBox"
        anchors.centerIn: parent
        width: Math.min(parent.width - 20, root.maxWidth)
        height: parent.height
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
                text: ShownText.cut(root.label)
                color: root.inkColor
                font.pixelSize: root.fontSize
                font.bold: true
                font.letterSpacing: 2
            }
            Icon {
                visible: root.icon.length > 0
                anchors.verticalCenter: parent.verticalCenter
                name: root.icon
                color: root.inkColor
                size: root.fontSize + 6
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
            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "highlight_off"
                color: "white"
                size: root.fontSize + 6
            }
        }

        Icon {
            objectName: "rmSuccessFace"
            anchors.centerIn: parent
            visible: root.buttonState === "success"
            name: "check"
            color: "white"
            size: root.fontSize + 10
        }
    }

    MouseArea {
        anchors.fill: box
        cursorShape: root.buttonState === "idle" ? Qt.PointingHandCursor : Qt.ArrowCursor
        onClicked: root.press()
    }
}
