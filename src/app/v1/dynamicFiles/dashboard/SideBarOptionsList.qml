pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The left menu: the side-menu entries the page rights allow (the "Master"
// group expanded, with its children), then a row of reload, support chat,
// theme choice and log-out.
Rectangle {
    id: menu
    objectName: "sideBarOptionsList"

    required property DashboardController controller
    required property GlobalController gc
    readonly property var roles: Theme.colors
    readonly property color onMenu: menu.roles.onPrimary || "white"

    implicitWidth: 280
    color: menu.roles.secondary || Material.accent

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item { implicitHeight: 5 }

        ListView {
            id: entries
            objectName: "sideMenuList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: menu.gc ? menu.gc.sideMenu : []
            boundsBehavior: Flickable.StopAtBounds
            // Every entry is made (a menu is short), so that Tab reaches the
            // last one on a low window; the scroll bar shows there is more.
            cacheBuffer: 10000
            // Entries stop short of the scroll bar, which would cover their ends.
            readonly property real rowWidth: width - (entriesBar.policy === ScrollBar.AlwaysOn ? entriesBar.width : 0)
            ScrollBar.vertical: ScrollBar {
                id: entriesBar
                objectName: "sideMenuScrollBar"
                policy: entries.contentHeight > entries.height ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            }
            delegate: Column {
                id: entry
                required property var modelData
                width: entries.rowWidth
                readonly property bool isGroup: entry.modelData.children.length > 0
                property bool expanded: true

                LeftMenuOption {
                    visible: !entry.isGroup
                    width: parent.width
                    entry: entry.modelData
                    controller: menu.controller
                    gc: menu.gc
                }

                ItemDelegate {
                    objectName: "sideGroup_" + entry.modelData.key
                    visible: entry.isGroup
                    width: parent.width
                    height: visible ? Math.max(44, implicitHeight) : 0
                    focusPolicy: Qt.TabFocus
                    onClicked: entry.expanded = !entry.expanded
                    contentItem: RowLayout {
                        spacing: 12
                        V1Icon { menuKey: entry.modelData.key; size: 22; color: menu.onMenu }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(entry.modelData.title)
                            font.pixelSize: 15
                            color: menu.onMenu
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                        V1Icon { name: entry.expanded ? "expand_less" : "expand_more"; size: 22; color: menu.onMenu }
                    }
                }

                Repeater {
                    model: entry.isGroup && entry.expanded ? entry.modelData.children : []
                    delegate: LeftMenuOption {
                        required property var modelData
                        // entries, not entry: inside this option "entry" names its own entry property
                        width: entries.rowWidth
                        leftInset: 12
                        entry: modelData
                        controller: menu.controller
                        gc: menu.gc
                    }
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 56
            color: menu.roles.secondaryContainer || Material.background
            readonly property color onRow: menu.roles.onSecondaryContainer || Material.foreground

            // Four buttons that share a narrow menu's width evenly.
            RowLayout {
                id: actions
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 4
                spacing: 0
                readonly property color onRow: parent.onRow

                ToolButton {
                    objectName: "reloadButton"
                    focusPolicy: Qt.TabFocus
                    Layout.fillWidth: true
                    Layout.maximumWidth: 48
                    Layout.alignment: Qt.AlignCenter
                    contentItem: V1Icon { name: "refresh"; color: actions.onRow }
                    onClicked: DynamicUtils.reloadApplicationOld()
                }
                ToolButton {
                    objectName: "supportChatButton"
                    focusPolicy: Qt.TabFocus
                    Layout.fillWidth: true
                    Layout.maximumWidth: 48
                    Layout.alignment: Qt.AlignCenter
                    contentItem: V1Icon { name: "chat"; color: actions.onRow }
                    onClicked: DynamicUtils.openSupportChat()
                }
                ToolButton {
                    id: themeButton
                    objectName: "themeButton"
                    focusPolicy: Qt.TabFocus
                    Layout.fillWidth: true
                    Layout.maximumWidth: 48
                    Layout.alignment: Qt.AlignCenter
                    ToolTip.visible: hovered
                    ToolTip.text: "Options"
                    contentItem: V1Icon { name: themeMenu.visible ? "close" : "palette"; color: actions.onRow }
                    onClicked: themeMenu.visible ? themeMenu.close() : themeMenu.open()
                    Menu {
                        id: themeMenu
                        objectName: "themeMenu"
                        y: -height
                        Repeater {
                            model: ["Theme 1 (L)", "Theme 2 (D)", "Theme 3 (L)", "Theme 4 (D)"]
                            delegate: MenuItem {
                                required property int index
                                required property string modelData
                                objectName: "themeChoice" + index
                                text: modelData
                                onTriggered: DynamicUtils.changeThemeMode(index)
                            }
                        }
                    }
                }
                ToolButton {
                    objectName: "leftLogoutButton"
                    focusPolicy: Qt.TabFocus
                    Layout.fillWidth: true
                    Layout.maximumWidth: 48
                    Layout.alignment: Qt.AlignCenter
                    contentItem: V1Icon { name: "login"; color: actions.onRow }
                    onClicked: DynamicUtils.serverLogoutActionOld("left")
                }
            }
        }
    }
}
