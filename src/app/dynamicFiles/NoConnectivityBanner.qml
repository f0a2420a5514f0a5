import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// The banner that a lost network brings up at the top of the window: an
// icon, "No Network Connectivity!" and "Retry". It stays until the state
// takes it away.
Rectangle {
    id: banner

    readonly property var roles: Theme.colors
    readonly property color onError: roles.onError || "white"

    signal retry()

    objectName: "noConnectivityBanner"
    z: 5000
    width: parent ? parent.width : implicitWidth
    implicitHeight: row.implicitHeight + 16
    color: roles.error || "#BA1A1A"

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        Label {
            text: "\u26A0"
            color: banner.onError
            font.pixelSize: 20
        }
        Label {
            objectName: "noConnectivityText"
            text: "No Network Connectivity!"
            color: banner.onError
            Layout.fillWidth: true
        }
        Button {
            objectName: "noConnectivityRetryButton"
            text: "Retry"
            flat: true
            Material.foreground: banner.onError
            onClicked: banner.retry()
        }
    }
}
