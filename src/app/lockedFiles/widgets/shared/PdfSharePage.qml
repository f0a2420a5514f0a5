import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The PDF page of both workspaces: "Print & Share" over the rendered document
// with print, save and the e-mail action; tapping the title loads it again. A
// failed fetch offers a retry and the way back. The workspace's view passes
// its names, its back icon and its e-mail action (the children).
Page {
    id: view
    required property PdfShareController controller
    // The start of the names of the bar, back button, title, failure and preview.
    property string namePrefix
    property string emailDialogName
    property Component backIcon
    property string failureMessage
    property alias printFormats: preview.printFormats
    property alias barColor: preview.barColor
    property alias barForeground: preview.barForeground
    default property alias actions: preview.actions

    readonly property var roles: Theme.colors

    header: ToolBar {
        objectName: view.namePrefix + "Bar"
        visible: !view.controller.isLoading
        Material.background: view.roles.primary || Material.primary
        Material.foreground: view.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: view.namePrefix + "BackButton"
                contentItem: Loader { sourceComponent: view.backIcon }
                onClicked: view.controller.goBack()
            }
            Label {
                objectName: view.namePrefix + "Title"
                Layout.fillWidth: true
                text: "Print & Share"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                TapHandler { onTapped: view.controller.layoutHelper() }
            }
            // keeps the title centred
            Item { implicitWidth: 48 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: view.controller.isLoading
    }

    EmptyFailureNoInternetView {
        objectName: view.namePrefix + "Failed"
        anchors.fill: parent
        visible: !view.controller.isLoading && view.controller.loadFailed
        title: "The document could not be loaded"
        message: view.failureMessage
        actionText: "Retry"
        onActionTriggered: view.controller.layoutHelper()
    }

    PdfPreview {
        id: preview
        objectName: view.namePrefix + "Preview"
        anchors.fill: parent
        visible: !view.controller.isLoading && !view.controller.loadFailed
        data: view.controller.pdfData
        fileName: view.controller.fileName
        maxPageWidth: 700
        onSaved: (path) => CommonWidgets.myMaterialBanner({"message": "File Saved: " + path})
        onSaveFailed: CommonWidgets.myMaterialBanner({"message": "Failed to save file"}, "error")
    }

    Dialog {
        id: emailDialog
        objectName: view.emailDialogName
        readonly property Item defaultButton: sendEmailButton
        parent: Overlay.overlay
        anchors.centerIn: parent
        modal: true
        width: Math.min(420, view.width - 32)
        closePolicy: Popup.CloseOnEscape
        contentItem: FormFieldView {
            form: view.controller.emailForm
            name: "useEmail"
        }
        footer: Row {
            layoutDirection: Qt.RightToLeft
            spacing: 8
            padding: 12
            Button {
                id: sendEmailButton
                objectName: "sendEmailButton"
                text: "Send Email"
                highlighted: true
                onClicked: {
                    // Leaving the field first keeps what was typed last.
                    forceActiveFocus()
                    view.controller.sendEmail()
                }
            }
            Button {
                objectName: "emailCancelButton"
                text: "Cancel"
                flat: true
                onClicked: emailDialog.close()
            }
        }
    }

    Connections {
        target: view.controller
        function onEmailDialogRequested() { emailDialog.open() }
        function onEmailDialogClosed() { emailDialog.close() }
    }
}
