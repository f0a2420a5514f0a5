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
    // The text wraps to the dialog's width and scrolls on low windows.
    contentItem: Flickable {
        implicitHeight: Math.min(previewText.implicitHeight, preview.parent ? preview.parent.height * 0.6 : 400)
        contentHeight: previewText.implicitHeight
        clip: true
        Label {
            id: previewText
            objectName: "presetPreviewText"
            width: parent.width
            text: preview.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
    footer: DialogButtonBox {
        Button {
            objectName: "presetPreviewOk"
            text: "OK"
            flat: true
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole
        }
    }
}
