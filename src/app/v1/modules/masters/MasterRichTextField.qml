import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The toolbar and the editor of a formatted body, over the shared editor
// document (the context), in a bordered box.
ColumnLayout {
    id: cell
    objectName: "masterRichText"

    property FormModel form
    property string name
    property var context
    readonly property var roles: Theme.colors

    spacing: 6

    RichTextToolbar {
        Layout.fillWidth: true
        bridge: editor.bridge
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 320
        radius: 6
        color: "transparent"
        border.width: 1
        border.color: cell.roles.outline || "#9e9e9e"
        RichTextEditor {
            id: editor
            anchors.fill: parent
            anchors.margins: 10
            document: cell.context
            editing: true
            placeholderText: cell.form ? cell.form.hint(cell.name) : "Description"
        }
    }
}
