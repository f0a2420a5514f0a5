import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The drawer that holds a list screen's filters. It opens at the window's
// right edge unless told otherwise and lies over the window's whole height,
// from its top, as the overlay it opens on does, wherever the screen declares
// it; it is `maxWidth` wide, or `widthShare` of its page on a narrow window.
//
//   LazyPopup {
//       id: filters
//       FiltersDrawer {
//           objectName: "patientFilters"
//           page: view
//           ColumnLayout { ... }
//       }
//   }
Drawer {
    id: drawer

    // The screen the drawer filters: its width bounds the drawer's.
    required property Item page
    property real maxWidth: 360
    property real widthShare: 0.9

    // Placed in the window's own coordinates, not those of the item that
    // declares it.
    parent: drawer.page.Overlay.overlay
    edge: Qt.RightEdge
    y: 0
    width: Math.min(drawer.maxWidth, drawer.page.width * drawer.widthShare)
    height: drawer.parent ? drawer.parent.height : drawer.page.height
}
