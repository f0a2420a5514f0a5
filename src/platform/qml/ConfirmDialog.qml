import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// An OK/Cancel confirmation: `decided(ok)` comes once, true only for the OK
// button (Enter presses it); "Cancel", Escape and a press outside give false. Made and opened
// from C++; give it the window's content item as parent.
Dialog {
    id: dialog
    objectName: "confirmDialog"

    property string message
    property string okText: "OK"
    property string cancelText: "Cancel"
    property bool destructive: false
    property bool decidedOnce: false
    // Pressed by Enter (see PopupKeys).
    readonly property Item defaultButton: okButton

    signal decided(bool ok)

    function finish(ok: bool) {
        if (dialog.decidedOnce)
            return
        dialog.decidedOnce = true
        dialog.decided(ok)
        dialog.close()
    }

    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    width: Math.min(420, parent ? parent.width - 40 : 420)

    contentItem: Label {
        objectName: "confirmMessage"
        text: ShownText.cut(dialog.message, ShownText.blockLimit)
        textFormat: Text.PlainText
        visible: dialog.message.length > 0
        wrapMode: Text.Wrap
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 16
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Button {
                objectName: "confirmCancelButton"
                text: dialog.cancelText
                flat: true
                onClicked: dialog.finish(false)
            }
            Button {
                id: okButton
                objectName: "confirmOkButton"
                text: dialog.okText
                flat: !dialog.destructive
                highlighted: dialog.destructive
                Material.accent: dialog.destructive ? "#E53935" : dialog.Material.accent
                onClicked: dialog.finish(true)
            }
        }
    }

    onClosed: finish(false)
}
