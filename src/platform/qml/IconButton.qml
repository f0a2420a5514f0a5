import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A round tool button that shows one Icon, with an optional tooltip; it takes
// the keyboard focus by Tab (the window's FocusRing shows it).
//
//   IconButton { iconName: "arrow_back"; toolTip: "Back"; onClicked: ... }
ToolButton {
    id: button

    property string iconName
    property real iconSize: 24
    property color iconColor: button.Material.foreground
    property string toolTip: ""

    focusPolicy: Qt.StrongFocus
    contentItem: Icon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.iconColor : button.Material.hintTextColor
    }
    ToolTip.visible: button.toolTip.length > 0 && (button.hovered || button.visualFocus)
    ToolTip.text: button.toolTip
    ToolTip.delay: 500
}
