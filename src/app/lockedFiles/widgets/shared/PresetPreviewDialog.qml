import QtQuick
import QtQuick.Controls

// The preview of a WhatsApp preset: an alert with a title, the text and the
// only button "OK".
Dialog {
    id: preview
    objectName: "presetPreviewDialog"

    property string text

    parent: Overlay.overlay
    modal: true
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    width: Math.min(480, parent ? parent.width - 40 : 480)
    contentItem: Label {
        objectName: "presetPreviewText"
        text: preview.text
        wrapMode: Text.Wrap
    }
    footer: Item {
        implicitHeight: ok.implicitHeight + 16
        Button {
            id: ok
            objectName: "presetPreviewOk"
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: "OK"
            flat: true
            onClicked: preview.accept()
        }
    }
}
