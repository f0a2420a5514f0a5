import QtQuick
import QtQuick.Controls
import Quelvo.Platform

Item {
    id: tools
    objectName: "toolsView"
    property int presses: 0
    property string rmState: "idle"

    Column {
        spacing: 10
        TextField {
            objectName: "nameField"
            width: 300
        }
        RmButton {
            objectName: "rmButton"
            width: 300
            height: 45
            label: "Sign In"
            icon: "arrow_forward"
            buttonState: tools.rmState
            action: function() { tools.presses++ }
        }
    }
}
