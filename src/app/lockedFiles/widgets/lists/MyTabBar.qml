pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The tab strip of a list screen: up to three captions; a tap shows the tab
// and reloads it from page 1 (a tab still loading is only shown).
ToolBar {
    id: bar
    objectName: "myTabBar"

    property TabbedListController controller

    readonly property var roles: Theme.colors
    readonly property color barColor: bar.roles.secondary || Material.primary
    // The tertiary tone is as dark as the bar's in every theme (contrast 1:1):
    // the chosen tab is the light secondary container with its dark ink.
    readonly property color selectedColor: bar.roles.secondaryContainer || bar.roles.tertiary || Material.accent
    readonly property color selectedInk: bar.roles.onSecondaryContainer || bar.roles.onTertiary || "black"
    readonly property color indicatorColor: bar.roles.primary || Material.primary
    readonly property color ink: bar.roles.onSecondary || "white"
    readonly property int shownTabs: bar.controller ? Math.max(1, Math.min(3, bar.controller.totalTabs)) : 0

    implicitHeight: 50
    padding: 0
    Material.background: bar.barColor

    function titleOf(i: int): string {
        if (!bar.controller)
            return ""
        return i === 0 ? bar.controller.tab1Title : i === 1 ? bar.controller.tab2Title : bar.controller.tab3Title
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Repeater {
            model: bar.shownTabs
            delegate: AbstractButton {
                id: tab
                required property int index
                readonly property bool selected: bar.controller !== null && bar.controller.selectedTab === tab.index
                objectName: "tabButton" + tab.index
                hoverEnabled: true
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: bar.controller.selectTab(tab.index)
                // The chosen tab also carries a bar under its caption, and the
                // others' captions are muted, so the choice reads at a glance.
                background: Rectangle {
                    color: tab.selected ? bar.selectedColor : tab.hovered ? Qt.rgba(1, 1, 1, 0.08) : "transparent"
                    Rectangle {
                        objectName: "tabIndicator" + tab.index
                        visible: tab.selected
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.bottom: parent.bottom
                        height: 4
                        color: bar.indicatorColor
                    }
                }
                contentItem: Label {
                    objectName: "tabCaption" + tab.index
                    text: ShownText.cut(bar.titleOf(tab.index))
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.bold: tab.selected
                    font.pixelSize: 15
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 8
                    maximumLineCount: 1
                    color: tab.selected ? bar.selectedInk : bar.ink
                    opacity: tab.selected ? 1 : 0.78
                    leftPadding: 6
                    rightPadding: 6
                }
            }
        }
    }
}
