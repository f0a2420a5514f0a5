import QtQuick
import QtQuick.Controls
import Quelvo

// The page of a route whose screen is not built yet: its route name.
Page {
    id: screen
    required property PlaceholderScreenController controller
    objectName: "placeholderScreen"

    Label {
        objectName: "placeholderRouteName"
        anchors.centerIn: parent
        text: screen.controller.routeName
    }
}
