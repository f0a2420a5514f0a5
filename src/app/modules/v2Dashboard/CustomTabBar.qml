pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The top menu as a row of icon tabs: in the application bar (indicator on
// the bottom edge, colours for the primary-coloured bar) or at the bottom of
// the frame (indicator on the top edge). The selection is the frame's
// tabControllerMainBar; a tap moves it and hands the index to `tapped`.
Item {
    id: bar

    required property var icons
    required property TabController tabController
    property bool inAppBar: true

    // The top menu's tap handler (GlobalStateController.topBottomSelected).
    signal tapped(int index)

    readonly property var roles: Theme.colors
    function fade(c: color, a: real): color { return Qt.rgba(c.r, c.g, c.b, a) }
    readonly property color selectedColor: bar.inAppBar ? bar.roles.onPrimary : bar.roles.primary
    readonly property color otherColor: bar.inAppBar
        ? bar.fade(bar.roles.onPrimary, 0.6)
        : (bar.roles.onSurfaceVariant || bar.roles.onSurface)

    implicitHeight: 48

    Row {
        anchors.fill: parent
        Repeater {
            model: bar.icons
            delegate: AbstractButton {
                id: tab
                required property var modelData
                required property int index
                readonly property bool selected: bar.tabController && bar.tabController.index === tab.index

                objectName: (bar.inAppBar ? "topTab" : "bottomTab") + tab.index
                width: bar.width / Math.max(1, bar.icons.length)
                height: bar.height
                hoverEnabled: true

                onClicked: {
                    bar.tabController.animateTo(tab.index)
                    bar.tapped(tab.index)
                }

                background: Rectangle {
                    color: tab.hovered ? bar.fade(bar.selectedColor, 0.08) : "transparent"
                }
                contentItem: FrameIcon {
                    menuIcon: tab.modelData
                    size: 30
                    topPadding: 8
                    bottomPadding: 8
                    color: tab.selected ? bar.selectedColor : bar.otherColor
                }
                Rectangle {
                    objectName: "tabIndicator"
                    visible: tab.selected
                    width: parent.width
                    height: 3
                    y: bar.inAppBar ? parent.height - height : 0
                    color: bar.selectedColor
                }
            }
        }
    }
}
