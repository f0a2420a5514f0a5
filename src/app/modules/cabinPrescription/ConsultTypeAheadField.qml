pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// A labelled type-ahead line of the consultation: the typed text goes out
// through `edited`, suggestions of `kind` come from 3 typed characters on,
// and choosing one (click, or Up/Down and Enter) puts its text into the line.
// An icon button given as the field's child sits at the line's end, filling
// a 34 px square (the line leaves room for it while it is shown):
//
//   ConsultTypeAheadField { kind: "RUBRICS"; IconButton { anchors.fill: parent; iconName: "add" } }
Column {
    id: field

    property string name
    property string label
    property string hint: "-"
    property string kind
    property string text
    property bool editable: true
    default property alias trailing: end.data

    signal edited(string text)

    // Replaces the typed text (the field emptied after an add).
    function setText(value: string) {
        line.text = value
        source.clear()
    }

    spacing: 2

    ConsultTypeAhead {
        id: source
        kind: field.kind
    }

    Label {
        width: field.width
        text: ShownText.cut(field.label)
        textFormat: Text.PlainText
        font.pixelSize: 13
        elide: Text.ElideRight
    }

    TextField {
        id: line
        objectName: field.name
        width: field.width
        text: field.text
        placeholderText: field.hint
        enabled: field.editable
        inputMethodHints: Qt.ImhNoPredictiveText
        rightPadding: end.visibleChildren.length > 0 ? 36 : 0
        onTextEdited: {
            field.edited(line.text)
            source.ask(line.text)
        }
        onAccepted: {
            const next = line.nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus()
        }
        Keys.onPressed: event => list.keyPressed(event)

        Item {
            id: end
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
        }

        SuggestionPopup {
            id: list
            objectName: field.name + "Suggestions"
            textLine: line
            minimumWidth: 220
            suggestions: source.suggestions
            onPicked: text => {
                line.text = text
                field.edited(text)
                source.clear()
            }
            delegate: TypeAheadSuggestionTile {
                required property int index
                required property string modelData
                objectName: "suggestion" + index
                suggestion: modelData
                onClicked: list.pick(index)
            }
        }
    }
}
