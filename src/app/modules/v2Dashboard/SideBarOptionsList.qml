pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The side menu of the v2 frame, inline beside the outlet and in the left
// drawer: the side entries the page rights allow (the "Master" group
// expandable), the sign-in time, and the reload, support, theme and log-out
// buttons.
Item {
    id: menu
    objectName: "sideBarOptionsList"

    required property V2DashboardController controller
    // Names the copy ("inline" or "drawer") in the objectNames of its entries.
    property string place: "inline"
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors

    // A menu entry has opened its screen.
    signal navigated()

    function fade(c: color, a: real): color { return Qt.rgba(c.r, c.g, c.b, a) }

    implicitWidth: 280

    // One entry of the menu.
    component LeftMenuOption: ItemDelegate {
        id: option
        required property var entry
        readonly property bool selected: menu.appState.selectedSideKey === option.entry.key
        objectName: menu.place + "Menu_" + option.entry.key
        width: ListView.view ? ListView.view.width : implicitWidth
        implicitHeight: Math.max(44, implicitContentHeight + topPadding + bottomPadding)
        leftPadding: 14
        highlighted: option.selected
        background: Rectangle {
            anchors.fill: parent
            anchors.leftMargin: 6
            anchors.rightMargin: 6
            radius: 8
            color: option.selected ? menu.fade(menu.roles.primary, 0.14)
                : (option.hovered ? menu.fade(menu.roles.onSurface, 0.06) : "transparent")
        }
        contentItem: RowLayout {
            spacing: 12
            FrameIcon {
                menuIcon: option.entry.icon
                size: 22
                color: option.selected ? menu.roles.primary : menu.roles.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                text: ShownText.cut(option.entry.title)
                // One size for every entry: a long title wraps onto a second line.
                font.pixelSize: 16
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: option.selected ? menu.roles.primary : menu.roles.onSurface
            }
        }
        onClicked: option._handleNavigation()

        function _handleNavigation() {
            if (!option.entry.route)
                return
            CommonWidgets.leaveFormThen(() => {
                menu.appState.selectedSideKey = option.entry.key
                Router.toNamed("/v2-dashboard" + option.entry.route)
                menu.controller.tabControllerMainBar.animateTo(0)
                menu.navigated()
            })
        }
    }

    // An entry with children: the "Master" group, expanded at first.
    component MenuGroup: Column {
        id: group
        required property var entry
        property bool expanded: true
        width: ListView.view ? ListView.view.width : 280
        ItemDelegate {
            objectName: menu.place + "Group_" + group.entry.key
            width: parent.width
            implicitHeight: 44
            leftPadding: 14
            onClicked: group.expanded = !group.expanded
            contentItem: RowLayout {
                spacing: 12
                FrameIcon { menuIcon: group.entry.icon; size: 22; color: menu.roles.onSurfaceVariant }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut(group.entry.title)
                    font.pixelSize: 16
                    elide: Text.ElideRight
                    color: menu.roles.onSurface
                }
                FrameIcon {
                    name: group.expanded ? "expand_less" : "expand_more"
                    size: 20
                    color: menu.roles.onSurfaceVariant
                }
            }
        }
        Column {
            visible: group.expanded
            width: parent.width
            leftPadding: 12
            Repeater {
                model: group.entry.children
                delegate: LeftMenuOption {
                    required property var modelData
                    entry: modelData
                    width: group.width - 12
                }
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 5
        anchors.bottomMargin: 8
        spacing: 0

        ListView {
            id: entries
            objectName: menu.place + "MenuList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            // Every entry is made (a menu is short), so that Tab reaches the
            // last one on a low window; the scroll bar shows there is more.
            cacheBuffer: 10000
            // Entries stop short of the scroll bar, which would cover their ends.
            readonly property real rowWidth: width - (entriesBar.policy === ScrollBar.AlwaysOn ? entriesBar.width : 0)
            ScrollBar.vertical: ScrollBar {
                id: entriesBar
                policy: entries.contentHeight > entries.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            model: menu.appState.sideMenu
            delegate: Column {
                id: row
                required property var modelData
                readonly property bool isGroup: row.modelData.children.length > 0
                width: entries.rowWidth
                LeftMenuOption {
                    visible: !row.isGroup
                    width: row.width
                    entry: row.modelData
                }
                MenuGroup {
                    visible: row.isGroup
                    width: row.width
                    entry: row.modelData
                }
            }
        }

        // Parts the scrolling entries from the fixed footer.
        Rectangle {
            Layout.fillWidth: true
            Layout.bottomMargin: 6
            implicitHeight: 1
            color: menu.Material.dividerColor
        }

        Label {
            objectName: menu.place + "LoginTime"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            horizontalAlignment: Text.AlignHCenter
            text: ShownText.cut(DateTimeHandler.getLoginSessionCreatedAt())
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 6
            font.pixelSize: 13
            color: menu.roles.onSurfaceVariant
        }

        Item { Layout.preferredHeight: 5 }

        Grid {
            id: buttons
            Layout.fillWidth: true
            // Four in a row; two rows of two (or one column) on a narrow menu.
            columns: menu.width >= 200 ? 4 : (menu.width >= 100 ? 2 : 1)
            Repeater {
                model: [
                    { key: "Reload", icon: "refresh", tip: "Reload Application" },
                    { key: "Support", icon: "chat", tip: "Contact Support" },
                    { key: "Theme", icon: "palette", tip: "Theme Options" },
                    { key: "Logout", icon: "login", tip: "Logout" }
                ]
                delegate: Item {
                    id: cell
                    required property var modelData
                    width: buttons.width / buttons.columns
                    height: 50
                    ToolButton {
                        id: button
                        objectName: menu.place + cell.modelData.key + "Button"
                        anchors.centerIn: parent
                        implicitWidth: 48
                        implicitHeight: 48
                        hoverEnabled: true
                        ToolTip.visible: button.hovered
                        ToolTip.text: cell.modelData.tip
                        contentItem: FrameIcon {
                            name: cell.modelData.key === "Theme" && themeDial.opened ? "close" : cell.modelData.icon
                            size: 26
                            color: menu.roles.primary
                        }
                        onClicked: {
                            switch (cell.modelData.key) {
                            case "Reload": CommonSession.confirmReloadApplication(); break
                            case "Support": SharedActions.openSupportChat(); break
                            case "Theme": themeDial.opened ? themeDial.close() : themeDial.open(); break
                            case "Logout": CommonSession.serverLogoutAction("left"); break
                            }
                        }
                    }
                }
            }
        }
    }

    // The theme chooser: four labelled entries opening upwards over the buttons.
    Popup {
        id: themeDial
        objectName: menu.place + "ThemeOptions"
        x: Math.max(0, menu.width / 2 - width / 2)
        y: menu.height - 60 - height
        padding: 6
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 150 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 150 } }
        Column {
            spacing: 4
            Repeater {
                model: 4
                delegate: Button {
                    id: themeEntry
                    required property int index
                    objectName: menu.place + "ThemeEntry" + themeEntry.index
                    width: 150
                    flat: true
                    font.capitalization: Font.MixedCase
                    text: "Theme " + (themeEntry.index + 1) + " (" + (themeEntry.index % 2 === 0 ? "L" : "D") + ")"
                    onClicked: {
                        menu.controller.changeThemeMode(themeEntry.index)
                        themeDial.close()
                    }
                }
            }
        }
    }
}
