import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo.Platform

// A rich-text editor over a document that a controller holds (a
// QTextDocument). While `editing` is false it only shows the text: it takes
// no focus, no selection and no typing. Its `bridge` carries out the commands
// of a RichTextToolbar (Ctrl+B, Ctrl+I and Ctrl+U too) and reads the document
// as Delta.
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
        readOnly: !editor.editing
        selectByMouse: editor.editing
        // The link's address is typed outside the editor: the selection it
        // applies to stays.
        persistentSelection: editor.editing
        activeFocusOnPress: editor.editing
        placeholderText: editor.placeholderText
        background: null
        leftPadding: 0
        rightPadding: 0

        // The common keys for the looks the toolbar toggles.
        Keys.onPressed: (event) => {
            if (!editor.editing || event.modifiers !== Qt.ControlModifier)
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
