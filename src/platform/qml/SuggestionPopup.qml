pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// The suggestions of a type-ahead line, in a pop-up under it that leaves the
// keyboard with the line (SuggestionList's keys). It shows while the line has
// the focus and there are suggestions; `picked(text)` hands over the chosen
// one, by click or by Enter. Rows are named `rowName` + index; a view with
// its own rows gives `delegate` and calls `pick(index)` from them.
//
//   TextField {
//       id: line
//       Keys.onPressed: event => hints.keyPressed(event)
//       SuggestionPopup { id: hints; textLine: line; suggestions: ...; onPicked: text => ... }
//   }
Popup {
    id: popup

    required property Item textLine
    property var suggestions: []
    property string rowName: "suggestion"
    property real minimumWidth: 0
    property alias delegate: list.delegate

    signal picked(string text)

    // Set from the moment the pop-up starts to close: while it fades out,
    // Enter is the line's own again (a second Enter adds what was picked),
    // not a second pick.
    property bool closing: false
    onAboutToShow: popup.closing = false
    onAboutToHide: popup.closing = true

    function keyPressed(event: KeyEvent) {
        if (!popup.closing)
            list.keyPressed(event)
    }
    function pick(index: int) {
        const text = String(popup.suggestions[index])
        popup.close()
        popup.picked(text)
    }
    function refresh() {
        if (popup.textLine.activeFocus && popup.suggestions.length > 0)
            popup.open()
        else
            popup.close()
    }

    // The keyboard stays with the line.
    focus: false
    y: popup.textLine.height
    width: Math.max(popup.textLine.width, popup.minimumWidth)
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
    onSuggestionsChanged: popup.refresh()

    Connections {
        target: popup.textLine
        function onActiveFocusChanged() {
            if (!popup.textLine.activeFocus)
                popup.close()
        }
    }

    SuggestionList {
        id: list
        anchors.fill: parent
        implicitHeight: Math.min(list.contentHeight, 240)
        model: popup.suggestions
        onPicked: index => popup.pick(index)
        onDismissed: popup.close()
        delegate: ItemDelegate {
            required property int index
            required property var modelData
            objectName: popup.rowName + index
            width: ListView.view ? ListView.view.width : implicitWidth
            text: String(modelData)
            highlighted: ListView.isCurrentItem
            focusPolicy: Qt.NoFocus
            onClicked: popup.pick(index)
        }
    }
}
