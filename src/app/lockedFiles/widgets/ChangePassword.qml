import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The change-password sheet, rising from the bottom of the window. Every
// opening starts empty; each change of the field goes into newPassword of
// the app-wide state, which "Update" sends (CommonUtils.changePassword). The
// sheet closes on "Cancel" and once the change went through.
Popup {
    id: sheet
    objectName: "changePasswordSheet"

    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property bool tooShort: field.text.length < 6

    parent: Overlay.overlay
    modal: true
    width: parent ? parent.width : 480
    x: 0
    // From the implicit height: the window would otherwise clip a growing sheet.
    y: parent ? parent.height - sheet.implicitHeight : 0
    padding: 20

    onAboutToShow: {
        field.edited = false
        field.text = ""
        sheet.appState.newPassword = ""
        field.forceActiveFocus()
    }

    Connections {
        target: sheet.appState
        function onChangePasswordSheetCloseRequested() { sheet.close() }
    }

    background: Rectangle {
        color: sheet.Material.dialogColor
        radius: 16
        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: parent.radius
            color: parent.color
        }
    }

    contentHeight: column.implicitHeight

    ColumnLayout {
        id: column
        width: sheet.availableWidth
        spacing: 12

        Label {
            objectName: "changePasswordTitle"
            text: "Change Password"
            font.pixelSize: 22
            Layout.fillWidth: true
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: sheet.Material.dividerColor
        }

        Label {
            text: "New Password"
            font.pixelSize: 13
        }

        TextField {
            id: field
            objectName: "resetPasswordNew"
            property bool edited: false
            placeholderText: "******"
            echoMode: TextInput.Password
            Layout.fillWidth: true
            onTextEdited: field.edited = true
            onTextChanged: {
                sheet.appState.newPassword = field.text
            }
        }

        FieldErrorLine {
            Layout.fillWidth: true
            name: "resetPasswordNewError"
            text: field.edited && sheet.tooShort ? "Password must be at least 6 characters" : ""
        }

        RowLayout {
            Layout.alignment: Qt.AlignRight
            spacing: 12

            Button {
                objectName: "changePasswordCancel"
                text: "Cancel"
                font.capitalization: Font.MixedCase
                Material.background: sheet.roles.error || sheet.Material.color(Material.Red)
                Material.foreground: sheet.roles.onError || "white"
                onClicked: sheet.close()
            }
            Button {
                objectName: "changePasswordUpdate"
                text: "Update"
                font.capitalization: Font.MixedCase
                Material.background: sheet.roles.primaryContainer || sheet.Material.accent
                Material.foreground: sheet.roles.onPrimaryContainer || "black"
                onClicked: CommonUtils.changePassword()
            }
        }
    }
}
