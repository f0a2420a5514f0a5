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
        id: tick
        objectName: cell.field.name
        Layout.fillWidth: true
        text: cell.field.label
        enabled: cell.field.editable
        checked: cell.field.value === true
        onToggled: cell.field.write(checked)
        // A long label wraps in a narrow cell instead of being cut off.
        contentItem: Label {
            leftPadding: tick.indicator && !tick.mirrored ? tick.indicator.width + tick.spacing : 0
            rightPadding: tick.indicator && tick.mirrored ? tick.indicator.width + tick.spacing : 0
            text: ShownText.cut(tick.text, ShownText.blockLimit)
            textFormat: Text.PlainText
            font: tick.font
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            color: tick.enabled ? tick.Material.foreground : tick.Material.hintTextColor
        }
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
