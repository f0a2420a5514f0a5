import QtQuick
import Quelvo.Platform

// A progress button driven by the app-wide button state.
Item {
    id: view
    objectName: "buttonView"
    property int presses: 0
    readonly property var appState: Locator.findByName("GlobalStateController")

    RmButton {
        objectName: "rmButton"
        width: 300
        height: 45
        label: "Sign In"
        buttonState: view.appState ? view.appState.buttonState : "idle"
        action: function() { view.presses += 1 }
    }
}
