import QtQuick
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "phone".
PhoneNumberField {
    id: phone

    required property FormFieldView field

    input: phone.field.extraOf("input")
    fieldKey: phone.field.name
    label: ""
    hint: phone.field.hint
    requiredMessage: ""
    invalidMessage: ""
    editable: phone.field.editable
    onSubmitted: phone.field.submitted()
}
