import QtQuick
import QtQuick.Controls

// The selection box of a searchable drop-down: the selected option's label as
// plain text, nothing when no option is selected.
Label {
    property var selected: null

    text: selected ? selected.label : ""
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
