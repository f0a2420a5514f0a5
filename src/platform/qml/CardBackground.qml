import QtQuick

// The background of a raised card: the card's surface over a soft shadow of
// two translucent outlines, deeper for a higher Material.elevation of the
// card. The style's own raised background renders the card into an
// offscreen layer and blurs it: an image buffer as large as the card for
// every card on screen (each row of a list, a whole form), kept while the
// card lives. Plain rectangles give the same depth for nothing.
//
//   Pane {
//       id: card
//       Material.elevation: 2
//       background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }
//   }
Item {
    id: back

    property real elevation: 1
    property color color: "white"
    property real radius: 2
    readonly property real depth: Math.max(0, Math.min(back.elevation, 8))

    Rectangle {
        visible: back.depth > 0
        x: -1
        y: 0
        width: back.width + 2
        height: back.height + back.depth
        radius: back.radius + 1
        color: Qt.rgba(0, 0, 0, 0.05)
    }
    Rectangle {
        visible: back.depth > 0
        x: -0.5
        y: 0.5
        width: back.width + 1
        height: back.height + Math.ceil(back.depth / 2)
        radius: back.radius + 0.5
        color: Qt.rgba(0, 0, 0, 0.09)
    }
    Rectangle {
        anchors.fill: parent
        radius: back.radius
        color: back.color
    }
}
