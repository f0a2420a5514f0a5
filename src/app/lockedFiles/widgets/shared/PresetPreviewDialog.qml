import QtQuick
import QtQuick.Controls
import Quelvo.Platform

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
    // The text wraps to the dialog's width and scrolls on low windows.
    contentItem: Flickable {
        implicitHeight: Math.min(contentHeight, preview.parent ? preview.parent.height * 0.6 : 400)
        contentHeight: contentItem.children.length > 0 ? contentItem.children[0].implicitHeight : 0
        clip: true
        Label {
            objectName: "presetPreviewText"
            width: parent.width
            text: ShownText.cut(preview.text, ShownText.blockLimit)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    footer: Item {
        implicitHeight: 52
        Button {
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
