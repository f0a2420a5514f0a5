import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The password of the staff form: a hidden-text field while the screen shows
// it (a new login, or "Change Password" ticked), otherwise an empty box.
ColumnLayout {
    id: cell
    // The form cell around shows no second error line.
    readonly property bool showsError: true

    property FormModel form
    property string name
    property var context
    readonly property bool shown: cell.context !== null && cell.context !== undefined && cell.context.showPasswordField
    // Re-read only when this field changes.
    readonly property FormField entry: cell.form ? cell.form.field(cell.name) : null
    readonly property string error: cell.entry ? cell.entry.error : ""

    spacing: 2

    Label {
        visible: cell.shown
        text: ShownText.cut(cell.form ? cell.form.label(cell.name) : "")
        font.pixelSize: 13
    }
    TextField {
        objectName: cell.name
        Layout.fillWidth: true
        visible: cell.shown
        echoMode: TextInput.Password
        inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
        placeholderText: cell.form ? cell.form.hint(cell.name) : ""
        onTextEdited: cell.form.setValue(cell.name, text)
    }
    FieldErrorLine {
        Layout.fillWidth: true
        name: cell.name + "Error"
        reserved: cell.shown
        text: cell.shown ? cell.error : ""
    }
    Item {
        visible: !cell.shown
        implicitHeight: 56
    }
}
