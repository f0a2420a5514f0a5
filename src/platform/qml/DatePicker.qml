pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform

// A date picker in calendar mode: one month at a time, with a year box to
// reach birth dates quickly; a tap picks the day, OK emits dateChosen with it
// as a local midnight. Days outside firstDate..lastDate cannot be picked.
Dialog {
    id: root
    objectName: "datePicker"

    property date firstDate: new Date(1900, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    // The day shown picked when the picker opens; null for none.
    property var selectedDate: null

    signal dateChosen(date day)

    // Enter takes the day the arrows moved to.
    readonly property Item defaultButton: okButton

    readonly property var _english: Qt.locale("en_US")
    property var _picked: null
    property int _month: 0
    property int _year: 1970

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 12
    title: "Select date"
    // The linter of Qt 6.4 knows no type for the locale property.
    // qmllint disable
    locale: root._english
    // qmllint enable

    function _key(d) {
        return d.getFullYear() * 10000 + d.getMonth() * 100 + d.getDate()
    }
    function _selectable(d) {
        return root._key(d) >= root._key(root.firstDate) && root._key(d) <= root._key(root.lastDate)
    }
    function _show(d) {
        root._month = d.getMonth()
        root._year = d.getFullYear()
    }

    onAboutToShow: {
        root._picked = root.selectedDate === null ? null
            : new Date(root.selectedDate.getFullYear(), root.selectedDate.getMonth(), root.selectedDate.getDate())
        let shown = root._picked === null ? new Date() : root._picked
        if (root._key(shown) < root._key(root.firstDate))
            shown = root.firstDate
        if (root._key(shown) > root._key(root.lastDate))
            shown = root.lastDate
        root._show(shown)
    }

    onAccepted: {
        if (root._picked !== null) {
            root.selectedDate = root._picked
            root.dateChosen(root._picked)
        }
    }

    // The month is made when the picker first opens: a form holds a picker
    // for each date it asks, most never opened.
    ShownLoader {
        width: root.availableWidth
        sourceComponent: ColumnLayout {
            spacing: 4

            Label {
                objectName: "datePickerDay"
                Layout.fillWidth: true
                font.pixelSize: 18
                text: root._picked === null ? "Pick a day" : root._picked.toLocaleDateString(root._english, "ddd, dd MMM yyyy")
            }

            RowLayout {
                Layout.fillWidth: true
                IconButton {
                    objectName: "datePickerPrevious"
                    iconName: "chevron_left"
                    onClicked: root._show(new Date(root._year, root._month - 1, 1))
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.bold: true
                    text: root._english.standaloneMonthName(root._month, Locale.LongFormat)
                }
                SpinBox {
                    objectName: "datePickerYear"
                    from: root.firstDate.getFullYear()
                    to: root.lastDate.getFullYear()
                    value: root._year
                    editable: true
                    textFromValue: (value, locale) => String(value)
                    valueFromText: (text, locale) => parseInt(text, 10)
                    onValueModified: root._year = value
                }
                IconButton {
                    objectName: "datePickerNext"
                    iconName: "chevron_right"
                    onClicked: root._show(new Date(root._year, root._month + 1, 1))
                }
            }

            MonthDays {
                objectName: "datePickerGrid"
                Layout.alignment: Qt.AlignHCenter
                month: root._month
                year: root._year
                namePrefix: "datePickerDay_"
                firstDate: root.firstDate
                lastDate: root.lastDate
                markStart: root._picked
                cursorDate: root._picked
                // The month takes the keyboard as the picker opens.
                focus: true
                onCursorMoved: day => {
                    root._picked = day
                    root._show(day)
                }
                markColor: root.palette.highlight
                markedTextColor: root.palette.highlightedText
                textColor: root.palette.windowText
                onDayClicked: day => root._picked = day
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item { Layout.fillWidth: true }
        Button {
            objectName: "datePickerCancel"
            text: "Cancel"
            flat: true
            onClicked: root.reject()
        }
        Button {
            id: okButton
            objectName: "datePickerOk"
            Layout.rightMargin: 8
            text: "OK"
            flat: true
            enabled: root._picked !== null
            onClicked: root.accept()
        }
    }
}
