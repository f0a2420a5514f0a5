import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    visible: true
    title: "Quelvo"

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent

    // Top-level routes are shown here; frames show their children in their own outlets.
    RouterOutlet {
        objectName: "rootOutlet"
        anchors.fill: parent
    }

    ToastOverlay {}
}
