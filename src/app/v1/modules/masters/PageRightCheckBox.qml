import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One page right: the check box, the entry's title on a button, and its
// position ("Top Menu", "Side Menu"; "Sub Menu" for a child entry).
RowLayout {
    id: cell

    property FormModel form
    property string name
    property var context
    // Re-read only when this field changes.
    readonly property FormField entry: cell.form ? cell.form.field(cell.name) : null
    readonly property bool checked: cell.entry !== null && cell.entry.value === true
    readonly property string position: cell.context ? cell.context.position : ""
    readonly property var roles: Theme.colors

    spacing: 6

    CheckBox {
        objectName: cell.name
        checked: cell.checked
        onToggled: cell.form.setValue(cell.name, checked)
    }
    // Buttons without an action: the titles hold "&", shown as it is.
    Button {
        focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
        flat: true
        Layout.leftMargin: cell.position === "Sub" ? 24 : 0
        contentItem: Label {
            text: ShownText.cut(cell.form ? cell.form.label(cell.name) : "")
            textFormat: Text.PlainText
            font.bold: cell.position !== "Sub"
            verticalAlignment: Text.AlignVCenter
        }
    }
    Item { Layout.fillWidth: true }
    Button {
        focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
        flat: true
        contentItem: Label {
            text: ShownText.cut(cell.position + " Menu")
            textFormat: Text.PlainText
            color: cell.roles.onSurfaceVariant || cell.Material.secondaryTextColor
            verticalAlignment: Text.AlignVCenter
        }
    }
}
