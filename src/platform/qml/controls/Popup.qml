pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl
import Quelvo.Platform

// Material's Popup that takes the keyboard when it opens, so that Escape
// closes it and its arrows and Enter work without a click first; PopupKeys
// gives the keyboard back to where it was once it closes. A pop-up that must
// leave the keyboard where it is (a toast, the suggestions under a line)
// says `focus: false`.
// Its raised background casts its shadow only while it shows, as the
// dialog's does: the style's shadow is an offscreen layer made with the
// pop-up, and screens hold many pop-ups that are seldom opened.
M.Popup {
    id: control
    focus: true
    // It closes at once, without the style's fade: a modal one still holds
    // the pointer while it fades, so a press on the screen behind (the next
    // field, a drop-down) was lost.
    exit: null
    background: Rectangle {
        radius: 2
        color: control.M.Material.dialogColor
        layer.enabled: control.visible && control.M.Material.elevation > 0
        layer.effect: ElevationEffect {
            elevation: control.M.Material.elevation
        }
    }
}
