import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One field of a FormModel, drawn by its kind: "text", "digits", "email",
// "password", "multiline", "dropdown", "checkbox", "switch" or "radio"; and
// three that hold no value of their own: "section" (a card's heading: the
// label, the hint naming its icon), "phone" (the value is the PhoneInput it
// edits) and "image" (the value is the ImageUploadController of an image
// slot, the hint its media folder). A switch with a hint shows a WhatsApp
// icon before it that previews the hint, titled by its one option's label.
// The input carries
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
    readonly property bool labelInside: field.kind === "checkbox" || field.kind === "switch"
                                        || field.kind === "section" || field.kind === "image"
    // Text kinds: "digits" takes digits only, "email" asks for an e-mail
    // keyboard. A password's text is hidden while `passwordHidden`; with
    // `revealable` an eye at its end asks to toggle that (revealToggled).
    property bool passwordHidden: true
    property bool revealable: false
    // Enter in a text line: "next" moves the focus on; it always emits submitted.
    property string enterAction: ""
    // A Material icon name shown at the start of a text line.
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
        id: input
        Layout.fillWidth: true
        sourceComponent: field.kind === "multiline" ? multiLine
                       : field.kind === "dropdown" ? dropDown
                       : field.kind === "checkbox" ? checkBox
                       : field.kind === "switch" ? switchKind
                       : field.kind === "radio" ? radioGroup
                       : field.kind === "section" ? sectionTitle
                       : field.kind === "phone" ? phoneLine
                       : field.kind === "image" ? imageSlot
                       : textLine
    }

    Label {
        objectName: field.name + "Error"
        Layout.fillWidth: true
        // The phone line shows its own messages.
        visible: field.error.length > 0 && field.kind !== "phone"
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
            leftPadding: field.leadingIcon.length > 0 ? 34 : 0
            rightPadding: field.revealable ? 40 : 0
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
            Icon {
                visible: field.leadingIcon.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
                name: field.leadingIcon
                size: 22
                color: line.activeFocus ? line.Material.accentColor : line.Material.hintTextColor
            }
            IconButton {
                objectName: field.name + "Reveal"
                visible: field.revealable
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
                width: 40
                height: 40
                // Open eye while the text is hidden, crossed eye while it shows.
                iconName: field.passwordHidden ? "visibility" : "visibility_off"
                iconSize: 22
                iconColor: line.Material.hintTextColor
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
            // Drawn as an underlined field like the text lines, not as a card.
            flat: true
            leftPadding: 0
            topInset: 0
            bottomInset: 0
            // As tall as a text line, its text on the same baseline.
            implicitHeight: sizer.implicitHeight
            topPadding: sizer.topPadding
            bottomPadding: sizer.bottomPadding
            TextField { id: sizer; visible: false }
            background: Item {
                implicitWidth: 120
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: combo.activeFocus ? 2 : 1
                    color: combo.activeFocus ? combo.Material.accentColor
                         : combo.hovered ? combo.Material.primaryTextColor : combo.Material.hintTextColor
                }
            }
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
        RowLayout {
            spacing: 0
            IconButton {
                objectName: field.name + "Preview"
                visible: field.hint.length > 0
                iconName: "whatsapp"
                iconSize: 25
                iconColor: "#25D366"
                toolTip: "Preview"
                onClicked: {
                    preview.active = true;
                    (preview.item as PresetPreviewDialog).open()
                }
            }
            Switch {
                objectName: field.name
                Layout.fillWidth: true
                text: field.label
                enabled: field.editable
                checked: field.value === true
                onToggled: field.write(checked)
            }
            // Made on the first preview only.
            Loader {
                id: preview
                active: false
                sourceComponent: PresetPreviewDialog {
                    title: field.options.length > 0 ? field.options[0].label : field.label
                    text: field.hint
                }
            }
        }
    }
    Component {
        id: sectionTitle
        ColumnLayout {
            objectName: field.name
            spacing: 6
            RowLayout {
                Layout.topMargin: 10
                spacing: 10
                Icon {
                    visible: field.hint.length > 0
                    name: field.hint
                    size: 24
                    color: field.Material.accentColor
                }
                Label {
                    Layout.fillWidth: true
                    text: field.label
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                    color: field.Material.accentColor
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: field.Material.dividerColor
            }
        }
    }
    Component {
        id: phoneLine
        PhoneNumberField {
            input: field.value as PhoneInput
            fieldKey: field.name
            label: ""
            requiredMessage: "Required phone number"
            invalidMessage: "Invalid mobile phone number"
            editable: field.editable
            // A failed save shows the message before any typing.
            edited: field.error.length > 0
        }
    }
    Component {
        id: imageSlot
        Item {
            objectName: field.name
            readonly property var owner: field.value
            readonly property bool uploading: !!owner && owner.isFileUploading === true
            readonly property bool selected: !!owner && owner.isFileSelected === true
            implicitHeight: shown.implicitHeight
            Loader {
                id: shown
                anchors.horizontalCenter: parent.horizontalCenter
                sourceComponent: parent.uploading ? uploadingArea : parent.selected ? uploadedArea : uploadArea
            }
            Component {
                id: uploadArea
                UploadImageArea { action: function() { SharedActions.uploadProfileImage(field.value) } }
            }
            Component {
                id: uploadingArea
                UploadingImageArea {}
            }
            Component {
                id: uploadedArea
                UploadedImageArea {
                    folder: field.hint
                    fileName: field.value ? field.value.firstImageName : ""
                    removeAction: function() { SharedActions.removeUploadedImage(field.value) }
                }
            }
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
