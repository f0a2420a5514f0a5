pragma ComponentBehavior: Bound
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
            // A cell of its own takes no focus from here.
            const target = field.custom ? null : input.item as Item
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

    // The parts of the field are made from files of their own, each the
    // first time the field needs it: a form of many fields makes one input
    // per field and nothing for the kinds and extras it does not show.
    readonly property string inputUrl: !field.present ? ""
        : field.custom ? field.component
        : String(Qt.resolvedUrl(field.kind === "multiline" ? "FormFieldMultiLine.qml"
                       : field.kind === "dropdown" ? "FormFieldDropDown.qml"
                       : field.kind === "checkbox" ? "FormFieldCheckBox.qml"
                       : field.kind === "switch" ? "FormFieldSwitch.qml"
                       : field.kind === "radio" ? "FormFieldRadio.qml"
                       : field.kind === "date" ? "FormFieldDate.qml"
                       : field.kind === "phone" ? "FormFieldPhone.qml"
                       : field.kind === "typeahead" ? "FormFieldTypeAhead.qml"
                       : field.kind === "image" ? "FormFieldImage.qml"
                       : field.kind === "heading" ? "FormFieldHeading.qml"
                       : field.kind === "richtext" ? "FormFieldRichText.qml"
                       : "FormFieldTextLine.qml"))
    onInputUrlChanged: field.makeParts()
    readonly property bool hasLeading: field.leadingOptions.length > 0
    onHasLeadingChanged: field.makeParts()
    readonly property bool hasAction: field.actionIcon.length > 0
    onHasActionChanged: field.makeParts()
    Component.onCompleted: field.makeParts()

    // Makes `holder`'s item from `url` with `properties`, or empties it
    // for an empty url; an item already made from that url stays.
    function place(holder: Loader, url: string, properties: var) {
        if (url.length === 0) {
            if (String(holder.source).length > 0)
                holder.source = ""
        } else if (String(holder.source) !== url) {
            holder.setSource(url, properties)
        }
    }
    function makeParts() {
        // A custom cell gets the form, its name and its context; the kinds
        // of this file get the field.
        field.place(input, field.inputUrl, field.custom
            ? { form: field.form, name: field.name, context: field.entry ? field.entry.context() : null }
            : { field: field })
        field.place(leadingHolder, field.hasLeading && !field.custom ? String(Qt.resolvedUrl("FormFieldLeading.qml")) : "", { field: field })
        field.place(actionHolder, field.hasAction && !field.custom ? String(Qt.resolvedUrl("FormFieldAction.qml")) : "", { field: field })
    }
    // The input once made (the leading choice hands typed text to it).
    readonly property Item inputItem: input.item as Item

    RowLayout {
        Layout.fillWidth: true
        spacing: 4

        // The choice in front of the line, for the fields that have one.
        Loader {
            id: leadingHolder
            visible: leadingHolder.item !== null
            Layout.preferredWidth: 86
        }
        Loader {
            id: input
            objectName: field.custom ? field.name + "Custom" : ""
            Layout.fillWidth: true
        }
        // The action at the line's end, for the fields that have one.
        Loader {
            id: actionHolder
            visible: actionHolder.item !== null
            Layout.alignment: Qt.AlignVCenter
        }
    }

    // A checked field keeps its error line, so that a message does not move
    // the fields below. A cell of its own that shows the message itself
    // (`readonly property bool showsError: true`) has no second line here.
    FieldErrorLine {
        // Untyped: the custom cell's own properties are unknown here.
        readonly property var cell: field.custom ? input.item : null
        readonly property bool ownLine: field.custom && cell !== null && cell.showsError === true
        Layout.fillWidth: true
        visible: !ownLine && (reserved || text.length > 0)
        name: field.name + "Error"
        text: field.error
        reserved: field.extraOf("hasChecks") === true
    }
}
