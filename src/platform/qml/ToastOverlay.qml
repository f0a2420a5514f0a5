import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// The toasts of ToastCenter, over everything else in the window (dialogs
// included) at its top right corner, newest on top.
Item {
    id: overlay
    objectName: "toastOverlay"
    parent: Overlay.overlay
    anchors.fill: parent
    z: 10000

    property real toastWidth: 400
    property color shadowColor: Theme.primary
    property color successColor: "#32BC32"
    property color errorColor: "#FF3A30"
    property color warningColor: "#FFB600"
    property color infoColor: "#47AFFF"

    function colorOf(kind: string): color {
        switch (kind) {
        case "error": return errorColor
        case "warning": return warningColor
        case "info": return infoColor
        default: return successColor
        }
    }

    function glyphOf(kind: string): string {
        switch (kind) {
        case "error": return "\u2715"
        case "warning": return "!"
        case "info": return "i"
        default: return "\u2713"
        }
    }

    Column {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 12
        spacing: 12

        Repeater {
            model: ToastCenter

            delegate: Item {
                id: toast
                required property int toastId
                required property string text
                required property string kind

                objectName: "toast"
                width: Math.min(overlay.toastWidth, overlay.width - 24)
                height: 60

                NumberAnimation on opacity { from: 0; to: 1; duration: 150 }

                // Stand-in for the shadow: the software renderer draws no blur.
                Rectangle {
                    x: 0
                    y: 6
                    width: parent.width
                    height: parent.height
                    radius: 12
                    color: overlay.shadowColor
                    opacity: 0.3
                }

                Rectangle {
                    objectName: "toastCard"
                    anchors.fill: parent
                    radius: 12
                    color: overlay.colorOf(toast.kind)

                    Rectangle {
                        id: badge
                        anchors.left: parent.left
                        anchors.leftMargin: 14
                        anchors.verticalCenter: parent.verticalCenter
                        width: 28
                        height: 28
                        radius: 14
                        color: "white"

                        Text {
                            objectName: "toastIcon"
                            anchors.centerIn: parent
                            text: overlay.glyphOf(toast.kind)
                            color: overlay.colorOf(toast.kind)
                            font.pixelSize: 16
                            font.bold: true
                        }
                    }

                    Text {
                        objectName: "toastText"
                        anchors.left: badge.right
                        anchors.leftMargin: 12
                        anchors.right: closeButton.left
                        anchors.verticalCenter: parent.verticalCenter
                        height: parent.height
                        verticalAlignment: Text.AlignVCenter
                        text: toast.text
                        color: "white"
                        font.pixelSize: 16
                        font.weight: Font.DemiBold
                        wrapMode: Text.NoWrap
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 8
                        elide: Text.ElideRight
                    }

                    ToolButton {
                        id: closeButton
                        objectName: "toastClose"
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: "\u2715"
                        Material.foreground: "white"
                        onClicked: ToastCenter.close(toast.toastId)
                    }
                }
            }
        }
    }
}
