import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The snack bar of a copied text template: "Copied: " and the template's
// title, in the primary colours, for 4 seconds at the foot of its parent.
Rectangle {
    id: snack
    objectName: "copiedSnackBar"

    readonly property var roles: Theme.colors

    function show(text: string) {
        snackText.text = text
        snack.visible = true
        snackTimer.restart()
    }

    visible: false
    z: 10
    anchors.horizontalCenter: parent ? parent.horizontalCenter : undefined
    anchors.bottom: parent ? parent.bottom : undefined
    anchors.bottomMargin: 16
    width: Math.min((parent ? parent.width : 400) - 32, snackText.implicitWidth + 40)
    height: 44
    radius: 6
    color: snack.roles.primary || Material.primary
    Label {
        id: snackText
        objectName: "copiedSnackText"
        anchors.centerIn: parent
        color: snack.roles.onPrimary || "white"
        elide: Text.ElideRight
        width: Math.min(implicitWidth, snack.width - 40)
    }
    Timer {
        id: snackTimer
        interval: 4000
        onTriggered: snack.visible = false
    }
}
