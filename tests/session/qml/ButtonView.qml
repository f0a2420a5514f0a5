import QtQuick
import Quelvo
import Quelvo.Platform

// A progress button driven by the app-wide button state.
Item {
    id: view
    objectName: "buttonView"
    property int presses: 0
    readonly property GlobalStateController appState: AppStates.v2

    RmButton {
        objectName: "rmButton"
        width: 300
        height: 45
        label: "Sign In"
        buttonState: view.appState.buttonState
        action: function() { view.presses += 1 }
    }
}
