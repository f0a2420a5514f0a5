import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "checkbox": the box with the field's
// label, and the field's subtitle under it.
ColumnLayout {
    id: cell

    required property FormFieldView field

    spacing: 0
    CheckBox {
        objectName: cell.field.name
        Layout.fillWidth: true
        text: cell.field.label
        enabled: cell.field.editable
        checked: cell.field.value === true
        onToggled: cell.field.write(checked)
    }
    Label {
        objectName: cell.field.name + "Subtitle"
        visible: cell.field.subtitle.length > 0
        leftPadding: 40
        text: cell.field.subtitle
        font.pixelSize: 12
        color: Material.color(Material.Red)
    }
}
