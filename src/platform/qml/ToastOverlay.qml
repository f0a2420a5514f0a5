pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The toasts of ToastCenter, over everything else in the window at its top
// right corner, newest on top. It is a popup so that it stacks above dialogs
// (popups stack by z) and its close buttons take presses even while a modal
// dialog is open; it never closes and takes no focus.
Popup {
    id: overlay
    objectName: "toastOverlay"
    z: 10000
    visible: true
    modal: false
    dim: false
    focus: false
    closePolicy: Popup.NoAutoClose
    padding: 0
    enter: null
    exit: null
    background: null

    property real toastWidth: 400
    property color shadowColor: Theme.primary
    property color successColor: "#32BC32"
    property color errorColor: "#FF3A30"
    property color warningColor: "#FFB600"
    property color infoColor: "#47AFFF"

    readonly property real areaWidth: parent ? parent.width : toastWidth + 24
    width: Math.min(toastWidth, areaWidth - 24)
    x: areaWidth - width - 12
    y: 12

    function colorOf(kind: string): color {
        switch (kind) {
        case "error": return errorColor
        case "warning": return warningColor
        case "info": return infoColor
        default: return successColor
        }
    }

    function iconOf(kind: string): string {
        switch (kind) {
        case "error": return "error"
        case "warning": return "warning"
        case "info": return "info"
        default: return "check_circle"
        }
    }

    Column {
        spacing: 12

        Repeater {
            model: ToastCenter

            delegate: Item {
                id: toast
                required property int toastId
                required property string text
                required property string kind

                objectName: "toast"
                width: overlay.width
                // A long message (a saved file's path) wraps onto up to three
                // lines at its full size rather than shrinking out of sight.
                height: Math.max(60, message.implicitHeight + 20)

                NumberAnimation on opacity { from: 0; to: 1; duration: 150 }

                // A soft shadow in the primary colour, 6 below the card and
                // about 16 wide: rings that grow and fade (the software
                // renderer of the tests draws no blur effects).
                Repeater {
                    model: 8
                    delegate: Rectangle {
                        required property int index
                        readonly property real spread: (index + 1) * 2
                        x: -spread / 2
                        y: 6 - spread / 2
                        width: toast.width + spread
                        height: toast.height + spread
                        radius: 12 + spread / 2
                        color: overlay.shadowColor
                        opacity: 0.05
                    }
                }

                Rectangle {
                    objectName: "toastCard"
                    anchors.fill: parent
                    radius: 12
                    color: overlay.colorOf(toast.kind)

                    Icon {
                        id: badge
                        objectName: "toastIcon"
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        name: overlay.iconOf(toast.kind)
                        size: 28
                        color: "white"
                    }

                    Label {
                        id: message
                        objectName: "toastText"
                        anchors.left: badge.right
                        anchors.leftMargin: 12
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        verticalAlignment: Text.AlignVCenter
                        text: ShownText.cut(toast.text)
                        textFormat: Text.PlainText
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        wrapMode: Text.WrapAtWordBoundaryOrAnywhere
                        maximumLineCount: 3
                        elide: Text.ElideRight
                    }

                    IconButton {
                        id: closeButton
                        objectName: "toastClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: "close"
                        iconColor: "white"
                        Material.foreground: "white"
                        onClicked: ToastCenter.close(toast.toastId)
                    }
                }
            }
        }
    }
}
