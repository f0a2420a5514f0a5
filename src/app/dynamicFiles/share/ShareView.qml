import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The PDF share screen: "Print & Share" over the rendered document with
// print, save and the e-mail action; tapping the title loads it again. A
// failed fetch offers a retry and the way back.
Page {
    id: view
    required property ShareController controller
    objectName: "shareView"

    readonly property var roles: Theme.colors

    header: ToolBar {
        objectName: "shareBar"
        visible: !view.controller.isLoading
        Material.background: view.roles.primary || Material.primary
        Material.foreground: view.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            ToolButton {
                objectName: "shareBackButton"
                contentItem: FrameIcon {
                    menuIcon: ({"set": "material", "codePoint": 0xE5C4})
                    color: view.roles.onPrimary || "white"
                }
                onClicked: view.controller.goBack()
            }
            Label {
                objectName: "shareTitle"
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
        objectName: "shareFailed"
        anchors.fill: parent
        visible: !view.controller.isLoading && view.controller.loadFailed
        title: "The document could not be loaded"
        message: "Try again, or go back with the arrow above."
        actionText: "Retry"
        onActionTriggered: view.controller.layoutHelper()
    }

    PdfPreview {
        objectName: "sharePreview"
        anchors.fill: parent
        visible: !view.controller.isLoading && !view.controller.loadFailed
        data: view.controller.pdfData
        fileName: view.controller.fileName
        maxPageWidth: 700
        printFormats: [
            {"name": "A4", "width": 595.28, "height": 841.89, "margin": 56.69},
            {"name": "Letter", "width": 612, "height": 792, "margin": 72}
        ]
        barColor: view.roles.secondaryContainer || Material.background
        barForeground: view.roles.onSecondaryContainer || Material.foreground
        onSaved: (path) => CommonWidgets.myMaterialBanner({"message": "File Saved: " + path})
        onSaveFailed: CommonWidgets.myMaterialBanner({"message": "Failed to save file"}, "error")
        ToolButton {
            objectName: "shareEmailButton"
            contentItem: FrameIcon {
                menuIcon: ({"set": "entypo", "codePoint": 0xF1EF})
                color: view.roles.onSecondaryContainer || Material.foreground
            }
            ToolTip.visible: hovered
            ToolTip.text: "Send Email"
            onClicked: view.controller.serverEmail()
        }
    }

    Dialog {
        id: emailDialog
        objectName: "shareEmailDialog"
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
