import QtQuick
import QtQuick.Controls.Material as M
import Quelvo.Platform

// Material's ToolBar whose depth is drawn with plain rectangles
// (CardBackground): the style's own renders the whole bar into an offscreen
// layer, made with every screen that has one.
M.ToolBar {
    id: control
    background: CardBackground {
        implicitHeight: 48
        radius: 0
        elevation: control.M.Material.elevation
        color: control.M.Material.toolBarColor
    }
}
