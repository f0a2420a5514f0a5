import QtQuick
import QtQuick.Controls
import Quelvo.Platform
import Quelvo

// The v2 workspace frame: application bar with the top menu, the side menu
// (inline while its switch is on, and as the left drawer), the right drawer,
// the bottom tabs in the mobile width class, and the outlet of the v2
// screens. While the v2 state loads its initial data only a spinner shows.
Page {
    id: frame
    objectName: "v2DashboardView"

    required property V2DashboardController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property bool loading: frame.appState.isLoading
    readonly property bool small: frame.AppResponsiveWidget.isSmallScreen
    readonly property bool mobile: frame.AppResponsiveWidget.isMobile
    readonly property bool desktop: frame.AppResponsiveWidget.isDesktop
    readonly property bool inlineMenu: !frame.small && frame.appState.showDesktopSideBar

    header: CustomAppBar {
        visible: !frame.loading
        controller: frame.controller
        icons: frame.appState.topMenuIcons
        onTapped: (index) => frame.appState.topBottomSelected(index)
    }

    footer: Rectangle {
        objectName: "bottomTabBarArea"
        visible: !frame.loading && frame.mobile
        implicitHeight: frame.mobile ? 48 : 0
        color: frame.roles.surface
        CustomTabBar {
            objectName: "bottomTabBar"
            anchors.fill: parent
            icons: frame.appState.topMenuIcons
            tabController: frame.controller.tabControllerMainBar
            inAppBar: false
            onTapped: (index) => frame.appState.topBottomSelected(index)
        }
    }

    WrapPageWithUnfocusSafeArea {
        anchors.fill: parent

        LoadingSpinner {
            objectName: "v2FrameSpinner"
            anchors.centerIn: parent
            waiting: frame.loading
        }

        // The side menu (weight 1, at most 280 wide) and the outlet (weight 5).
        Item {
            id: body
            anchors.fill: parent
            visible: !frame.loading
            readonly property real share: body.width / 6

            // A sixth of the width, at most 280; from the mobile widths on
            // never narrower than 200, so that the entries stay readable
            // (below 340 the narrow share shows mostly the icons).
            SideBarOptionsList {
                id: inlineSideBar
                objectName: "inlineSideBar"
                visible: frame.inlineMenu
                place: "inline"
                controller: frame.controller
                width: frame.AppResponsiveWidget.isMiniScreen ? body.share : Math.max(200, Math.min(280, body.share))
                height: body.height
                Rectangle {
                    anchors.right: parent.right
                    width: 1
                    height: parent.height
                    color: frame.roles.outlineVariant
                }
            }
            RouterOutlet {
                objectName: "v2DashboardOutlet"
                x: frame.inlineMenu ? inlineSideBar.width : 0
                width: frame.inlineMenu ? Math.min(body.share * 5, body.width - inlineSideBar.width) : body.width
                height: body.height
            }
        }
    }

    Drawer {
        id: leftDrawer
        objectName: "leftDrawer"
        edge: Qt.LeftEdge
        width: Math.min(280, frame.width * 0.85)
        height: frame.Window.height
        interactive: !frame.loading
        SideBarOptionsList {
            objectName: "drawerSideBar"
            anchors.fill: parent
            place: "drawer"
            controller: frame.controller
            // Below the desktop width a tap closes the drawer it was made in.
            onNavigated: {
                if (!frame.desktop && leftDrawer.visible)
                    leftDrawer.close()
            }
        }
    }

    Drawer {
        id: rightDrawer
        objectName: "rightDrawer"
        edge: Qt.RightEdge
        width: Math.min(300, frame.width * 0.9)
        height: frame.Window.height
        interactive: !frame.loading
        RightSideBarMain {
            anchors.fill: parent
            controller: frame.controller
            onCloseRequested: rightDrawer.close()
        }
    }

    Connections {
        target: frame.controller
        function onOpenLeftDrawerRequested() {
            if (!leftDrawer.visible)
                leftDrawer.open()
        }
        function onOpenEndDrawerRequested() {
            if (!rightDrawer.visible)
                rightDrawer.open()
        }
    }
    Connections {
        target: frame.appState
        function onCloseDrawerRequested(side: string) {
            if (side === "right")
                rightDrawer.close()
            else
                leftDrawer.close()
        }
    }
}
