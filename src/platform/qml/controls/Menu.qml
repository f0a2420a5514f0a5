pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl
import Quelvo.Platform

// Material's Menu whose items made from actions are this module's MenuItem.
// Its shadow is made only while it shows (see Popup).
M.Menu {
    id: control
    delegate: MenuItem {}
    background: Rectangle {
        implicitWidth: 200
        implicitHeight: control.M.Material.menuItemHeight
        radius: 3
        color: control.M.Material.dialogColor
        layer.enabled: control.visible && control.M.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: control.M.Material.elevation
        }
    }
}
