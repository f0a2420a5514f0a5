import QtQuick
import QtQuick.Controls.Material as M
import QtQuick.Controls.Material.impl as MImpl
import QtQuick.Templates as T

// The background of a row-like control (list row, menu entry, tab): the
// selected tint and the ripple that shows hover, focus and press.
//
// Material's own rows give their ripple no corner radius, and such a ripple
// draws its highlight as a filled circle as wide as the row's diagonal,
// clipped to the row. Without graphics hardware that circle is painted into
// memory for every row as soon as the list is shown, visible or not: a
// 1,600-pixel row costs over 50 ms, a list of them seconds. With a hairline
// corner radius the ripple draws a rectangle the row's size instead, which
// looks the same.
Rectangle {
    id: back

    required property T.AbstractButton control
    // Whether the ripple shows its highlight (hover, focus, press by default).
    property bool active: back.control.enabled && (back.control.down || back.control.visualFocus || back.control.hovered)
    // Whether the row shows as the current one.
    property bool selected: false

    color: back.selected ? back.control.M.Material.listHighlightColor : "transparent"

    MImpl.Ripple {
        width: back.width
        height: back.height
        clipRadius: 1
        pressed: back.control.pressed
        anchor: back.control
        active: back.active
        color: back.control.M.Material.rippleColor
    }
}
