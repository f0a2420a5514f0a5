import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A time of day of a form field, 24-hour "HH:mm": typed, or picked on an
// hour and a minute wheel from the clock button. The label sits above, the
// field's error below, like the other form fields.
ColumnLayout {
    id: field

    required property FormModel form
    required property string name

    objectName: field.name + "Field"
    spacing: 2

    // Re-read only when this field changes.
    readonly property FormField entry: field.form ? field.form.field(field.name) : null
    readonly property string value: field.entry ? (field.entry.value || "") : ""
    readonly property string error: field.entry ? field.entry.error : ""
    readonly property string label: field.entry ? field.entry.label : ""

    function pad(n: int): string { return n < 10 ? "0" + n : "" + n }

    Label {
        text: field.label
        font.pixelSize: 13
        color: field.error.length > 0 ? Material.color(Material.Red) : Material.secondaryTextColor
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        TextField {
            id: input
            objectName: field.name
            Layout.fillWidth: true
            placeholderText: "HH:mm"
            text: field.value
            inputMethodHints: Qt.ImhTime
            validator: RegularExpressionValidator { regularExpression: /^([01]?[0-9]|2[0-3])(:[0-5]?[0-9]?)?$/ }
            onTextEdited: {
                const whole = /^([01][0-9]|2[0-3]):[0-5][0-9]$/
                if (whole.test(input.text) || input.text.length === 0)
                    field.form.setValue(field.name, input.text)
            }
            onEditingFinished: {
                // A partly typed time goes back to the value held.
                if (input.text !== field.value)
                    input.text = Qt.binding(function() { return field.value })
            }
        }
        IconButton {
            objectName: field.name + "Pick"
            iconName: "schedule"
            toolTip: "Pick a time"
            onClicked: {
                const parts = field.value.split(":")
                hours.currentIndex = parts.length === 2 ? parseInt(parts[0], 10) : 9
                minutes.currentIndex = parts.length === 2 ? parseInt(parts[1], 10) : 0
                picker.open()
            }
        }
    }
    FieldErrorLine {
        Layout.fillWidth: true
        name: field.name + "Error"
        text: field.error
    }

    Popup {
        id: picker
        objectName: field.name + "Picker"
        readonly property Item defaultButton: pickOk
        modal: true
        parent: Overlay.overlay
        x: parent ? (parent.width - width) / 2 : 0
        y: parent ? (parent.height - height) / 2 : 0
        padding: 16
        ColumnLayout {
            spacing: 12
            Label {
                text: field.label
                font.pixelSize: 18
                font.bold: true
            }
            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 8
                Tumbler {
                    id: hours
                    objectName: field.name + "Hours"
                    model: 24
                    visibleItemCount: 5
                    delegate: Label {
                        required property int index
                        text: index < 10 ? "0" + index : "" + index
                        font.pixelSize: 22
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                    }
                }
                Label { text: ":"; font.pixelSize: 22; font.bold: true }
                Tumbler {
                    id: minutes
                    objectName: field.name + "Minutes"
                    model: 60
                    visibleItemCount: 5
                    delegate: Label {
                        required property int index
                        text: index < 10 ? "0" + index : "" + index
                        font.pixelSize: 22
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        opacity: 1.0 - Math.abs(Tumbler.displacement) / 3
                    }
                }
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button {
                    text: "Cancel"
                    flat: true
                    onClicked: picker.close()
                }
                Button {
                    id: pickOk
                    objectName: field.name + "PickOk"
                    text: "OK"
                    highlighted: true
                    onClicked: {
                        field.form.setValue(field.name, field.pad(hours.currentIndex) + ":" + field.pad(minutes.currentIndex))
                        picker.close()
                    }
                }
            }
        }
    }
}
