import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// One row of a searchable drop-down's pop-up list: the option's label, its
// extra text under it when there is one, a rectangular highlight when it is
// the selected option (or, when a list sets `highlighted`, the one the
// keyboard is on).
ItemDelegate {
    id: row

    property var option: null
    property bool isDisabled: false
    property bool isSelected: false

    enabled: !isDisabled
    // The keyboard stays with the search line that works the list.
    focusPolicy: Qt.NoFocus
    highlighted: isSelected
    leftPadding: 8 + 16
    rightPadding: 8 + 16

    background: Rectangle {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        color: row.highlighted ? row.Material.listHighlightColor : (row.hovered ? row.Material.rippleColor : "transparent")
    }

    contentItem: Column {
        spacing: 2
        Label {
            objectName: "searchPopLabel"
            width: parent.width
            text: ShownText.cut(row.option ? row.option.label : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: row.isSelected
        }
        Label {
            objectName: "searchPopExtraText"
            width: parent.width
            visible: text.length > 0
            text: ShownText.cut(row.option ? row.option.extraText : "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            opacity: 0.7
            font.pixelSize: 12
        }
    }
}
