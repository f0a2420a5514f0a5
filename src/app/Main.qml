import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    // Below this the sign-in forms and the workspace bars no longer fit.
    minimumWidth: 800
    minimumHeight: 560
    visible: true
    title: "Quelvo"
    // The theme's background from the very first frame, before any screen.
    color: Theme.colors.background || (Theme.dark ? "#191C1D" : "#FAFDFD")

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    Material.background: window.color

    // Top-level routes are shown here; frames show their children in their own outlets.
    RouterOutlet {
        objectName: "rootOutlet"
        anchors.fill: parent
    }

    // The toasts and the focus ring arrive with the second frame, so that the
    // first one shows the theme's background at once; a toast raised before
    // then shows as soon as they are there.
    Loader {
        id: overlays
        objectName: "windowOverlays"
        anchors.fill: parent
        active: false
        sourceComponent: Item {
            ToastOverlay {}
            FocusRing { targetWindow: window }
        }
    }
    Connections {
        target: window
        enabled: !overlays.active
        function onFrameSwapped() { overlays.active = true }
    }
}
