import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A frame: a bar of its own and an outlet for its child routes.
Item {
    id: frame
    required property QtObject controller
    objectName: "frame:" + controller.routeName

    Label {
        id: bar
        objectName: "frameBar"
        text: "Frame " + Router.currentRoute
    }
    RouterOutlet {
        objectName: "frameOutlet"
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }
}
