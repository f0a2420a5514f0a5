import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The waiting page: the logo, a blinking line saying what is going on, and
// the maker's line at the bottom. It leaves by itself, except over a screen
// where a request failed: there it offers the way back and the reload.
Page {
    id: view
    objectName: "networkIssueView"

    required property NetworkIssueController controller
    readonly property var roles: Theme.colors
    readonly property color secondaryContainer: view.roles.secondaryContainer || Material.accent
    // The secondary-container tone is nearly the background's in every
    // theme: the blinking text takes the secondary tone to stay readable.
    readonly property color statusColor: view.roles.secondary || Material.accent
    readonly property color errorColor: view.roles.error || Material.color(Material.Red)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 520)
        spacing: 16

        SplashImage {
            objectName: "networkIssueImage"
            Layout.alignment: Qt.AlignHCenter
        }

        Label {
            objectName: "networkIssueText"
            text: view.controller.isNetworkIssue
                ? "Network issue detected. Please try again using a different network connection."
                : "Getting things ready."
            color: view.controller.isNetworkIssue ? view.errorColor : view.statusColor
            font.pixelSize: 16
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
            Layout.fillWidth: true

            SequentialAnimation on opacity {
                loops: Animation.Infinite
                NumberAnimation { from: 1; to: 0.2; duration: 600 }
                NumberAnimation { from: 0.2; to: 1; duration: 600 }
            }
        }

        RowLayout {
            objectName: "networkIssueActions"
            visible: view.controller.overScreen
            Layout.alignment: Qt.AlignHCenter
            spacing: 12
            Button {
                objectName: "networkIssueBack"
                text: "Back"
                highlighted: true
                onClicked: view.controller.backToScreen()
            }
            Button {
                objectName: "networkIssueReload"
                text: "Reload Application"
                flat: true
                onClicked: view.controller.reloadApplication()
            }
        }
    }

    footer: Rectangle {
        objectName: "networkIssueFooter"
        implicitHeight: 50
        width: view.width
        color: view.secondaryContainer

        Column {
            anchors.centerIn: parent
            Label {
                text: "Powered By"
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Label {
                objectName: "poweredByText"
                text: ShownText.cut(view.controller.poweredBy)
                font.bold: true
                font.pixelSize: 16
                anchors.horizontalCenter: parent.horizontalCenter
            }
        }
    }
}
