import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The v1 PDF page: "Print & Share" over the rendered document, with print,
// save and e-mail; a failed fetch offers a retry and the way back.
Page {
    id: view
    required property PrintController controller
    objectName: "printView"

    readonly property var roles: Theme.colors

    header: ToolBar {
        objectName: "printBar"
        visible: !view.controller.isLoading
        Material.background: view.roles.primary || Material.primary
        Material.foreground: view.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "printBackButton"
                contentItem: V1Icon { name: "arrow_back"; color: view.roles.onPrimary || "white" }
                onClicked: view.controller.goBack()
            }
            Label {
                objectName: "printTitle"
                Layout.fillWidth: true
                text: "Print & Share"
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                TapHandler { onTapped: view.controller.layoutHelper() }
            }
            Item { implicitWidth: 48 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        visible: view.controller.isLoading
    }

    EmptyFailureNoInternetView {
        objectName: "printFailed"
        anchors.fill: parent
        visible: !view.controller.isLoading && view.controller.loadFailed
        title: "The document could not be loaded"
        message: "Try again, or go back to the list."
        actionText: "Retry"
        onActionTriggered: view.controller.layoutHelper()
    }

    PdfPreview {
        objectName: "printPreview"
        anchors.fill: parent
        visible: !view.controller.isLoading && !view.controller.loadFailed
        data: view.controller.pdfData
        fileName: view.controller.fileName
        maxPageWidth: 700
        onSaved: (path) => CommonWidgets.myMaterialBanner({"message": "File Saved: " + path})
        onSaveFailed: CommonWidgets.myMaterialBanner({"message": "Failed to save file"}, "error")
        Button {
            objectName: "emailButton"
            text: "Email"
            flat: true
            onClicked: view.controller.serverEmail()
        }
    }

    Dialog {
        id: emailDialog
        objectName: "emailDialog"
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
                onClicked: view.controller.sendEmail()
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
