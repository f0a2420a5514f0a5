import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// One entry of the left menu: icon and title, highlighted while it is the
// selected entry. A tap opens its screen (an entry without a route does
// nothing).
ItemDelegate {
    id: option
    objectName: "leftMenu_" + option.entry.key

    required property var entry
    required property DashboardController controller
    required property GlobalController gc
    readonly property bool selected: option.gc !== null && option.gc.selectedSideKey === option.entry.key
    readonly property var roles: Theme.colors
    readonly property color onMenu: option.roles.onPrimary || "white"
    readonly property color primaryColor: option.roles.primary || Material.primary

    // A title too long for a narrow menu takes a second line at full size.
    height: Math.max(44, option.implicitHeight)
    focusPolicy: Qt.TabFocus
    topInset: 2
    bottomInset: 2
    leftInset: 4
    rightInset: 4
    leftPadding: option.leftInset + 12
    background: Rectangle {
        radius: 6
        color: option.selected ? option.onMenu : (option.hovered ? Qt.rgba(1, 1, 1, 0.12) : "transparent")
    }
    contentItem: RowLayout {
        spacing: 12
        V1Icon {
            menuKey: option.entry.key
            size: 22
            color: option.selected ? option.primaryColor : option.onMenu
        }
        Label {
            Layout.fillWidth: true
            text: ShownText.cut(option.entry.title)
            font.pixelSize: 15
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: option.selected ? option.primaryColor : option.onMenu
        }
    }
    onClicked: option.controller.sideMenuSelected(option.entry.key, option.entry.route)
}
