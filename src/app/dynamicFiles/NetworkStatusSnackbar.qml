import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// A floating note at the top of the window with a title and a message,
// closing by itself after `duration` milliseconds.
Popup {
    id: snackbar

    property string title
    property string message
    property int duration: 3000

    objectName: "networkStatusSnackbar"
    modal: false
    focus: false
    closePolicy: Popup.NoAutoClose
    width: Math.min(480, parent ? parent.width - 24 : 480)
    x: parent ? (parent.width - width) / 2 : 0
    y: 12
    padding: 12
    background: Rectangle {
        radius: 8
        color: snackbar.Material.dialogColor
        border.color: snackbar.Material.dividerColor
    }

    contentItem: ColumnLayout {
        spacing: 4
        Label {
            objectName: "networkStatusSnackbarTitle"
            text: ShownText.cut(snackbar.title)
            font.bold: true
        }
        Label {
            objectName: "networkStatusSnackbarMessage"
            text: ShownText.cut(snackbar.message, ShownText.blockLimit)
            wrapMode: Text.Wrap
            Layout.fillWidth: true
        }
    }

    Timer {
        running: snackbar.opened
        interval: snackbar.duration
        onTriggered: snackbar.close()
    }
}
