import QtQuick
import Quelvo.Platform

// One cell of the twelve-column form grid: holds one child, padded 5 on every
// side, and takes its span of the width of the wrap that holds it. The span
// follows the window's width: 12 below 596, `mediumSpan` from 596, `largeSpan`
// from 897.
PaddedItem {
    id: cell

    property int mediumSpan: 12
    property int largeSpan: 12

    readonly property real windowWidth: Window.width
    readonly property int span: windowWidth >= 897 ? largeSpan : (windowWidth >= 596 ? mediumSpan : 12)
    // Rounded down to a hundredth, so that cells meant to share a row never
    // add up to more than the row.
    readonly property real rowWidth: parent ? parent.width : 0

    width: Math.floor(rowWidth * span / 12 * 100) / 100
    padding: 5
}
