import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One row of a v1 master list: a card with a leading item, the bold title,
// subtitle lines and a trailing item. Tapping the card runs `tapped`.
ItemDelegate {
    id: card

    property string title
    property string subtitle
    property Component leading
    property Component below
    property Component trailing
    readonly property var roles: Theme.colors

    width: ListView.view ? ListView.view.width : implicitWidth
    padding: 0
    topInset: 4
    bottomInset: 4
    leftInset: 8
    rightInset: 8
    hoverEnabled: true

    background: Rectangle {
        radius: 10
        color: card.roles.surface || card.Material.background
        border.width: 1
        border.color: card.hovered ? (card.roles.outline || "#9e9e9e") : (card.roles.outlineVariant || "#dddddd")
    }

    contentItem: RowLayout {
        spacing: 12
        anchors.leftMargin: 18
        anchors.rightMargin: 14
        Item { implicitWidth: 2 }
        Loader {
            Layout.alignment: Qt.AlignVCenter
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            sourceComponent: card.leading
            active: card.leading !== null
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            spacing: 0
            Label {
                objectName: "rowTitle"
                Layout.fillWidth: true
                text: ShownText.cut(card.title)
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 15
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                Layout.fillWidth: true
                visible: card.subtitle.length > 0
                text: ShownText.cut(card.subtitle, ShownText.blockLimit)
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: card.roles.onSurfaceVariant || card.Material.secondaryTextColor
                elide: Text.ElideRight
                wrapMode: Text.WordWrap
                maximumLineCount: 2
            }
            Loader {
                sourceComponent: card.below
                active: card.below !== null
            }
        }
        Loader {
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: card.trailing
            active: card.trailing !== null
        }
        Item { implicitWidth: 6 }
    }
}
