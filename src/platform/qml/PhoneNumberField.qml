pragma ComponentBehavior: Bound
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
    // The number's placeholder; the chosen country's sample number when empty.
    property string hint: ""
    // Material icon names at the start and the end of the number.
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
        spacing: 12

        // The country, drawn as a field like the number beside it (same line,
        // same baseline); a press, Enter, Space or Down opens the list. It is
        // as wide as its code and arrow, so that a narrow form cell leaves the
        // number its room.
        PickerField {
            id: country
            objectName: field.fieldKey + "-country"
            Layout.preferredWidth: country.contentWidth + country.leftPadding + country.rightPadding
            Layout.alignment: Qt.AlignBottom
            enabled: field.editable
            text: field.input ? field.input.isoCode + " +" + field.input.callingCode : ""
            rightPadding: 24
            onActivated: countries.openList()

            Icon {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
                name: "arrow_drop_down"
                size: 24
                color: country.Material.hintTextColor
            }
        }

        TextField {
            id: number
            objectName: field.fieldKey
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignBottom
            enabled: field.editable
            placeholderText: field.hint.length > 0 ? field.hint : field.input ? field.input.example : ""
            text: field.input ? field.input.number : ""
            inputMethodHints: Qt.ImhDialableCharactersOnly
            validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
            leftPadding: field.leadingIcon.length > 0 ? 34 : 0
            rightPadding: field.trailingIcon.length > 0 ? 34 : 0
            onTextEdited: {
                field.edited = true
                if (field.input)
                    field.input.number = number.text
            }
            onAccepted: field.submitted()

            Icon {
                visible: field.leadingIcon.length > 0
                anchors.left: parent.left
                anchors.leftMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
                name: field.leadingIcon
                size: 22
                color: number.activeFocus ? number.Material.accentColor : number.Material.hintTextColor
            }
            Icon {
                visible: field.trailingIcon.length > 0
                anchors.right: parent.right
                anchors.rightMargin: 4
                anchors.verticalCenter: parent.verticalCenter
                anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
                name: field.trailingIcon
                size: 22
                color: field.trailingColor
            }
        }
    }

    // The list of countries: as wide as its longest entry, with a search line
    // that takes what the user types (name, code or calling code).
    Popup {
        id: countries
        objectName: field.fieldKey + "-countries"
        readonly property var all: field.input ? field.input.regionList : []
        readonly property string longest: {
            let best = ""
            for (const r of countries.all)
                if (r.label.length > best.length)
                    best = r.label
            return best
        }
        readonly property var shown: {
            const q = search.text.trim().toLowerCase().replace(/^\+/, "")
            if (q.length === 0)
                return countries.all
            return countries.all.filter(r => r.name.toLowerCase().includes(q)
                || r.iso.toLowerCase() === q || String(r.callingCode).startsWith(q))
        }

        function openList() {
            if (!field.editable)
                return
            search.text = ""
            countries.open()
            const i = countries.all.findIndex(r => field.input && r.iso === field.input.isoCode)
            list.currentIndex = i
            list.positionViewAtIndex(Math.max(0, i), ListView.Center)
            search.forceActiveFocus()
        }
        function choose(index) {
            if (index >= 0 && index < countries.shown.length && field.input)
                field.input.isoCode = countries.shown[index].iso
            countries.close()
            country.forceActiveFocus()
        }

        parent: country
        y: country.height
        width: Math.min(metrics.advanceWidth + 56, field.Window.width > 0 ? field.Window.width - 24 : 480)
        height: Math.min(360, field.Window.height > 0 ? field.Window.height * 0.6 : 360)
        padding: 8
        modal: false
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

        TextMetrics {
            id: metrics
            font: country.font
            text: countries.longest
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: 4
            TextField {
                id: search
                objectName: field.fieldKey + "-countrySearch"
                Layout.fillWidth: true
                leftPadding: 30
                Keys.onPressed: event => list.keyPressed(event)
                Icon {
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: (parent.topPadding - parent.bottomPadding) / 2
                    name: "search"
                    size: 22
                    color: search.Material.hintTextColor
                }
            }
            SuggestionList {
                id: list
                objectName: field.fieldKey + "-countryList"
                Layout.fillWidth: true
                Layout.fillHeight: true
                highlightFirst: true
                model: countries.shown
                onPicked: index => countries.choose(index)
                onDismissed: countries.close()
                ScrollBar.vertical: ScrollBar {}
                delegate: ItemDelegate {
                    required property int index
                    required property var modelData
                    width: ListView.view.width
                    text: modelData.label
                    highlighted: ListView.isCurrentItem
                    focusPolicy: Qt.NoFocus
                    onClicked: countries.choose(index)
                }
            }
        }
    }

    // Kept while the field can show a message, so that one does not move
    // the fields below.
    FieldErrorLine {
        Layout.fillWidth: true
        name: field.fieldKey + "-error"
        text: field.errorText
        reserved: field.requiredMessage.length > 0 || field.invalidMessage.length > 0
    }
}
