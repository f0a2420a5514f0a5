pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "switch". A switch with a hint shows a
// WhatsApp icon before it that previews the hint, titled by its one
// option's label; the preview is made on the first look.
RowLayout {
    id: cell

    required property FormFieldView field

    spacing: 0
    IconButton {
        objectName: cell.field.name + "Preview"
        visible: cell.field.hint.length > 0
        iconName: "whatsapp"
        iconSize: 25
        iconColor: "#25D366"
        toolTip: "Preview"
        onClicked: (preview.make() as PresetPreviewDialog).open()
    }
    Switch {
        objectName: cell.field.name
        Layout.fillWidth: true
        text: cell.field.label
        enabled: cell.field.editable
        checked: cell.field.value === true
        onToggled: cell.field.write(checked)
    }
    LazyPopup {
        id: preview
        PresetPreviewDialog {
            title: cell.field.options.length > 0 ? cell.field.options[0].label : cell.field.label
            text: cell.field.hint
        }
    }
}
