import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

ApplicationWindow {
    id: window
    objectName: "mainWindow"
    width: 1280
    height: 800
    // The narrowest width class the layouts serve, and room for a form's
    // logo, one field and its button.
    minimumWidth: 360
    minimumHeight: 480
    visible: true
    title: "Quelvo"
    // The theme's background from the very first frame, before any screen.
    readonly property var roles: Theme.colors
    color: window.roles.background || (Theme.dark ? "#191C1D" : "#FAFDFD")

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.accent
    Material.background: window.color

    // Top-level routes are shown here; frames show their children in their own outlets.
    RouterOutlet {
        id: rootOutlet
        objectName: "rootOutlet"
        anchors.fill: parent
    }

    // The toasts, the focus ring, the scrolling to it and the keys of pop-ups
    // arrive once the first screen (the splash) is drawn and told so, so that
    // neither the first frame (the theme's background) nor the first screen
    // waits for them; a toast raised before then shows as soon as they are
    // there.
    FrameGate {
        id: overlaysGate
        item: rootOutlet
        when: rootOutlet.currentItem !== null
    }
    Loader {
        id: overlays
        objectName: "windowOverlays"
        anchors.fill: parent
        active: overlaysGate.open
        // Loader cannot make bound components in Qt 6.4, so the window is
        // reached by its id from here.
        // qmllint disable unqualified
        sourceComponent: Item {
            // The one tooltip behind every ToolTip.text is Material's own:
            // it shows plain text too.
            Component.onCompleted: ToolTip.toolTip.contentItem.textFormat = Text.PlainText
            ToastOverlay {}
            FocusRing { targetWindow: window }
            RevealFocus {}
            PopupKeys { targetWindow: window }
        }
        // qmllint enable unqualified
    }
}
