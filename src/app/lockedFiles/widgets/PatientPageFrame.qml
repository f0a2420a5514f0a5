import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The frame of the pages of one patient opened from a v2 patient list: the
// skeleton until the page has read its arguments, then a bar with the back
// arrow and the centred title over the page's body, and (media) the
// "Add New" button.
Page {
    id: frame
    objectName: "patientPageFrame"

    property PatientChildController pageController
    property bool showAdd: false
    default property alias content: body.data
    readonly property var roles: Theme.colors
    readonly property bool pageLoading: frame.pageController === null || frame.pageController.isLoading

    header: ToolBar {
        objectName: "patientPageBar"
        visible: !frame.pageLoading
        Material.background: frame.roles.primary || Material.primary
        Material.foreground: frame.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "patientBackButton"
                iconName: "arrow_back"
                toolTip: "Back"
                iconColor: frame.roles.onPrimary || "white"
                onClicked: frame.pageController.goBack()
            }
            Label {
                objectName: "patientPageTitle"
                Layout.fillWidth: true
                text: frame.pageController ? frame.pageController.tab1Title : ""
                textFormat: Text.PlainText
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                font.bold: true
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: 10
                maximumLineCount: 1
                elide: Text.ElideRight
                color: frame.roles.onPrimary || "white"
            }
            Item { implicitWidth: 48 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        anchors.margins: 15
        visible: frame.pageLoading
    }

    Item {
        id: body
        anchors.fill: parent
        visible: !frame.pageLoading
    }

    RoundButton {
        objectName: "addNewButton"
        visible: frame.showAdd && !frame.pageLoading
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        highlighted: true
        // Drawn as a placeholder while the list loads.
        enabled: frame.pageController !== null && !frame.pageController.isLoadingTab1
        opacity: enabled ? 1 : 0.4
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Add New"
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "add"
                size: 34
                color: frame.roles.onPrimary || "white"
            }
        }
        onClicked: frame.pageController.prepareInputForm("NEW", 0)
    }
}
