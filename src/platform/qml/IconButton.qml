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
    // The tooltip is bound the first time it is wanted: a list of rows with
    // icon buttons opens without a tooltip object per button.
    readonly property bool tipWanted: button.toolTip.length > 0 && (button.hovered || button.visualFocus)
    property bool tipBound: false

    focusPolicy: Qt.StrongFocus
    contentItem: Icon {
        name: button.iconName
        size: button.iconSize
        color: button.enabled ? button.iconColor : button.Material.hintTextColor
    }
    onTipWantedChanged: {
        if (!button.tipWanted || button.tipBound)
            return
        button.tipBound = true
        button.ToolTip.delay = 500
        button.ToolTip.text = Qt.binding(() => button.toolTip)
        button.ToolTip.visible = Qt.binding(() => button.tipWanted)
    }
}
