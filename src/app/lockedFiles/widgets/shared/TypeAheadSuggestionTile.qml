import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// A suggestion row of the type-ahead fields: a list row titled with the
// suggestion's text, highlighted while the keyboard is on it.
ItemDelegate {
    id: tile
    objectName: "typeAheadSuggestionTile"
    required property string suggestion
    width: ListView.view ? ListView.view.width : implicitWidth
    text: tile.suggestion
    highlighted: tile.ListView.isCurrentItem
    focusPolicy: Qt.NoFocus
}
