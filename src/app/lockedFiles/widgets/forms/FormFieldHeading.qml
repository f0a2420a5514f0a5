import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A FormFieldView of kind "heading": the field's label as a section title
// with an optional icon and a rule under it.
ColumnLayout {
    id: cell

    required property FormFieldView field

    spacing: 2
    RowLayout {
        Layout.topMargin: 8
        spacing: 10
        Icon {
            visible: name.length > 0
            name: cell.field.extraOf("icon") || ""
            size: 22
            color: Material.accent
        }
        Label {
            objectName: cell.field.name
            Layout.fillWidth: true
            text: cell.field.label
            textFormat: Text.PlainText
            font.pixelSize: 17
            font.bold: true
            color: Material.accent
            elide: Text.ElideRight
        }
    }
    Rectangle {
        Layout.fillWidth: true
        implicitHeight: 1
        color: Material.dividerColor
    }
}
