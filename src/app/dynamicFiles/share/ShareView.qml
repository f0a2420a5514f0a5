import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The PDF share screen with the frame's icons and the A4 and Letter formats.
Page {
    id: view
    required property ShareController controller
    objectName: "shareView"

    readonly property var roles: Theme.colors

    PdfSharePage {
        anchors.fill: parent
        controller: view.controller
        namePrefix: "share"
        emailDialogName: "shareEmailDialog"
        failureMessage: "Try again, or go back with the arrow above."
        backIcon: FrameIcon {
            menuIcon: ({"set": "material", "codePoint": 0xE5C4})
            // Made in the page's bar, which gives it the colour on the bar.
            color: Material.foreground
        }
        printFormats: [
            {"name": "A4", "width": 595.28, "height": 841.89, "margin": 56.69},
            {"name": "Letter", "width": 612, "height": 792, "margin": 72}
        ]
        barColor: view.roles.secondaryContainer || Material.background
        barForeground: view.roles.onSecondaryContainer || Material.foreground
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
}
