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

    property FormModel form
    property string name
    property var context
    readonly property bool shown: cell.context !== null && cell.context !== undefined && cell.context.showPasswordField
    readonly property int revision: cell.form ? cell.form.revision : 0
    readonly property string error: cell.revision >= 0 && cell.form ? cell.form.error(cell.name) : ""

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
    Label {
        objectName: cell.name + "Error"
        Layout.fillWidth: true
        visible: cell.shown && cell.error.length > 0
        text: cell.error
        color: Material.color(Material.Red)
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
    Item {
        visible: !cell.shown
        implicitHeight: 56
    }
}
