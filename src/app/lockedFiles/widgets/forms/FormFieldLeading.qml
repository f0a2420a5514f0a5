import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The choice in front of a FormFieldView's line (the form's extra
// "leadingOptions", the chosen one in "leadingValue").
ComboBox {
    id: leading

    required property FormFieldView field

    objectName: leading.field.name + "Leading"
    model: leading.field.leadingOptions
    textRole: "label"
    valueRole: "value"
    enabled: leading.field.editable
    currentIndex: leading.count > 0 ? leading.indexOfValue(leading.field.extraOf("leadingValue")) : -1
    onActivated: {
        leading.field.form.setExtra(leading.field.name, "leadingValue", leading.currentValue)
        leading.field.form.trigger(leading.field.name, "leading")
    }
    // Tab reaches this choice before its line: text typed here goes on
    // into the line instead of picking a choice by its first letter
    // (arrows and Space still choose).
    Keys.onPressed: event => {
        const line = leading.field.inputItem as TextField
        const code = event.text.length > 0 ? event.text.charCodeAt(0) : 0
        const printable = code > 32 && code !== 127 && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
        if (!line || !printable)
            return
        event.accepted = true
        line.forceActiveFocus(Qt.TabFocusReason)
        line.insert(line.cursorPosition, event.text)
        leading.field.write(line.text)
    }
}
