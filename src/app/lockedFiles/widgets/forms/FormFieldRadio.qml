pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "radio": one button per option.
Flow {
    id: cell

    required property FormFieldView field

    objectName: cell.field.name
    spacing: 8
    Repeater {
        model: cell.field.options
        delegate: RadioButton {
            required property int index
            required property var modelData
            objectName: cell.field.name + "_" + index
            text: modelData.label
            enabled: cell.field.editable
            checked: modelData.value === cell.field.value
            onClicked: cell.field.write(modelData.value)
        }
    }
}
