pragma ComponentBehavior: Bound
import QtQuick
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "date": a picker line whose date
// picker is made on the first press.
PickerField {
    id: dateLine

    required property FormFieldView field

    objectName: dateLine.field.name
    enabled: dateLine.field.editable
    placeholderText: dateLine.field.hint.length > 0 ? dateLine.field.hint : "Pick a date"
    readonly property date picked: dateLine.field.value ? new Date(String(dateLine.field.value) + "T00:00:00") : new Date(NaN)
    text: isNaN(dateLine.picked.getTime()) ? "" : dateLine.picked.toLocaleDateString(Qt.locale("en_US"), "ddd, dd-MM-yyyy")
    onActivated: {
        const picker = pickerHolder.make() as DatePicker
        picker.selectedDate = isNaN(dateLine.picked.getTime()) ? null : dateLine.picked
        const last = dateLine.field.extraOf("lastDate")
        if (last)
            picker.lastDate = new Date(String(last) + "T00:00:00")
        picker.open()
    }
    LazyPopup {
        id: pickerHolder
        DatePicker {
            onDateChosen: day => dateLine.field.write(Qt.formatDate(day, "yyyy-MM-dd"))
        }
    }
}
