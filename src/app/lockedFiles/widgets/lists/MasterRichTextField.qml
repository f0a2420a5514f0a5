import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The toolbar and the editor of a formatted body, over the shared editor
// document, in a bordered box. The context holds the document and the
// workspace's look of the box: "accent" (a border in the primary colour),
// "radius", "padding" and "minHeight".
ColumnLayout {
    id: cell
    objectName: "masterRichText"

    property FormModel form
    property string name
    property var context
    readonly property var roles: Theme.colors
    readonly property var look: cell.context ? cell.context : ({})
    readonly property bool accent: cell.look.accent === true
    readonly property int padding: cell.look.padding !== undefined ? cell.look.padding : 10

    spacing: 6

    RichTextToolbar {
        Layout.fillWidth: true
        bridge: editor.bridge
        wanted: editor.area.activeFocus
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: cell.look.minHeight !== undefined ? Math.max(cell.look.minHeight, 320) : 320
        Layout.minimumHeight: cell.look.minHeight !== undefined ? cell.look.minHeight : 0
        radius: cell.look.radius !== undefined ? cell.look.radius : 6
        color: "transparent"
        border.width: 1
        border.color: cell.accent ? (cell.roles.primary || Material.primary) : (cell.roles.outline || "#9e9e9e")
        RichTextEditor {
            id: editor
            objectName: "masterRichTextEditor"
            anchors.fill: parent
            anchors.margins: cell.padding
            document: cell.look.document ? cell.look.document : null
            editing: true
            placeholderText: cell.form ? cell.form.hint(cell.name) : "Description"
        }
    }
}
