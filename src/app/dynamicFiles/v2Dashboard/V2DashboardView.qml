import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The v2 workspace frame: its bar and the outlet of the v2 screens.
Page {
    id: frame
    required property V2DashboardController controller
    objectName: "v2DashboardView"

    header: ToolBar {
        objectName: "v2DashboardBar"
        Label {
            objectName: "v2DashboardTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: "Quelvo"
            font.pixelSize: 20
        }
    }

    RouterOutlet {
        objectName: "v2DashboardOutlet"
        anchors.fill: parent
    }
}
