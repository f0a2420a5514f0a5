pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The searchable choice of a cabin medicine: a box showing the chosen one;
// a press opens a searchable list (a dialog on wide windows, a sheet from
// the bottom otherwise; Up/Down and Enter choose from the keyboard).
// Choosing writes the medicine's id into the form, which runs the field's
// change handler.
ColumnLayout {
    id: cell
    objectName: "materiaMedicineField"

    property FormModel form
    property string name
    property var context
    // Re-read only when this field changes.
    readonly property FormField entry: cell.form ? cell.form.field(cell.name) : null
    readonly property string value: cell.entry ? String(cell.entry.value || "") : ""
    readonly property var options: cell.context ? cell.context.options : []
    readonly property bool asDialog: cell.context ? cell.context.dialog === true : true
    readonly property var chosen: {
        for (let i = 0; i < cell.options.length; ++i) {
            if (cell.options[i].id === cell.value)
                return cell.options[i]
        }
        return null
    }
    property string typed: ""
    readonly property var shownOptions: {
        const t = cell.typed.toLowerCase()
        const out = []
        for (let i = 0; i < cell.options.length; ++i) {
            if (t.length === 0 || String(cell.options[i].searchKey).indexOf(t) >= 0)
                out.push(cell.options[i])
        }
        return out
    }

    spacing: 2

    function choose(option) {
        popup.close()
        cell.form.setValue(cell.name, option.id)
    }

    Label {
        text: ShownText.cut(cell.form ? cell.form.label(cell.name) : "")
        font.pixelSize: 13
    }
    Button {
        objectName: cell.name
        Layout.fillWidth: true
        font.capitalization: Font.MixedCase
        contentItem: RowLayout {
            SearchDropBuilder {
                Layout.fillWidth: true
                selected: cell.chosen
                visible: cell.chosen !== null
            }
            Label {
                Layout.fillWidth: true
                visible: cell.chosen === null
                text: ShownText.cut(cell.form ? cell.form.hint(cell.name) : "")
                opacity: 0.6
            }
            Label { text: "\u25BE" }
        }
        onClicked: {
            cell.typed = ""
            popup.open()
        }
    }

    Popup {
        id: popup
        objectName: cell.name + "Popup"
        parent: Overlay.overlay
        modal: true
        width: cell.asDialog ? Math.min(560, parent.width - 40) : parent.width
        height: cell.asDialog ? Math.min(520, parent.height - 80) : parent.height * 0.7
        x: (parent.width - width) / 2
        y: cell.asDialog ? (parent.height - height) / 2 : parent.height - height
        padding: 12
        onAboutToShow: search.forceActiveFocus() // keys typed while it grows land in the search

        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            Label {
                text: ShownText.cut(cell.form ? cell.form.label(cell.name) : "")
                font.bold: true
                font.pixelSize: 16
            }
            TextField {
                id: search
                objectName: cell.name + "Search"
                Layout.fillWidth: true
                placeholderText: "Search..."
                onTextEdited: cell.typed = text
                Keys.onPressed: event => options.keyPressed(event)
            }
            SuggestionList {
                id: options
                objectName: cell.name + "Options"
                Layout.fillWidth: true
                Layout.fillHeight: true
                highlightFirst: true
                model: cell.shownOptions
                onPicked: index => cell.choose(cell.shownOptions[index])
                onDismissed: popup.close()
                delegate: SearchPopBuilder {
                    required property var modelData
                    required property int index
                    objectName: "medicineOption_" + index
                    width: ListView.view ? ListView.view.width : 0
                    option: modelData
                    isSelected: modelData.id === cell.value
                    highlighted: isSelected || ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    onClicked: cell.choose(modelData)
                }
            }
        }
    }
}
