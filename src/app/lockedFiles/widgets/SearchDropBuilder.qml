import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The selection box of a searchable drop-down: the selected option's label as
// plain text, nothing when no option is selected.
Label {
    property var selected: null

    text: ShownText.cut(selected ? selected.label : "")
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
}
