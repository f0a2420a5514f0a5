import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of a text kind ("text", "digits", "email",
// "password"), made by the field from this file.
// The icon in front and the reveal button are made only for the lines that
// have them; their components read the line by its id (this file is not
// bound: Loader cannot make bound components in Qt 6.4).
TextField {
    id: line

    required property FormFieldView field

    objectName: line.field.name
    text: line.field.value === undefined || line.field.value === null ? "" : String(line.field.value)
    placeholderText: line.field.hint
    enabled: line.field.editable
    echoMode: line.field.kind === "password" && line.field.passwordHidden ? TextInput.Password : TextInput.Normal
    inputMethodHints: line.field.kind === "digits" ? Qt.ImhDigitsOnly
                    : line.field.kind === "email" ? Qt.ImhEmailCharactersOnly
                    : line.field.kind === "password" ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                    : Qt.ImhNone
    validator: line.field.kind === "digits" ? digitsOnly : null
    leftPadding: line.field.leadingIcon.length > 0 ? 34 : 0
    rightPadding: line.field.revealable ? 40 : 0
    onTextEdited: line.field.write(text)
    onAccepted: {
        if (line.field.enterAction === "next") {
            const next = line.nextItemInFocusChain(true)
            if (next)
                next.forceActiveFocus()
        }
        line.field.submitted()
    }

    RegularExpressionValidator {
        id: digitsOnly
        regularExpression: /[0-9]*/
    }

    // qmllint disable unqualified
    Loader {
        active: line.field.leadingIcon.length > 0
        anchors.left: parent.left
        anchors.leftMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
        sourceComponent: Icon {
            name: line.field.leadingIcon
            size: 22
            color: line.activeFocus ? line.Material.accentColor : line.Material.hintTextColor
        }
    }
    Loader {
        active: line.field.revealable
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
        sourceComponent: IconButton {
            objectName: line.field.name + "Reveal"
            width: 40
            height: 40
            // Open eye while the text is hidden, crossed eye while it shows.
            iconName: line.field.passwordHidden ? "visibility" : "visibility_off"
            iconSize: 22
            iconColor: line.Material.hintTextColor
            focusPolicy: Qt.NoFocus
            onClicked: line.field.revealToggled()
        }
    }
    // qmllint enable unqualified
}
