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
    // The "Add New" button, which the page's list keeps room for.
    readonly property FloatingButton floatingButton: addButton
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

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: frame.showAdd && !frame.pageLoading
        placeholder: frame.pageController !== null && frame.pageController.isLoadingTab1
        iconName: "add"
        toolTipText: "Add New"
        onClicked: frame.pageController.prepareInputForm("NEW", 0)
    }
}
