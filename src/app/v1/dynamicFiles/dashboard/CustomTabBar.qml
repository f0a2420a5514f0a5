pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// One icon tab per top-menu entry (the no-access icon for a refused one).
// Its indicator, a 3-pixel line in the primary colour, sits under the tab in
// the application bar and over it at the bottom of the frame. It shows the
// tab last tapped.
TabBar {
    id: tabs
    objectName: "customTabBar"

    required property DashboardController controller
    required property GlobalController gc
    property bool inAppBar: true
    readonly property var roles: Theme.colors
    readonly property color primaryColor: tabs.roles.primary || Material.primary

    // A tap sets the bar's own index; the controller's index is followed too.
    Component.onCompleted: tabs.currentIndex = tabs.controller.mainTabIndex
    Connections {
        target: tabs.controller
        function onMainTabIndexChanged() { tabs.currentIndex = tabs.controller.mainTabIndex }
    }
    background: Item {}
    spacing: 0

    Repeater {
        model: tabs.gc ? tabs.gc.topMenu : []
        delegate: TabButton {
            id: tab
            required property int index
            required property var modelData
            objectName: "topTab_" + tab.modelData.key
            implicitHeight: 48
            focusPolicy: Qt.TabFocus
            contentItem: V1Icon {
                menuKey: tab.modelData.enabled ? tab.modelData.key : "noAccess"
                size: 30
                color: tab.checked ? tabs.primaryColor : (tabs.roles.onSecondaryContainer || Material.foreground)
                opacity: tab.modelData.enabled ? 1 : 0.6
            }
            background: Item {
                Rectangle {
                    visible: tab.checked
                    anchors.left: parent.left
                    anchors.right: parent.right
                    height: 3
                    y: tabs.inAppBar ? parent.height - height : 0
                    color: tabs.primaryColor
                }
            }
            onClicked: tabs.controller.topTabSelected(tab.index)
        }
    }
}
