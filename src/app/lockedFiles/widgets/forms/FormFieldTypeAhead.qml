import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "typeahead": a line whose
// suggestions come from the form.
TextField {
    id: ahead

    required property FormFieldView field

    objectName: ahead.field.name
    text: ahead.field.value === undefined || ahead.field.value === null ? "" : String(ahead.field.value)
    placeholderText: ahead.field.hint
    enabled: ahead.field.editable
    onTextEdited: {
        ahead.field.write(ahead.text)
        ahead.field.form.askSuggestions(ahead.field.name, ahead.text)
    }
    Keys.onPressed: event => list.keyPressed(event)
    SuggestionPopup {
        id: list
        objectName: ahead.field.name + "Suggestions"
        textLine: ahead
        rowName: ahead.field.name + "Suggestion"
        suggestions: ahead.field.extraOf("suggestions") || []
        onPicked: text => ahead.field.write(text)
    }
}
