import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// A titled card of form cells: an optional header line (icon and title) with a
// divider under it, then the cells in a wrap that breaks rows where the next
// cell no longer fits.
Pane {
    id: card

    property bool showTitle: true
    property string title
    property string icon               // glyph shown before the title
    property color titleColor: Material.foreground
    default property alias cells: wrap.data

    Material.elevation: 2
    background: CardBackground { elevation: card.Material.elevation; color: card.Material.backgroundColor }
    padding: 0

    Column {
        width: card.availableWidth

        Item {
            visible: card.showTitle
            width: parent.width
            height: visible ? header.implicitHeight + 16 : 0

            RowLayout {
                id: header
                anchors.fill: parent
                anchors.margins: 8
                spacing: 10

                Label {
                    objectName: "myCardIcon"
                    visible: card.icon.length > 0
                    text: ShownText.cut(card.icon)
                    font.pixelSize: 18
                    color: card.titleColor
                }
                Label {
                    objectName: "myCardTitle"
                    Layout.fillWidth: true
                    text: ShownText.cut(card.title)
                    textFormat: Text.PlainText
                    font.pixelSize: 15
                    font.bold: true
                    color: card.titleColor
                    wrapMode: Text.NoWrap
                    elide: Text.ElideRight
                }
            }
        }

        Rectangle {
            visible: card.showTitle
            width: parent.width
            height: 1
            color: card.Material.dividerColor
        }

        Flow {
            id: wrap
            objectName: "myCardWrap"
            width: parent.width
            spacing: 0
        }
    }
}
