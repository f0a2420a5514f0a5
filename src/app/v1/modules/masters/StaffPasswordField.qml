import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo

// The password of the staff form: a hidden-text field while the screen shows
// it (a new login, or "Change Password" ticked), otherwise an empty box.
Item {
    id: cell

    property FormModel form
    property string name
    property var context
    readonly property bool shown: cell.context !== null && cell.context !== undefined && cell.context.showPasswordField

    implicitHeight: shown ? field.implicitHeight : 56
    implicitWidth: field.implicitWidth

    FormFieldView {
        id: field
        anchors.left: parent.left
        anchors.right: parent.right
        visible: cell.shown
        form: cell.shown ? cell.form : null
        name: cell.name
    }
}
