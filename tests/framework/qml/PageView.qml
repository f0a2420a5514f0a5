import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A page that names its route and can navigate from QML.
Item {
    id: page
    required property QtObject controller
    objectName: "page:" + controller.routeName

    Column {
        Label {
            objectName: "pageTitle"
            text: page.controller.routeName
        }
        Button {
            objectName: "toListButton"
            text: "List"
            onClicked: Router.toNamed("/a/list?tab=3", {"from": "qml"})
        }
        Button {
            objectName: "backButton"
            text: "Back"
            onClicked: Router.back()
        }
    }
}
