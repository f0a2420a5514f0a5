import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A one-button notice of the v1 workspace (a queued notice or a release
// note). A tap outside does not close it; its button emits `okay`, and the
// state that opened it closes it.
Dialog {
    id: dialog
    objectName: "v1NoticeDialog"

    property string message
    property string buttonText: "Okay"
    readonly property var roles: Theme.colors
    signal okay()

    anchors.centerIn: Overlay.overlay
    modal: true
    closePolicy: Popup.NoAutoClose
    background: Rectangle {
        radius: 16
        color: dialog.roles.secondaryContainer || dialog.Material.dialogColor
    }

    header: Label {
        objectName: "v1NoticeTitle"
        text: ShownText.cut(dialog.title)
        textFormat: Text.PlainText
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 20
        elide: Label.ElideRight
    }

    Column {
        spacing: 12

        Rectangle {
            objectName: "v1NoticeDivider"
            width: 250
            height: 1
            color: dialog.palette.mid
        }

        Label {
            objectName: "v1NoticeMessage"
            width: 250
            wrapMode: Text.Wrap
            text: ShownText.cut(dialog.message, ShownText.blockLimit)
            textFormat: Text.PlainText
        }
    }

    footer: DialogButtonBox {
        background: null // the dialog's colour shows through
        Button {
            objectName: "v1NoticeOkay"
            text: dialog.buttonText
            flat: true
            onClicked: dialog.okay()
        }
    }
}
