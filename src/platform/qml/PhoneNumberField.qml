import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform

// An international phone-number field: a country selector and the national
// number, over a PhoneInput that the screen's controller owns. Its messages
// show once the user has edited it: `requiredMessage` when it is blank,
// `invalidMessage` when it is not a mobile number of the chosen country.
ColumnLayout {
    id: field

    required property PhoneInput input
    // objectName of the number input (the field's key).
    property string fieldKey: "phoneField"
    property string requiredMessage: "This field is required"
    property string invalidMessage: "Invalid mobile phone number"
    property string label: "Master Contact"
    property string leadingIcon: ""
    property string trailingIcon: ""
    property color trailingColor: "#25D366"
    property bool editable: true
    property bool edited: false

    signal submitted()

    readonly property string errorText: !field.edited || !field.input ? ""
        : field.input.number.trim().length === 0 ? field.requiredMessage
        : !field.input.isValidMobile ? field.invalidMessage : ""

    spacing: 2

    Label {
        Layout.fillWidth: true
        visible: field.label.length > 0
        text: field.label
        font.pixelSize: 13
        elide: Text.ElideRight
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        ComboBox {
            id: country
            objectName: field.fieldKey + "-country"
            Layout.preferredWidth: 120
            enabled: field.editable
            model: field.input ? field.input.regionList : []
            textRole: "label"
            valueRole: "iso"
            currentIndex: field.input ? country.indexOfValue(field.input.isoCode) : -1
            displayText: field.input ? field.input.isoCode + " +" + field.input.callingCode : ""
            onActivated: if (field.input) field.input.isoCode = country.currentValue
        }

        TextField {
            id: number
            objectName: field.fieldKey
            Layout.fillWidth: true
            enabled: field.editable
            placeholderText: field.input ? field.input.example : ""
            text: field.input ? field.input.number : ""
            inputMethodHints: Qt.ImhDialableCharactersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            leftPadding: field.leadingIcon.length > 0 ? 36 : 12
            rightPadding: field.trailingIcon.length > 0 ? 36 : 12
            onTextEdited: {
                field.edited = true
                if (field.input)
                    field.input.number = number.text
            }
            onAccepted: field.submitted()

            Label {
                visible: field.leadingIcon.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: field.leadingIcon
                font.pixelSize: 18
            }
            Label {
                visible: field.trailingIcon.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: field.trailingIcon
                color: field.trailingColor
                font.pixelSize: 18
            }
        }
    }

    Label {
        objectName: field.fieldKey + "-error"
        Layout.fillWidth: true
        visible: field.errorText.length > 0
        text: field.errorText
        color: Material.color(Material.Red)
        font.pixelSize: 12
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
