import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "multiline".
TextArea {
    id: area

    required property FormFieldView field

    objectName: area.field.name
    // {"lines": n} in the field's extra: at least n lines tall.
    readonly property int lines: area.field.extraOf("lines") || 1
    implicitHeight: Math.max(area.contentHeight, area.lines * areaMetrics.height) + area.topPadding + area.bottomPadding
    FontMetrics { id: areaMetrics; font: area.font }
    readonly property string stored: area.field.value === undefined || area.field.value === null ? "" : String(area.field.value)
    // A stored note too long to lay out quickly is shown cut and
    // read-only: the field keeps it as stored.
    readonly property bool tooLong: stored.length > ShownText.noteLimit
    text: tooLong ? ShownText.cut(stored, ShownText.noteLimit) : stored
    readOnly: tooLong
    topPadding: tooLongNotice.active ? tooLongNotice.height + 8 : undefined
    placeholderText: area.field.hint
    enabled: area.field.editable
    wrapMode: TextEdit.Wrap
    onTextChanged: if (activeFocus && !tooLong) area.field.write(text)

    // Made only over a note too long to edit.
    Loader {
        id: tooLongNotice
        active: area.tooLong
        width: area.width
        sourceComponent: TooLongNotice { objectName: "formFieldTooLong" }
    }
}
