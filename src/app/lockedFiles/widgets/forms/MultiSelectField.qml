pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// A searchable choice of several options as a form cell
// (FormModel::Field::component): the chosen ones as chips in an underlined
// box, a pop-up list with a search line and a check per option (its label,
// and its extra text under it; Up/Down and Enter tick from the keyboard). The cell's context holds the options
// ({id, searchKey, label, extraText}); its value is the list of chosen ids.
ColumnLayout {
    id: box
    // The form cell around shows no second error line.
    readonly property bool showsError: true

    property FormModel form
    property string name
    property var context

    // Re-read only when this field changes.
    readonly property FormField entry: box.form ? box.form.field(box.name) : null
    readonly property var choices: box.context || []
    readonly property var selected: box.entry ? (box.entry.value || []) : []
    readonly property string label: box.entry ? box.entry.label : ""
    readonly property string hint: box.entry ? box.entry.hint : ""
    readonly property string error: box.entry ? box.entry.error : ""
    readonly property bool editable: box.entry !== null && box.entry.editable

    objectName: box.name
    spacing: 2

    function labelOf(id: string): string {
        for (let i = 0; i < box.choices.length; ++i)
            if (box.choices[i].id === id)
                return box.choices[i].label
        return id
    }
    function toggle(id: string) {
        const ids = []
        let found = false
        for (let i = 0; i < box.selected.length; ++i) {
            if (box.selected[i] === id)
                found = true
            else
                ids.push(box.selected[i])
        }
        if (!found)
            ids.push(id)
        if (box.form)
            box.form.edit(box.name, ids)
    }

    Label {
        Layout.fillWidth: true
        visible: box.label.length > 0
        text: box.label
        textFormat: Text.PlainText
        font.pixelSize: 13
        elide: Text.ElideRight
    }

    AbstractButton {
        id: opener
        objectName: box.objectName + "Opener"
        Layout.fillWidth: true
        implicitHeight: Math.max(sizer.implicitHeight, chips.implicitHeight + 12)
        enabled: box.editable
        hoverEnabled: true
        onClicked: {
            search.text = ""
            list.open()
            search.forceActiveFocus()
        }
        TextField { id: sizer; visible: false }
        contentItem: null
        Flow {
            id: chips
            anchors.left: parent.left
            anchors.right: arrow.left
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4
            Label {
                visible: box.selected.length === 0
                text: box.hint
                color: Material.hintTextColor
                font.pixelSize: 15
            }
            Repeater {
                model: box.selected
                delegate: Rectangle {
                    id: chip
                    required property var modelData
                    radius: 12
                    height: 24
                    width: chipText.implicitWidth + 20
                    color: Material.color(Material.Grey, Material.Shade200)
                    Label {
                        id: chipText
                        anchors.centerIn: parent
                        text: ShownText.cut(box.labelOf(String(chip.modelData)))
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                    }
                }
            }
        }
        Icon {
            id: arrow
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            name: "arrow_drop_down"
            size: 24
            color: Material.hintTextColor
        }
        background: Item {
            Rectangle {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                height: list.visible ? 2 : 1
                color: list.visible ? opener.Material.accentColor
                     : opener.hovered ? opener.Material.primaryTextColor : opener.Material.hintTextColor
            }
        }
    }

    Popup {
        id: list
        objectName: box.objectName + "Choices"
        y: opener.height
        width: opener.width
        padding: 0
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            TextField {
                id: search
                objectName: box.objectName + "Search"
                Layout.fillWidth: true
                Layout.margins: 8
                placeholderText: "Search"
                Keys.onPressed: event => options.keyPressed(event)
            }
            SuggestionList {
                id: options
                Layout.fillWidth: true
                Layout.preferredHeight: Math.min(contentHeight, 260)
                highlightFirst: true
                onPicked: index => box.toggle(options.model[index].id)
                onDismissed: list.close()
                model: box.choices.filter(c => search.text.length === 0
                                          || String(c.searchKey || c.label).toLowerCase().indexOf(search.text.toLowerCase()) >= 0)
                delegate: CheckDelegate {
                    id: option
                    required property int index
                    required property var modelData
                    objectName: box.objectName + "Choice_" + option.modelData.id
                    width: ListView.view.width
                    // The style places the check at the end only for a delegate with text.
                    text: option.modelData.label
                    checked: box.selected.indexOf(option.modelData.id) >= 0
                    highlighted: option.ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    onClicked: box.toggle(option.modelData.id)
                    contentItem: Column {
                        rightPadding: option.indicator.width + option.spacing
                        Label {
                            text: ShownText.cut(option.modelData.label)
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        Label {
                            visible: text.length > 0
                            text: ShownText.cut(option.modelData.extraText || "")
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            opacity: 0.7
                            font.pixelSize: 12
                        }
                    }
                }
            }
        }
    }

    FieldErrorLine {
        Layout.fillWidth: true
        text: box.error
    }
}
