pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform

// A date-range picker in calendar mode: one month at a time; the first tap
// picks the start, the next tap on or after it the end (a tap before the
// start begins again). Days outside firstDate..lastDate cannot be picked.
// OK is enabled once both ends are picked and emits rangeChosen with the
// two days as local midnights; Cancel keeps the previous range.
Dialog {
    id: root
    objectName: "dateRangePicker"

    property date firstDate: new Date(1970, 0, 1)
    property date lastDate: new Date(2030, 0, 1)
    // The range last chosen, shown when the picker opens; null for none.
    property var startDate: null
    property var endDate: null

    signal rangeChosen(date start, date end)

    // Month and weekday names are English whatever the system locale; the
    // calendar controls inside take the dialog's locale.
    readonly property var _english: Qt.locale("en_US")
    // The days picked while the picker is open.
    property var _start: null
    property var _end: null
    // The day the arrows are on.
    property var _cursorDay: null
    property int _month: 0
    property int _year: 1970

    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    padding: 12
    title: "Select range"
    // The linter of Qt 6.4 knows no type for the locale property.
    // qmllint disable
    locale: root._english
    // qmllint enable

    function _key(d) {
        return d.getFullYear() * 10000 + d.getMonth() * 100 + d.getDate()
    }
    function _day(d) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }
    function _selectable(d) {
        return root._key(d) >= root._key(root.firstDate) && root._key(d) <= root._key(root.lastDate)
    }
    function _show(d) {
        root._month = d.getMonth()
        root._year = d.getFullYear()
    }
    function _monthIndex(year, month) {
        return year * 12 + month
    }
    function _pick(d) {
        if (!root._selectable(d))
            return
        if (root._start === null || root._end !== null || root._key(d) < root._key(root._start)) {
            root._start = d
            root._end = null
        } else {
            root._end = d
        }
    }
    function _text(d) {
        return d.toLocaleDateString(root._english, "dd MMM yyyy")
    }

    onAboutToShow: {
        root._start = root.startDate === null ? null : root._day(root.startDate)
        root._end = root.endDate === null ? null : root._day(root.endDate)
        let shown = root._start === null ? new Date() : root._start
        if (root._key(shown) < root._key(root.firstDate))
            shown = root.firstDate
        if (root._key(shown) > root._key(root.lastDate))
            shown = root.lastDate
        root._show(shown)
        root._cursorDay = shown
    }

    onAccepted: {
        root.startDate = root._start
        root.endDate = root._end
        root.rangeChosen(root._start, root._end)
    }

    // The month is made when the picker first opens: screens hold pickers
    // that are seldom opened.
    ShownLoader {
        width: root.availableWidth
        sourceComponent: ColumnLayout {
            spacing: 4

            Label {
                objectName: "dateRangePickerRange"
                Layout.fillWidth: true
                font.pixelSize: 18
                text: (root._start === null ? "Start date" : root._text(root._start)) + " – "
                      + (root._end === null ? "End date" : root._text(root._end))
            }

            RowLayout {
                Layout.fillWidth: true
                IconButton {
                    objectName: "dateRangePickerPrevious"
                    iconName: "chevron_left"
                    enabled: root._monthIndex(root._year, root._month)
                             > root._monthIndex(root.firstDate.getFullYear(), root.firstDate.getMonth())
                    onClicked: root._show(new Date(root._year, root._month - 1, 1))
                }
                Label {
                    objectName: "dateRangePickerMonth"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    font.bold: true
                    text: root._english.standaloneMonthName(root._month, Locale.LongFormat) + " " + root._year
                }
                IconButton {
                    objectName: "dateRangePickerNext"
                    iconName: "chevron_right"
                    enabled: root._monthIndex(root._year, root._month)
                             < root._monthIndex(root.lastDate.getFullYear(), root.lastDate.getMonth())
                    onClicked: root._show(new Date(root._year, root._month + 1, 1))
                }
            }

            MonthDays {
                objectName: "dateRangePickerGrid"
                Layout.alignment: Qt.AlignHCenter
                month: root._month
                year: root._year
                namePrefix: "dateRangePickerDay_"
                firstDate: root.firstDate
                lastDate: root.lastDate
                markStart: root._start
                markEnd: root._end
                markColor: root.palette.highlight
                markedTextColor: root.palette.highlightedText
                textColor: root.palette.windowText
                onDayClicked: day => root._pick(day)
                focus: true
                cursorDate: root._cursorDay
                onCursorMoved: day => {
                    root._cursorDay = day
                    root._show(day)
                }
            }
        }
    }

    footer: RowLayout {
        spacing: 8
        Item {
            Layout.fillWidth: true
        }
        Button {
            objectName: "dateRangePickerCancel"
            text: "Cancel"
            flat: true
            onClicked: root.reject()
        }
        Button {
            objectName: "dateRangePickerOk"
            Layout.rightMargin: 8
            text: "OK"
            flat: true
            enabled: root._start !== null && root._end !== null
            onClicked: root.accept()
        }
    }
}
