import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.V1
import Quelvo.Platform

// The v1 PDF page with its own icons and a text e-mail action.
Page {
    id: view
    required property PrintController controller
    objectName: "printView"

    readonly property var roles: Theme.colors

    PdfSharePage {
        anchors.fill: parent
        controller: view.controller
        namePrefix: "print"
        emailDialogName: "emailDialog"
        failureMessage: "Try again, or go back to the list."
        // Made in the page's bar, which gives it the colour on the bar.
        backIcon: V1Icon { name: "arrow_back"; color: Material.foreground }
        Button {
            objectName: "emailButton"
            text: "Email"
            flat: true
            onClicked: view.controller.serverEmail()
        }
    }
}
