import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The v1 workspace frame: its bar and the outlet of the v1 screens.
Page {
    id: frame
    required property DashboardController controller
    objectName: "dashboardView"

    header: ToolBar {
        objectName: "dashboardBar"
        Label {
            objectName: "dashboardTitle"
            anchors.verticalCenter: parent.verticalCenter
            x: 16
            text: "Quelvo"
            font.pixelSize: 20
        }
    }

    RouterOutlet {
        objectName: "dashboardOutlet"
        anchors.fill: parent
    }
}
