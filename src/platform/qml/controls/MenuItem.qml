import QtQuick
import QtQuick.Controls.Material as M

// Material's MenuItem showing its text as plain text, clear of its check mark
// and sub-menu arrow, over the light row highlight.
M.MenuItem {
    id: control
    contentItem: ControlText {
        readonly property real checkSpace: control.checkable && control.indicator ? control.indicator.width + control.spacing : 0
        readonly property real arrowSpace: control.subMenu && control.arrow ? control.arrow.width + control.spacing : 0
        control: control
        leftPadding: control.mirrored ? arrowSpace : checkSpace
        rightPadding: control.mirrored ? checkSpace : arrowSpace
        color: control.enabled ? control.M.Material.foreground : control.M.Material.hintTextColor
    }
    background: RowHighlight {
        control: control
        selected: control.highlighted
        implicitWidth: 200
        implicitHeight: control.M.Material.menuItemHeight
        active: control.down || control.highlighted
    }
}
