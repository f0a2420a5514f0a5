import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One field of a FormModel, drawn by its kind: "text", "digits", "email",
// "password", "multiline", "dropdown", "checkbox", "switch", "radio", "date",
// "phone", "typeahead", "image", "heading" or "richtext" (the app-wide note
// editor; see FormModel for what the richer kinds read from the field's
// extra). A switch with a hint shows a WhatsApp icon before it that previews
// the hint, titled by its one option's label. The input carries
// the field's name as its objectName. Edits go straight into the form; the
// field's error text shows below it, on a line kept for it. When the form
// finds this field the first invalid one, the field scrolls into view (and
// takes the focus when asked).
ColumnLayout {
    id: field

    required property FormModel form
    required property string name

    objectName: field.name + "Field"
    spacing: 2

    // The field's own view of the form: these re-read only when this field
    // changes, not on every change of the form.
    readonly property FormField entry: field.form ? field.form.field(field.name) : null
    // The input is made once the form has the field, so that it is made
    // once, of the field's kind.
    readonly property bool present: field.entry !== null && field.entry.present
    readonly property string kind: field.entry ? field.entry.kind : "text"
    readonly property var value: field.entry ? field.entry.value : undefined
    readonly property string error: field.entry ? field.entry.error : ""
    readonly property string label: field.entry ? field.entry.label : ""
    readonly property string hint: field.entry ? field.entry.hint : ""
    readonly property bool editable: field.entry !== null && field.entry.editable
    readonly property var options: field.entry ? field.entry.options : []
    // A cell drawn by its own QML item (FormModel::Field::component).
    readonly property string component: field.entry ? field.entry.component : ""
    readonly property bool custom: field.component.length > 0
    readonly property bool labelInside: field.custom || field.kind === "checkbox" || field.kind === "switch" || field.kind === "heading"
    function extraOf(key: string): var {
        return field.entry && field.entry.revision >= 0 ? field.entry.extra(key) : undefined
    }
    readonly property string actionIcon: field.extraOf("actionIcon") || ""
    readonly property string actionTip: field.extraOf("actionTip") || ""
    readonly property string actionColor: field.extraOf("actionColor") || ""
    readonly property var leadingOptions: field.extraOf("leadingOptions") || []
    readonly property string subtitle: field.extraOf("subtitle") || ""
    // Text kinds: "digits" takes digits only, "email" asks for an e-mail
    // keyboard. A password's text is hidden while `passwordHidden`; with
    // `revealable` an eye at its end asks to toggle that (revealToggled).
    property bool passwordHidden: true
    property bool revealable: false
    // Enter in a text line: "next" moves the focus on; it always emits submitted.
    property string enterAction: ""
    // A Material icon name shown at the start of a text line (the form's
    // extra "leadingIcon" unless the view sets one).
    property string leadingIcon: field.extraOf("leadingIcon") || ""

    signal revealToggled()
    signal submitted()

    function write(v) {
        if (field.form)
            field.form.edit(field.name, v)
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
        // A long label (a birth date with the age) takes a second line in a narrow cell.
        wrapMode: Text.Wrap
        maximumLineCount: 2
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
            context: field.entry ? field.entry.context() : null
        })
    }

    RowLayout {
        Layout.fillWidth: true
        visible: !field.custom
        spacing: 4

        // The choice in front of the line, made only for the fields that have
        // one (this file is not bound: see the inputs below).
        // qmllint disable unqualified
        Loader {
            id: leadingHolder
            active: field.leadingOptions.length > 0
            visible: leadingHolder.active
            Layout.preferredWidth: 86
            sourceComponent: ComboBox {
                id: leading
                objectName: field.name + "Leading"
                model: field.leadingOptions
                textRole: "label"
                valueRole: "value"
                enabled: field.editable
                currentIndex: leading.count > 0 ? leading.indexOfValue(field.extraOf("leadingValue")) : -1
                onActivated: {
                    field.form.setExtra(field.name, "leadingValue", leading.currentValue)
                    field.form.trigger(field.name, "leading")
                }
                // Tab reaches this choice before its line: text typed here goes on
                // into the line instead of picking a choice by its first letter
                // (arrows and Space still choose).
                Keys.onPressed: event => {
                    const line = input.item as TextField
                    const code = event.text.length > 0 ? event.text.charCodeAt(0) : 0
                    const printable = code > 32 && code !== 127 && !(event.modifiers & (Qt.ControlModifier | Qt.AltModifier))
                    if (!line || !printable)
                        return
                    event.accepted = true
                    line.forceActiveFocus(Qt.TabFocusReason)
                    line.insert(line.cursorPosition, event.text)
                    field.write(line.text)
                }
            }
        }
        // qmllint enable unqualified

        Loader {
            id: input
            Layout.fillWidth: true
            active: field.present && !field.custom
            sourceComponent: field.kind === "multiline" ? multiLine
                           : field.kind === "dropdown" ? dropDown
                           : field.kind === "checkbox" ? checkBox
                           : field.kind === "switch" ? switchKind
                           : field.kind === "radio" ? radioGroup
                           : field.kind === "date" ? dateKind
                           : field.kind === "phone" ? phoneKind
                           : field.kind === "typeahead" ? typeAhead
                           : field.kind === "image" ? imageKind
                           : field.kind === "heading" ? headingKind
                           : field.kind === "richtext" ? richText
                           : textLine
        }

        // The action at the line's end, made only for the fields that have one.
        // qmllint disable unqualified
        Loader {
            active: field.actionIcon.length > 0
            visible: active
            Layout.alignment: Qt.AlignVCenter
            sourceComponent: ToolButton {
                objectName: field.name + "Action"
                focusPolicy: Qt.NoFocus
                ToolTip.visible: hovered && field.actionTip.length > 0
                ToolTip.text: field.actionTip
                contentItem: Icon {
                    name: field.actionIcon
                    size: 22
                    color: field.actionColor === "green" ? Material.color(Material.Green)
                         : field.actionColor === "red" ? Material.color(Material.Red)
                         : Material.foreground
                }
                onClicked: field.form.trigger(field.name, "action")
            }
        }
        // qmllint enable unqualified
    }

    // A checked field keeps its error line, so that a message does not move
    // the fields below. A cell of its own that shows the message itself
    // (`readonly property bool showsError: true`) has no second line here.
    FieldErrorLine {
        // Untyped: the custom cell's own properties are unknown here.
        readonly property var cell: customCell.item
        readonly property bool ownLine: field.custom && cell !== null && cell.showsError === true
        Layout.fillWidth: true
        visible: !ownLine && (reserved || text.length > 0)
        name: field.name + "Error"
        text: field.error
        reserved: field.extraOf("hasChecks") === true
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
            // The icon in front and the reveal button are made only for the
            // lines that have them.
            Loader {
                active: field.leadingIcon.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
                sourceComponent: Icon {
                    name: field.leadingIcon
                    size: 22
                    color: line.activeFocus ? line.Material.accentColor : line.Material.hintTextColor
                }
            }
            Loader {
                active: field.revealable
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (line.topPadding - line.bottomPadding) / 2
                sourceComponent: IconButton {
                    objectName: field.name + "Reveal"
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
    }
    // "richtext": the app-wide note document with its toolbar, framed in the
    // primary colour; the save reads the document, not the form's value.
    Component {
        id: richText
        ColumnLayout {
            id: richColumn
            objectName: field.name
            spacing: 6
            // untyped: the linter of Qt 6.4 has no type for a text document
            readonly property var appState: AppStates.v2
            readonly property var roles: Theme.colors
            RichTextToolbar {
                Layout.fillWidth: true
                bridge: editor.bridge
                wanted: editor.area.activeFocus
            }
            Rectangle {
                Layout.fillWidth: true
                Layout.preferredHeight: 260
                radius: 10
                color: "transparent"
                border.width: 1
                border.color: richColumn.roles.primary || Material.primary
                RichTextEditor {
                    id: editor
                    anchors.fill: parent
                    anchors.margins: 15
                    editing: true
                    placeholderText: field.hint
                    // Given once the text area is complete: a text area
                    // finishing its set-up would empty a document given before.
                    Component.onCompleted: editor.document = richColumn.appState.noteEditorController
                }
            }
        }
    }
    Component {
        id: multiLine
        TextArea {
            id: area
            objectName: field.name
            // {"lines": n} in the field's extra: at least n lines tall.
            readonly property int lines: field.extraOf("lines") || 1
            implicitHeight: Math.max(area.contentHeight, area.lines * areaMetrics.height) + area.topPadding + area.bottomPadding
            FontMetrics { id: areaMetrics; font: area.font }
            readonly property string stored: field.value === undefined || field.value === null ? "" : String(field.value)
            // A stored note too long to lay out quickly is shown cut and
            // read-only: the field keeps it as stored.
            readonly property bool tooLong: stored.length > ShownText.noteLimit
            text: tooLong ? ShownText.cut(stored, ShownText.noteLimit) : stored
            readOnly: tooLong
            topPadding: tooLongNotice.visible ? tooLongNotice.height + 8 : undefined
            placeholderText: field.hint
            enabled: field.editable
            wrapMode: TextEdit.Wrap
            onTextChanged: if (activeFocus && !tooLong) field.write(text)
            // Tab moves on as from every other field: a form's text has no
            // tab characters, and the keyboard is not kept in the box.
            Keys.onTabPressed: area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

            TooLongNotice {
                id: tooLongNotice
                objectName: "formFieldTooLong"
                visible: area.tooLong
                width: area.width
            }
        }
    }
    Component {
        id: dropDown
        ComboBox {
            id: combo
            objectName: field.name
            // Read from the field itself: a list made as the field arrives
            // gets its options and value at once (the view's copies may
            // follow a moment later, and the style would pick the first
            // option meanwhile).
            model: field.entry ? field.entry.options : []
            textRole: "label"
            valueRole: "value"
            enabled: field.editable
            // Follows the value, also once the options have arrived.
            currentIndex: combo.count > 0 && field.entry ? combo.indexOfValue(field.entry.value) : -1
            displayText: combo.currentIndex < 0 ? field.hint : combo.currentText
            onActivated: field.write(combo.currentValue)
            // Drawn as an underlined field like the text lines, not as a card.
            flat: true
            leftPadding: 0
            topInset: 0
            bottomInset: 0
            // As tall as a text line, its text on the same baseline; a choice
            // too long for a narrow cell takes a second line, not an ellipsis.
            implicitHeight: Math.max(sizer.implicitHeight, implicitContentHeight + topPadding + bottomPadding)
            topPadding: sizer.topPadding
            bottomPadding: sizer.bottomPadding
            TextField { id: sizer; visible: false }
            // The open list shows long choices whole, on more lines.
            delegate: ItemDelegate {
                required property int index
                width: ListView.view ? ListView.view.width : combo.width
                highlighted: combo.highlightedIndex === index
                // The drop-down keeps the keyboard while its list is open.
                focusPolicy: Qt.NoFocus
                contentItem: Label {
                    text: ShownText.cut(combo.textAt(index))
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    color: combo.currentIndex === index ? combo.Material.accentColor : combo.Material.foreground
                }
            }
            // Options still loading (the form's extra "busy").
            BusyIndicator {
                objectName: field.name + "Busy"
                visible: !!field.extraOf("busy")
                running: visible
                anchors.right: parent.right
                anchors.rightMargin: 24
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height * 0.8
                width: height
            }
            // The text sits on the line like a text field's, whole (the
            // style's own text box is taller than this field and clips it).
            contentItem: Label {
                text: ShownText.cut(combo.displayText)
                font.pixelSize: sizer.font.pixelSize > 0 ? sizer.font.pixelSize : 16
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                color: combo.currentIndex < 0 ? combo.Material.hintTextColor
                     : combo.enabled ? combo.Material.foreground : combo.Material.hintTextColor
            }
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
        ColumnLayout {
            spacing: 0
            CheckBox {
                id: tick
                objectName: field.name
                Layout.fillWidth: true
                text: field.label
                enabled: field.editable
                checked: field.value === true
                onToggled: field.write(checked)
                // A long label wraps in a narrow cell instead of being cut off.
                contentItem: Label {
                    leftPadding: tick.indicator && !tick.mirrored ? tick.indicator.width + tick.spacing : 0
                    rightPadding: tick.indicator && tick.mirrored ? tick.indicator.width + tick.spacing : 0
                    text: ShownText.cut(tick.text, ShownText.blockLimit)
                    textFormat: Text.PlainText
                    font: tick.font
                    wrapMode: Text.Wrap
                    verticalAlignment: Text.AlignVCenter
                    color: tick.enabled ? tick.Material.foreground : tick.Material.hintTextColor
                }
            }
            Label {
                objectName: field.name + "Subtitle"
                visible: field.subtitle.length > 0
                leftPadding: 40
                text: field.subtitle
                font.pixelSize: 12
                color: Material.color(Material.Red)
            }
        }
    }
    Component {
        id: headingKind
        ColumnLayout {
            spacing: 2
            RowLayout {
                Layout.topMargin: 8
                spacing: 10
                Icon {
                    visible: name.length > 0
                    name: field.extraOf("icon") || ""
                    size: 22
                    color: Material.accent
                }
                Label {
                    objectName: field.name
                    Layout.fillWidth: true
                    text: field.label
                    textFormat: Text.PlainText
                    font.pixelSize: 17
                    font.bold: true
                    color: Material.accent
                    elide: Text.ElideRight
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Material.dividerColor
            }
        }
    }
    Component {
        id: dateKind
        PickerField {
            id: dateLine
            objectName: field.name
            enabled: field.editable
            placeholderText: field.hint.length > 0 ? field.hint : "Pick a date"
            readonly property date picked: field.value ? new Date(String(field.value) + "T00:00:00") : new Date(NaN)
            text: isNaN(dateLine.picked.getTime()) ? "" : dateLine.picked.toLocaleDateString(Qt.locale("en_US"), "ddd, dd-MM-yyyy")
            onActivated: {
                const picker = pickerHolder.make() as DatePicker
                picker.selectedDate = isNaN(dateLine.picked.getTime()) ? null : dateLine.picked
                const last = field.extraOf("lastDate")
                if (last)
                    picker.lastDate = new Date(String(last) + "T00:00:00")
                picker.open()
            }
            LazyPopup {
                id: pickerHolder
                DatePicker {
                    onDateChosen: day => field.write(Qt.formatDate(day, "yyyy-MM-dd"))
                }
            }
        }
    }
    Component {
        id: phoneKind
        PhoneNumberField {
            input: field.extraOf("input")
            fieldKey: field.name
            label: ""
            hint: field.hint
            requiredMessage: ""
            invalidMessage: ""
            editable: field.editable
            onSubmitted: field.submitted()
        }
    }
    Component {
        id: imageKind
        ImageUploadSlot {
            objectName: field.name
            upload: field.extraOf("upload")
            folder: field.extraOf("folder") || "documents"
        }
    }
    Component {
        id: typeAhead
        TextField {
            id: ahead
            objectName: field.name
            text: field.value === undefined || field.value === null ? "" : String(field.value)
            placeholderText: field.hint
            enabled: field.editable
            onTextEdited: {
                field.write(ahead.text)
                field.form.askSuggestions(field.name, ahead.text)
            }
            Keys.onPressed: event => list.keyPressed(event)
            SuggestionPopup {
                id: list
                objectName: field.name + "Suggestions"
                textLine: ahead
                rowName: field.name + "Suggestion"
                suggestions: field.extraOf("suggestions") || []
                onPicked: text => field.write(text)
            }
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
