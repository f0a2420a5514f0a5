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
    readonly property color selectedColor: bar.roles.tertiary || bar.roles.secondary || Material.accent
    readonly property color selectedInk: bar.roles.onTertiary || bar.roles.onSecondary || "white"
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
                Layout.fillWidth: true
                Layout.fillHeight: true
                onClicked: bar.controller.selectTab(tab.index)
                background: Rectangle {
                    color: tab.selected ? bar.selectedColor : "transparent"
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
                    leftPadding: 6
                    rightPadding: 6
                }
            }
        }
    }
}
