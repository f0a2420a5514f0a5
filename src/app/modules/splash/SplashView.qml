pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The splash: the logo, a blinking "Getting things ready.", the reload
// button once something went wrong, and the maker's line at the bottom.
Page {
    id: page
    objectName: "splashView"

    required property SplashController controller
    readonly property var roles: Theme.colors
    readonly property color secondaryContainer: roles.secondaryContainer || Material.accent
    // The secondary-container tone is nearly the background's in every
    // theme: the blinking text takes the secondary tone to stay readable.
    readonly property color statusColor: roles.secondary || Material.accent

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 16

        SplashImage {
            objectName: "splashImage"
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            id: blinking
            objectName: "splashStatusText"
            text: "Getting things ready."
            color: page.statusColor
            font.pixelSize: 16
            Layout.alignment: Qt.AlignHCenter

            SequentialAnimation on opacity {
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.2; duration: 600 }
                NumberAnimation { from: 0.2; to: 1; duration: 600 }
            }
        }
    }

    // Made the first time something went wrong: most start-ups never show
    // it, and the splash is drawn sooner without it.
    ShownLoader {
        anchors.fill: parent
        followsWidth: false
        visible: page.controller.showReload
        sourceComponent: FloatingButton {
            objectName: "splashReloadButton"
            iconName: "navigate_next"
            iconSize: 34
            iconColor: page.Material.primaryHighlightedTextColor
            toolTipText: "Reload Application"
            onClicked: page.controller.reloadApplication()
        }
    }

    footer: Rectangle {
        objectName: "splashFooter"
        implicitHeight: 50
        width: page.width
        color: page.secondaryContainer

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.top
            height: 3
            gradient: Gradient {
                GradientStop { position: 0; color: "transparent" }
                GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.12) }
            }
        }

        Column {
            anchors.centerIn: parent
            Label {
                text: "Powered By"
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Label {
                text: "Tarnfield Developers"
                font.bold: true
                font.pixelSize: 16
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
