pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The input of a FormFieldView of kind "dropdown", drawn as an underlined
// field like the text lines, not as a card.
ComboBox {
    id: combo

    required property FormFieldView field

    objectName: combo.field.name
    // Read from the field itself: a list made as the field arrives
    // gets its options and value at once (the view's copies may
    // follow a moment later, and the style would pick the first
    // option meanwhile).
    model: combo.field.entry ? combo.field.entry.options : []
    textRole: "label"
    valueRole: "value"
    enabled: combo.field.editable
    // Follows the value, also once the options have arrived.
    currentIndex: combo.count > 0 && combo.field.entry ? combo.indexOfValue(combo.field.entry.value) : -1
    displayText: combo.currentIndex < 0 ? combo.field.hint : combo.currentText
    onActivated: combo.field.write(combo.currentValue)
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
        id: choice
        required property int index
        width: ListView.view ? ListView.view.width : combo.width
        highlighted: combo.highlightedIndex === choice.index
        // The drop-down keeps the keyboard while its list is open.
        focusPolicy: Qt.NoFocus
        contentItem: Label {
            text: ShownText.cut(combo.textAt(choice.index))
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            verticalAlignment: Text.AlignVCenter
            color: combo.currentIndex === choice.index ? combo.Material.accentColor : combo.Material.foreground
        }
    }
    // Options still loading (the form's extra "busy").
    BusyIndicator {
        objectName: combo.field.name + "Busy"
        visible: !!combo.field.extraOf("busy")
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
