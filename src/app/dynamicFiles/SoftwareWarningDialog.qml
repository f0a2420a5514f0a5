import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// A notice of the app-wide state (and the release note): its title, a
// divider, its message and one button. Only the button closes it; pressing
// it emits `actionPressed`, and the state decides when the dialog goes.
Dialog {
    id: dialog

    property string message
    property string actionText: "OK"
    readonly property var roles: Theme.colors

    signal actionPressed()

    modal: true
    focus: true
    closePolicy: Popup.NoAutoClose
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? (parent.height - height) / 3 : 0
    padding: 20
    background: Rectangle {
        radius: 16
        color: dialog.roles.secondaryContainer || dialog.Material.dialogColor
    }
    header: null

    contentItem: ColumnLayout {
        spacing: 10

        Label {
            objectName: dialog.objectName + "Title"
            text: ShownText.cut(dialog.title)
            textFormat: Text.PlainText
            font.bold: true
            font.pixelSize: 18
            Layout.alignment: Qt.AlignHCenter
        }
        Rectangle {
            implicitHeight: 1
            Layout.fillWidth: true
            color: dialog.Material.dividerColor
        }
        Label {
            objectName: dialog.objectName + "Message"
            text: ShownText.cut(dialog.message, ShownText.blockLimit)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            Layout.maximumWidth: 250
            Layout.alignment: Qt.AlignHCenter
        }
        Button {
            objectName: dialog.objectName + "Button"
            text: dialog.actionText
            highlighted: true
            Layout.alignment: Qt.AlignHCenter
            onClicked: dialog.actionPressed()
        }
    }
}
