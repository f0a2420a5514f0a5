import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The v1 workspace frame: the application bar, the left menu (a drawer, and
// on desktop widths also a side bar), the right drawer, the bottom tab bar on
// mobile widths, and the outlet of the v1 screens. While the v1 state loads
// it shows only a progress indicator.
Page {
    id: frame
    required property DashboardController controller
    objectName: "dashboardView"

    readonly property GlobalController gc: AppStates.v1
    readonly property bool ready: !frame.gc.isLoading
    readonly property bool isDesktop: AppResponsiveWidget.isDesktop
    readonly property bool isMobile: AppResponsiveWidget.isMobile
    readonly property var roles: Theme.colors

    // A tap outside a field takes the keyboard focus away.
    TapHandler {
        onTapped: frame.forceActiveFocus()
    }

    LoadingSpinner {
        objectName: "dashboardLoading"
        anchors.centerIn: parent
        waiting: !frame.ready
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        visible: frame.ready

        CustomAppBar {
            Layout.fillWidth: true
            Layout.preferredHeight: 50
            controller: frame.controller
            gc: frame.gc
            z: 2
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            SideBarOptionsList {
                objectName: "desktopSideBar"
                Layout.fillHeight: true
                Layout.preferredWidth: Math.min(280, frame.width / 6)
                visible: frame.isDesktop && frame.gc.showDesktopSideBar
                controller: frame.controller
                gc: frame.gc
            }

            RouterOutlet {
                objectName: "dashboardOutlet"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
            }
        }

        Rectangle {
            objectName: "bottomTabStrip"
            Layout.fillWidth: true
            Layout.preferredHeight: bottomBar.implicitHeight + 5
            visible: frame.isMobile
            color: frame.roles.secondaryContainer || Material.background
            CustomTabBar {
                id: bottomBar
                objectName: "bottomTabBar"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.top: parent.top
                controller: frame.controller
                gc: frame.gc
                inAppBar: false
            }
        }
    }

    Drawer {
        id: leftDrawer
        objectName: "leftDrawer"
        edge: Qt.LeftEdge
        width: Math.min(280, frame.width * 0.85)
        height: frame.height
        interactive: frame.ready
        padding: 0
        SideBarOptionsList {
            anchors.fill: parent
            controller: frame.controller
            gc: frame.gc
        }
    }

    Drawer {
        id: endDrawer
        objectName: "endDrawer"
        edge: Qt.RightEdge
        width: Math.min(320, frame.width * 0.9)
        height: frame.height
        interactive: frame.ready
        padding: 0
        RightSideBarMain {
            anchors.fill: parent
            controller: frame.controller
            gc: frame.gc
            onCloseRequested: endDrawer.close()
        }
    }

    Connections {
        target: frame.controller
        function onOpenDrawerRequested(which: string) {
            if (!frame.ready)
                return
            const drawer = which === "left" ? leftDrawer : endDrawer
            if (!drawer.opened)
                drawer.open()
        }
        function onCloseDrawerRequested() {
            leftDrawer.close()
            endDrawer.close()
        }
        function onPresetPreviewRequested(title: string, text: string) {
            presetPreview.title = title
            presetPreview.text = text
            presetPreview.open()
        }
    }

    // The sample message of a WhatsApp preset (software preset form).
    PresetPreviewDialog { id: presetPreview }
}
