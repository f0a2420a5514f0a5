import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The frame of the four pages of one member: the skeleton until the page has
// read its arguments, then a bar with the back arrow and the centred title
// over the page's body, and (ledger and media) the "Add New" button.
Page {
    id: frame
    objectName: "memberPageFrame"

    property MemberPageController pageController
    property bool showAdd: false
    default property alias content: body.data
    readonly property var roles: Theme.colors
    readonly property bool pageLoading: frame.pageController === null || frame.pageController.isLoading

    header: ToolBar {
        objectName: "memberPageBar"
        visible: !frame.pageLoading
        Material.background: frame.roles.primary || Material.primary
        Material.foreground: frame.roles.onPrimary || "white"
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "memberBackButton"
                iconName: "arrow_back"
                toolTip: "Back"
                iconColor: frame.roles.onPrimary || "white"
                onClicked: frame.pageController.goBack()
            }
            Label {
                objectName: "memberPageTitle"
                Layout.fillWidth: true
                text: ShownText.cut(frame.pageController ? frame.pageController.tab1Title : "")
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                font.bold: true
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
        id: addButton
        objectName: "addNewButton"
        visible: frame.showAdd && !frame.pageLoading
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        highlighted: true
        // Drawn as a placeholder while the first page loads.
        opacity: frame.pageController && frame.pageController.isLoadingTab1 ? 0.4 : 1
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Add New"
        contentItem: Item {
            Icon {
                anchors.centerIn: parent
                name: "add"
                size: 26
                color: frame.roles.onPrimary || "white"
            }
        }
        onClicked: frame.pageController.prepareInputForm("NEW", 0)
    }
}
