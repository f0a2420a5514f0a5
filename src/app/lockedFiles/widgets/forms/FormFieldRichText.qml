import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "richtext": the app-wide note document
// with its toolbar, framed in the primary colour; the save reads the
// document, not the form's value.
ColumnLayout {
    id: richColumn

    required property FormFieldView field

    objectName: richColumn.field.name
    spacing: 6
    // untyped: the linter of Qt 6.4 has no type for a text document
    readonly property var appState: AppStates.v2
    readonly property var roles: Theme.colors
    RichTextToolbar {
        Layout.fillWidth: true
        bridge: editor.bridge
        wanted: editor.area.activeFocus
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.preferredHeight: 260
        radius: 10
        color: "transparent"
        border.width: 1
        border.color: richColumn.roles.primary || Material.primary
        RichTextEditor {
            id: editor
            anchors.fill: parent
            anchors.margins: 15
            editing: true
            placeholderText: richColumn.field.hint
            // Given once the text area is complete: a text area
            // finishing its set-up would empty a document given before.
            Component.onCompleted: editor.document = richColumn.appState.noteEditorController
        }
    }
}
