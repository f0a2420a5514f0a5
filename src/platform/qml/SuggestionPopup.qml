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
//
// The pop-up and its list are made the first time there is something to
// show: a screen with many type-ahead lines opens without them.
LazyPopup {
    id: hints

    required property Item textLine
    property var suggestions: []
    property string rowName: "suggestion"
    property real minimumWidth: 0
    property Component delegate: null
    readonly property bool opened: hints.popup !== null && hints.popup.opened

    signal picked(string text)

    // The list of the pop-up once made.
    property SuggestionList list: null
    // Set from the moment the pop-up starts to close: while it fades out,
    // Enter is the line's own again (a second Enter adds what was picked),
    // not a second pick.
    property bool closing: false

    function keyPressed(event: KeyEvent) {
        if (hints.list !== null && !hints.closing)
            hints.list.keyPressed(event)
    }
    function pick(index: int) {
        const text = String(hints.suggestions[index])
        hints.close()
        hints.picked(text)
    }
    function refresh() {
        if (hints.textLine.activeFocus && hints.suggestions.length > 0)
            hints.open()
        else
            hints.close()
    }

    onSuggestionsChanged: hints.refresh()

    Popup {
        id: popup
        objectName: hints.objectName
        // Placed under the line, and a press on the line keeps it open.
        parent: hints.textLine
        // The keyboard stays with the line.
        focus: false
        y: hints.textLine.height
        width: Math.max(hints.textLine.width, hints.minimumWidth)
        padding: 0
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutsideParent
        onAboutToShow: hints.closing = false
        onAboutToHide: hints.closing = true

        Connections {
            target: hints.textLine
            function onActiveFocusChanged() {
                if (!hints.textLine.activeFocus)
                    popup.close()
            }
        }

        SuggestionList {
            id: list
            anchors.fill: parent
            implicitHeight: Math.min(list.contentHeight, 240)
            model: hints.suggestions
            onPicked: index => hints.pick(index)
            onDismissed: popup.close()
            delegate: hints.delegate !== null ? hints.delegate : plainRow
            Component.onCompleted: hints.list = list

            Component {
                id: plainRow
                ItemDelegate {
                    required property int index
                    required property var modelData
                    objectName: hints.rowName + index
                    width: ListView.view ? ListView.view.width : implicitWidth
                    text: String(modelData)
                    highlighted: ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    onClicked: hints.pick(index)
                }
            }
        }
    }
}
