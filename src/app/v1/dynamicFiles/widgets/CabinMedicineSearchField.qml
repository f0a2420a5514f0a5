pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The searchable cabin-medicine field: label "Cabin Medicine", the chosen
// medicine's name (or the hint "Select Cabin Medicine"); a tap opens a
// pop-up with a search box over the medicines (a dialog on a desktop-width
// window, a bottom sheet otherwise). The search keeps the medicines whose
// search key holds the typed text, both in lower case; Up/Down and Enter
// choose from the keyboard (Enter alone takes the first match). With
// `clearable` a clear button empties the field.
//
//   CabinMedicineSearchField { items: gc.cabinMedicineOptions; value: form.value("cabinMedicine")
//                              onPicked: item => form.setValue("cabinMedicine", item) }
ColumnLayout {
    id: field

    // SearchableDropDown items: {id, searchKey, label, extraText}.
    property var items: []
    // The chosen item (or nothing).
    property var value: null
    property bool clearable: true
    property bool asDialog: Window.width >= 960
    readonly property string chosenId: field.value && field.value.id !== undefined ? String(field.value.id) : ""
    readonly property string chosenLabel: field.value && field.value.label !== undefined ? String(field.value.label) : ""

    signal picked(var item)
    signal cleared()

    objectName: "cabinMedicineField"
    spacing: 2

    function matches(text) {
        const typed = text.toLowerCase()
        const out = []
        for (let i = 0; i < field.items.length; ++i) {
            const item = field.items[i]
            if (typed.length === 0 || String(item.searchKey).toLowerCase().indexOf(typed) >= 0)
                out.push(item)
        }
        return out
    }
    function open() {
        picker.open()
    }
    // The item chosen in the pop-up, handed on once the pop-up has gone (so
    // that the field after this one can take the focus).
    property var pending: null
    function handOn() {
        if (field.pending === null)
            return
        field.picked(field.pending)
        field.pending = null
    }
    function choose(item) {
        field.pending = item
        picker.close()
    }

    Label {
        text: "Cabin Medicine"
        font.pixelSize: 13
        color: field.Material.secondaryTextColor
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 0
        ItemDelegate {
            id: box
            objectName: "cabinMedicine"
            Layout.fillWidth: true
            leftPadding: 0
            rightPadding: 4
            topInset: 0
            bottomInset: 0
            implicitHeight: sizer.implicitHeight
            onClicked: field.open()
            Keys.onReturnPressed: field.open()
            Keys.onEnterPressed: field.open()
            contentItem: RowLayout {
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut(field.chosenLabel.length > 0 ? field.chosenLabel : "Select Cabin Medicine")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: field.chosenLabel.length > 0 ? field.Material.foreground : field.Material.hintTextColor
                }
                Icon { name: "arrow_drop_down"; size: 22; color: field.Material.hintTextColor }
            }
            background: Item {
                Rectangle {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    height: box.activeFocus ? 2 : 1
                    color: box.activeFocus ? box.Material.accentColor
                         : box.hovered ? box.Material.primaryTextColor : box.Material.hintTextColor
                }
            }
            TextField { id: sizer; visible: false }
        }
        IconButton {
            objectName: "cabinMedicineClear"
            visible: field.clearable && field.chosenId.length > 0
            iconName: "clear"
            iconSize: 20
            toolTip: "Clear"
            onClicked: field.cleared()
        }
    }

    // The pop-up: a centred dialog, or a sheet along the window's bottom.
    Popup {
        id: picker
        objectName: "cabinMedicinePicker"
        parent: Overlay.overlay
        readonly property real areaWidth: parent ? parent.width : 600
        readonly property real areaHeight: parent ? parent.height : 600
        modal: true
        width: field.asDialog ? Math.min(520, picker.areaWidth - 40) : picker.areaWidth
        height: field.asDialog ? Math.min(560, picker.areaHeight - 40) : Math.min(520, picker.areaHeight * 0.8)
        x: (picker.areaWidth - picker.width) / 2
        y: field.asDialog ? (picker.areaHeight - picker.height) / 2 : picker.areaHeight - picker.height
        padding: 16
        // At the start of the opening: what is typed while it grows stays.
        onAboutToShow: {
            search.text = ""
            search.forceActiveFocus()
        }
        onClosed: field.handOn()
        ColumnLayout {
            anchors.fill: parent
            spacing: 8
            Label {
                text: "Cabin Medicine"
                font.pixelSize: 18
                font.bold: true
            }
            TextField {
                id: search
                objectName: "cabinMedicineSearch"
                Layout.fillWidth: true
                placeholderText: "Search..."
                inputMethodHints: Qt.ImhNoPredictiveText
                Keys.onPressed: event => options.keyPressed(event)
            }
            SuggestionList {
                id: options
                objectName: "cabinMedicineOptions"
                Layout.fillWidth: true
                Layout.fillHeight: true
                highlightFirst: true
                model: field.matches(search.text)
                onPicked: index => field.choose(options.model[index])
                onDismissed: picker.close()
                delegate: ItemDelegate {
                    id: option
                    required property var modelData
                    required property int index
                    objectName: "cabinMedicineOption" + option.index
                    width: ListView.view ? ListView.view.width : 300
                    highlighted: option.ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    onClicked: field.choose(option.modelData)
                    contentItem: ColumnLayout {
                        spacing: 0
                        Label { text: ShownText.cut(option.modelData.label); textFormat: Text.PlainText; font.pixelSize: 15; font.bold: String(option.modelData.id) === field.chosenId }
                        Label {
                            visible: String(option.modelData.extraText).length > 0
                            text: ShownText.cut(option.modelData.extraText)
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: option.Material.secondaryTextColor
                        }
                    }
                }
            }
        }
    }
}
