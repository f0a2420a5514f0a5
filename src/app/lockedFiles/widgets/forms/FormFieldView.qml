import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo

// One field of a FormModel, drawn by its kind: "text", "digits", "email",
// "password", "multiline", "dropdown", "checkbox", "switch" or "radio". The input carries
// the field's name as its objectName. Edits go straight into the form; the
// field's error text shows below it. When the form finds this field the first
// invalid one, the field scrolls into view (and takes the focus when asked).
ColumnLayout {
    id: field

    required property FormModel form
    required property string name

    objectName: field.name + "Field"
    spacing: 2

    readonly property int revision: field.form ? field.form.revision : 0
    readonly property string kind: field.revision >= 0 && field.form ? field.form.kind(field.name) : "text"
    readonly property var value: field.revision >= 0 && field.form ? field.form.value(field.name) : undefined
    readonly property string error: field.revision >= 0 && field.form ? field.form.error(field.name) : ""
    readonly property string label: field.revision >= 0 && field.form ? field.form.label(field.name) : ""
    readonly property string hint: field.revision >= 0 && field.form ? field.form.hint(field.name) : ""
    readonly property bool editable: field.revision >= 0 && field.form !== null && field.form.isEnabled(field.name)
    readonly property var options: field.revision >= 0 && field.form ? field.form.options(field.name) : []
    // A cell drawn by its own QML item (FormModel::Field::component).
    readonly property string component: field.revision >= 0 && field.form ? field.form.component(field.name) : ""
    readonly property bool custom: field.component.length > 0
    readonly property bool labelInside: field.custom || field.kind === "checkbox" || field.kind === "switch"
    // Text kinds: "digits" takes digits only, "email" asks for an e-mail
    // keyboard. A password's text is hidden while `passwordHidden`; with
    // `revealable` an eye at its end asks to toggle that (revealToggled).
    property bool passwordHidden: true
    property bool revealable: false
    // Enter in a text line: "next" moves the focus on; it always emits submitted.
    property string enterAction: ""
    property string leadingIcon: ""

    signal revealToggled()
    signal submitted()

    function write(v) {
        if (field.form)
            field.form.setValue(field.name, v)
    }

    // The nearest ancestor that scrolls (has a content position), or null.
    function scrollerAround(item) {
        let p = item
        while (p && (p.contentY === undefined || p.contentItem === undefined))
            p = p.parent
        return p
    }

    // Scrolls the nearest flickable ancestor so that the field shows.
    function reveal() {
        const p = field.scrollerAround(field.parent)
        if (!p)
            return
        const top = field.mapToItem(p.contentItem, 0, 0).y
        if (top < p.contentY || top + field.height > p.contentY + p.height)
            p.contentY = Math.max(0, Math.min(top - 8, p.contentHeight - p.height))
    }

    Connections {
        target: field.form
        function onInvalidField(name: string, moveFocus: bool) {
            if (name !== field.name)
                return
            field.reveal()
            const target = input.item as Item
            if (moveFocus && target)
                target.forceActiveFocus()
        }
    }

    Label {
        Layout.fillWidth: true
        visible: !field.labelInside && field.label.length > 0
        text: field.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        elide: Text.ElideRight
    }

    Loader {
        id: customCell
        objectName: field.name + "Custom"
        Layout.fillWidth: true
        active: field.custom
        visible: field.custom
        Component.onCompleted: field.loadCustom()
    }

    function loadCustom() {
        if (!field.custom)
            return
        customCell.setSource(field.component, {
            form: field.form,
            name: field.name,
            context: field.form ? field.form.context(field.name) : null
        })
    }

    Loader {
        id: input
        Layout.fillWidth: true
        active: !field.custom
        visible: !field.custom
        sourceComponent: field.kind === "multiline" ? multiLine
                       : field.kind === "dropdown" ? dropDown
                       : field.kind === "checkbox" ? checkBox
                       : field.kind === "switch" ? switchKind
                       : field.kind === "radio" ? radioGroup
                       : textLine
    }

    Label {
        objectName: field.name + "Error"
        Layout.fillWidth: true
        visible: field.error.length > 0
        text: field.error
        textFormat: Text.PlainText
        color: Material.color(Material.Red)
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }

    // The inputs read the field by its id. Loader cannot make bound components
    // in Qt 6.4 ("Cannot instantiate bound component outside its creation
    // context"), so this file is not bound and qmllint is told so here.
    // qmllint disable unqualified
    Component {
        id: textLine
        TextField {
            id: line
            objectName: field.name
            text: field.value === undefined || field.value === null ? "" : String(field.value)
            placeholderText: field.hint
            enabled: field.editable
            echoMode: field.kind === "password" && field.passwordHidden ? TextInput.Password : TextInput.Normal
            inputMethodHints: field.kind === "digits" ? Qt.ImhDigitsOnly
                            : field.kind === "email" ? Qt.ImhEmailCharactersOnly
                            : field.kind === "password" ? Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                            : Qt.ImhNone
            validator: field.kind === "digits" ? digitsOnly : null
            leftPadding: field.leadingIcon.length > 0 ? 36 : 12
            rightPadding: field.revealable ? 40 : 12
            onTextEdited: field.write(text)
            onAccepted: {
                if (field.enterAction === "next") {
                    const next = line.nextItemInFocusChain(true)
                    if (next)
                        next.forceActiveFocus()
                }
                field.submitted()
            }

            RegularExpressionValidator {
                id: digitsOnly
                regularExpression: /[0-9]*/
            }
            Label {
                visible: field.leadingIcon.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                text: field.leadingIcon
                font.pixelSize: 18
            }
            ToolButton {
                objectName: field.name + "Reveal"
                visible: field.revealable
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: 36
                height: 36
                // Open eye while the text is hidden, crossed eye while it shows.
                icon.source: field.passwordHidden ? "qrc:/assets/icons/eye.svg" : "qrc:/assets/icons/eye-off.svg"
                icon.width: 22
                icon.height: 22
                focusPolicy: Qt.NoFocus
                onClicked: field.revealToggled()
            }
        }
    }
    Component {
        id: multiLine
        TextArea {
            objectName: field.name
            text: field.value === undefined || field.value === null ? "" : String(field.value)
            placeholderText: field.hint
            enabled: field.editable
            wrapMode: TextEdit.Wrap
            onTextChanged: if (activeFocus) field.write(text)
        }
    }
    Component {
        id: dropDown
        ComboBox {
            id: combo
            objectName: field.name
            model: field.options
            textRole: "label"
            valueRole: "value"
            enabled: field.editable
            // Follows the value, also once the options have arrived.
            currentIndex: combo.count > 0 ? combo.indexOfValue(field.value) : -1
            displayText: combo.currentIndex < 0 ? field.hint : combo.currentText
            onActivated: field.write(combo.currentValue)
        }
    }
    Component {
        id: checkBox
        CheckBox {
            objectName: field.name
            text: field.label
            enabled: field.editable
            checked: field.value === true
            onToggled: field.write(checked)
        }
    }
    Component {
        id: switchKind
        Switch {
            objectName: field.name
            text: field.label
            enabled: field.editable
            checked: field.value === true
            onToggled: field.write(checked)
        }
    }
    Component {
        id: radioGroup
        Flow {
            objectName: field.name
            spacing: 8
            Repeater {
                model: field.options
                delegate: RadioButton {
                    required property int index
                    required property var modelData
                    objectName: field.name + "_" + index
                    text: modelData.label
                    enabled: field.editable
                    checked: modelData.value === field.value
                    onClicked: field.write(modelData.value)
                }
            }
        }
    }
    // qmllint enable unqualified
}
