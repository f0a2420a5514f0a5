import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A rich-text editor over a document that a controller holds (a
// QTextDocument). While `editing` is false it only shows the text: it takes
// no focus, no selection and no typing. Its `bridge` carries out the commands
// of a RichTextToolbar (Ctrl+B, Ctrl+I and Ctrl+U too) and reads the document
// as Delta. A stored note too long to edit here is shown cut and read-only,
// under a line saying so; it is saved as it came.
ScrollView {
    id: editor
    objectName: "richTextEditor"

    property QtObject document: null
    property bool editing: false
    property string placeholderText
    readonly property RichTextBridge bridge: bridge
    readonly property alias area: area

    clip: true

    TextArea {
        id: area
        objectName: "richTextArea"
        textFormat: TextEdit.RichText
        wrapMode: TextEdit.Wrap
        readOnly: !editor.editing || bridge.tooLong
        selectByMouse: editor.editing
        // The link's address is typed outside the editor: the selection it
        // applies to stays.
        persistentSelection: editor.editing
        activeFocusOnPress: editor.editing
        placeholderText: editor.placeholderText
        background: null
        leftPadding: 0
        rightPadding: 0
        topPadding: tooLongNotice.active ? tooLongNotice.height + 8 : undefined

        // The middle button pastes the mouse selection, as plain text too.
        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.MiddleButton
            enabled: editor.editing
            onClicked: (mouse) => {
                area.cursorPosition = area.positionAt(mouse.x, mouse.y)
                bridge.paste(true)
            }
        }

        // Made only over a note too long to edit.
        Loader {
            id: tooLongNotice
            active: bridge.tooLong
            width: area.width
            sourceComponent: TooLongNotice { objectName: "richTextTooLong" }
        }

        // The common keys for the looks the toolbar toggles; a paste brings
        // plain text only.
        Keys.onPressed: (event) => {
            if (!editor.editing)
                return
            if (event.matches(StandardKey.Paste)) {
                bridge.paste()
                event.accepted = true
                return
            }
            if (event.modifiers !== Qt.ControlModifier)
                return
            if (event.key === Qt.Key_B)
                bridge.toggleBold()
            else if (event.key === Qt.Key_I)
                bridge.toggleItalic()
            else if (event.key === Qt.Key_U)
                bridge.toggleUnderline()
            else
                return
            event.accepted = true
        }
    }

    RichTextBridge {
        id: bridge
        document: editor.document
        textDocument: area.textDocument
        selectionStart: area.selectionStart
        selectionEnd: area.selectionEnd
        cursorPosition: area.cursorPosition
    }
}
