import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The page of a route whose screen is not built yet: its route name.
Page {
    id: screen
    required property PlaceholderScreenController controller
    objectName: "placeholderScreen"

    Label {
        objectName: "placeholderRouteName"
        anchors.centerIn: parent
        text: ShownText.cut(screen.controller.routeName)
    }
}
