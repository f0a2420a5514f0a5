import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform

// The sheet that sets a birth date from an age: "Update" with a whole number
// emits ageChosen and closes; "Cancel" closes. Its opener removes it once closed.
Dialog {
    id: sheet
    objectName: "manualAgeSheet"

    signal ageChosen(int age)

    parent: Overlay.overlay
    x: (parent ? (parent.width - width) / 2 : 0)
    y: parent ? parent.height - height : 0
    width: parent ? Math.min(parent.width, 480) : 480
    modal: true
    padding: 16
    title: "Manual Age For Date of Birth"

    readonly property bool valid: ageInput.text.length > 0 && !isNaN(parseInt(ageInput.text, 10))
    // The error waits for the user: a press of "Update" or a typed age erased.
    property bool tried: false

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8
        MenuSeparator { Layout.fillWidth: true }
        Label {
            text: "Manual Age"
            font.pixelSize: 13
        }
        TextField {
            id: ageInput
            objectName: "manualAge"
            Layout.fillWidth: true
            placeholderText: "-"
            inputMethodHints: Qt.ImhDigitsOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]{0,3}/ }
            focus: true
            onTextEdited: sheet.tried = true
            onAccepted: updateButton.clicked()
        }
        Label {
            objectName: "manualAgeError"
            visible: sheet.tried && !sheet.valid
            text: "This field cannot be empty."
            color: "#d32f2f"
            font.pixelSize: 12
        }
        RowLayout {
            Layout.alignment: Qt.AlignRight
            Button {
                objectName: "manualAgeCancel"
                text: "Cancel"
                flat: true
                onClicked: sheet.close()
            }
            Button {
                id: updateButton
                objectName: "manualAgeUpdate"
                text: "Update"
                highlighted: true
                onClicked: {
                    sheet.tried = true
                    if (!sheet.valid)
                        return
                    sheet.ageChosen(parseInt(ageInput.text, 10))
                    sheet.close()
                }
            }
        }
    }
}
