import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The application bar of the v2 frame on the primary colour: menu button and
// logo, the top menu's icon tabs (not in the mobile width class, where the
// frame shows them at the bottom), and the prescriber mark, the date box,
// the notifications and the settings buttons.
Rectangle {
    id: appBar
    objectName: "customAppBar"

    required property V2DashboardController controller
    required property var icons
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property color ink: appBar.roles.onPrimary
    readonly property real screenWidth: appBar.AppResponsiveWidget.windowWidth
    readonly property bool mobile: appBar.AppResponsiveWidget.isMobile
    readonly property bool desktop: appBar.AppResponsiveWidget.isDesktop
    readonly property bool mini: appBar.AppResponsiveWidget.isMiniScreen

    signal tapped(int index)

    function fade(c: color, a: real): color { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitHeight: 65
    color: appBar.roles.primary

    // A round action button of the bar (the notifications and settings).
    component ActionButton: RoundButton {
        id: action
        property string iconName
        property color ink
        implicitWidth: 42
        implicitHeight: 42
        flat: true
        padding: 0
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(action.ink.r, action.ink.g, action.ink.b, action.down ? 0.28 : (action.hovered ? 0.2 : 0.12))
        }
        contentItem: FrameIcon { name: action.iconName; size: 23; color: action.ink }
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 12
        spacing: 0

        // Left part: menu button and logo.
        RowLayout {
            spacing: 20
            Layout.alignment: Qt.AlignVCenter
            ToolButton {
                objectName: "menuButton"
                implicitWidth: 48
                implicitHeight: 48
                contentItem: FrameIcon { name: "menu"; size: 30; color: appBar.ink }
                onClicked: {
                    if (appBar.desktop)
                        appBar.appState.changeValue()
                    else
                        appBar.controller.openMainLeftDrawer()
                }
            }
            Rectangle {
                objectName: "appBarLogo"
                visible: !appBar.mini
                Layout.preferredWidth: appBar.mobile ? appBar.screenWidth / 4 : (appBar.desktop ? 150 : 120)
                Layout.preferredHeight: 44
                radius: 8
                color: appBar.roles.surface
                Image {
                    anchors.fill: parent
                    anchors.margins: 4
                    source: "qrc:/assets/images/logo.png"
                    fillMode: Image.PreserveAspectFit
                    asynchronous: true
                }
            }
        }

        Item { Layout.fillWidth: true }

        // Middle part: the top menu.
        CustomTabBar {
            objectName: "appBarTabs"
            visible: !appBar.mobile
            Layout.preferredWidth: appBar.screenWidth * 0.47
            Layout.fillHeight: true
            icons: appBar.icons
            tabController: appBar.controller.tabControllerMainBar
            inAppBar: true
            onTapped: (index) => appBar.tapped(index)
        }

        Item { Layout.fillWidth: true }

        // Right part: prescriber mark, date box, notifications, settings.
        RowLayout {
            spacing: 8
            Layout.alignment: Qt.AlignVCenter | Qt.AlignRight
            ToolButton {
                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                objectName: "prescriberMark"
                visible: appBar.appState.isPrescriber
                implicitWidth: 44
                contentItem: FrameIcon { name: "medical_services"; size: 24; color: appBar.ink }
            }
            Rectangle {
                id: dateBox
                objectName: "dateBox"
                visible: !appBar.mobile
                implicitWidth: 75
                implicitHeight: 42
                radius: 8
                color: "transparent"
                border.color: appBar.fade(appBar.ink, 0.5)
                readonly property var texts: appBar.controller.dateBox()
                Column {
                    anchors.centerIn: parent
                    Label {
                        objectName: "dateBoxDay"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: ShownText.cut(dateBox.texts.day)
                        font.bold: true
                        font.pixelSize: 18
                        color: appBar.ink
                    }
                    Label {
                        objectName: "dateBoxMonthYear"
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: ShownText.cut(dateBox.texts.monthYear)
                        font.pixelSize: 11
                        color: appBar.ink
                    }
                }
            }
            ActionButton {
                objectName: "notifyButton"
                iconName: "notifications_active"
                ink: appBar.ink
                onClicked: appBar.controller.openMainEndDrawer("notify")
            }
            ActionButton {
                objectName: "settingsButton"
                iconName: "settings"
                ink: appBar.ink
                onClicked: appBar.controller.openMainEndDrawer("setting")
            }
        }
    }
}
