pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A time of day as a form cell (FormModel::Field::component): the value is
// the text "HH:mm" (24-hour). A press opens hour and minute wheels.
ColumnLayout {
    id: cell
    // The form cell around shows no second error line.
    readonly property bool showsError: true

    property FormModel form
    property string name
    property var context

    // Re-read only when this field changes.
    readonly property FormField entry: cell.form ? cell.form.field(cell.name) : null
    readonly property string value: cell.entry ? String(cell.entry.value || "") : ""
    readonly property string error: cell.entry ? cell.entry.error : ""
    readonly property string label: cell.entry ? cell.entry.label : ""

    function two(n: int): string {
        return n < 10 ? "0" + n : String(n)
    }

    spacing: 2

    Label {
        Layout.fillWidth: true
        text: cell.label
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    Button {
        id: button
        objectName: cell.name
        Layout.fillWidth: true
        flat: false
        text: cell.value.length > 0 ? cell.value : "--:--"
        font.pixelSize: 15
        onClicked: {
            const parts = cell.value.split(":")
            hours.currentIndex = parts.length === 2 ? Math.max(0, Math.min(23, parseInt(parts[0], 10) || 0)) : 9
            minutes.currentIndex = parts.length === 2 ? Math.max(0, Math.min(59, parseInt(parts[1], 10) || 0)) : 0
            picker.open()
        }
    }
    FieldErrorLine {
        Layout.fillWidth: true
        name: cell.name + "Error"
        text: cell.error
    }

    Popup {
        id: picker
        objectName: cell.name + "Picker"
        readonly property Item defaultButton: pickerOk
        modal: true
        y: button.y + button.height
        padding: 12
        ColumnLayout {
            RowLayout {
                Tumbler {
                    id: hours
                    model: 24
                    visibleItemCount: 5
                    delegate: Label {
                        required property int modelData
                        text: cell.two(modelData)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 18
                    }
                }
                Label { text: ":"; font.pixelSize: 20 }
                Tumbler {
                    id: minutes
                    model: 60
                    visibleItemCount: 5
                    delegate: Label {
                        required property int modelData
                        text: cell.two(modelData)
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        font.pixelSize: 18
                    }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button { text: "Cancel"; flat: true; onClicked: picker.close() }
                Button {
                    id: pickerOk
                    objectName: cell.name + "PickerOk"
                    text: "OK"
                    highlighted: true
                    onClicked: {
                        cell.form.edit(cell.name, cell.two(hours.currentIndex) + ":" + cell.two(minutes.currentIndex))
                        picker.close()
                    }
                }
            }
        }
    }
}
