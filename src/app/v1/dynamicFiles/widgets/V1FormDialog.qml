pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A modal dialog holding a short form (the appointment, case-appointment and
// missing-WhatsApp dialogs of the v1 row actions): an optional line of text,
// the form's fields, "Cancel" and the action button. The action button only
// reports `okClicked`; its opener validates, sends and closes the dialog.
// Made and opened from C++, which removes it once `closed` has come.
Dialog {
    id: dialog
    objectName: "v1FormDialog"
    readonly property Item defaultButton: okButton

    property FormModel form
    property string heading
    property string message
    property string okText: "OK"
    property bool busy: false

    signal okClicked()

    parent: Overlay.overlay
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? Math.max(20, (parent.height - height) / 3) : 0
    width: Math.min(520, parent ? parent.width - 40 : 520)
    padding: 20
    title: dialog.heading

    ColumnLayout {
        width: dialog.availableWidth
        spacing: 10
        Label {
            objectName: "v1FormDialogMessage"
            Layout.fillWidth: true
            visible: dialog.message.length > 0
            text: ShownText.cut(dialog.message, ShownText.blockLimit)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.bold: true
        }
        Repeater {
            model: dialog.form
            delegate: Item {
                id: cell
                required property string name
                Layout.fillWidth: true
                implicitHeight: field.implicitHeight
                FormFieldView {
                    id: field
                    width: cell.width
                    form: dialog.form
                    name: cell.name
                }
            }
        }
    }

    footer: Item {
        implicitHeight: buttons.implicitHeight + 20
        Row {
            id: buttons
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Button {
                objectName: "v1FormDialogCancel"
                text: "Cancel"
                flat: true
                enabled: !dialog.busy
                onClicked: dialog.close()
            }
            Button {
                id: okButton
                objectName: "v1FormDialogOk"
                text: dialog.okText
                highlighted: true
                enabled: !dialog.busy
                onClicked: {
                    dialog.forceActiveFocus()
                    dialog.okClicked()
                }
            }
        }
    }
}
