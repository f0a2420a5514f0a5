pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl
import Quelvo.Platform

// Material's Dialog with a plain-text title and this module's button box.
// Its raised background casts its shadow only while the dialog shows: the
// style's shadow is an offscreen layer made as soon as the dialog is, and a
// screen holds dialogs that are seldom opened.
M.Dialog {
    id: control
    header: Label {
        text: ShownText.cut(control.title)
        visible: control.title.length > 0
        elide: Text.ElideRight
        padding: 24
        bottomPadding: 0
        font.bold: true
        font.pixelSize: 16
    }
    // It closes at once, without the style's fade: a modal one still holds
    // the pointer while it fades, so a press on the screen behind (the next
    // field, a drop-down) was lost.
    exit: null
    footer: DialogButtonBox {
        visible: count > 0
    }
    background: Rectangle {
        radius: 2
        color: control.M.Material.dialogColor
        layer.enabled: control.visible && control.M.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: control.M.Material.elevation
        }
    }
}
