pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The date-range field of the list filter panels. It shows the range held by
// the caller (two service day texts, read as the service's days) and opens the
// range picker when tapped; a chosen range reaches the caller as two
// "yyyy-MM-dd" texts through rangeChosen. There is no validation.
ColumnLayout {
    id: root
    objectName: "date_range_1"

    readonly property string name: "date_range_1"
    property date firstDate: new Date(1970, 0, 1)
    property date lastDate: new Date(2030, 0, 1)
    // The initial range, as the app-wide state holds it.
    property string fromDay
    property string toDay

    signal rangeChosen(string fromDay, string toDay)

    property var _start: null
    property var _end: null

    function _readRange() {
        try {
            root._start = DateTimeHandler.parseDateForFilter(root.fromDay)
            root._end = DateTimeHandler.parseDateForFilter(root.toDay)
        } catch (e) {
            // No usable range held yet: the field starts empty.
            root._start = null
            root._end = null
        }
    }

    Component.onCompleted: root._readRange()
    onFromDayChanged: root._readRange()
    onToDayChanged: root._readRange()

    spacing: 2

    Label {
        objectName: "date_range_1Label"
        text: "Date Range"
        font.pixelSize: 12
    }

    PickerField {
        id: field
        objectName: "date_range_1Text"
        Layout.fillWidth: true
        text: root._start === null || root._end === null ? ""
              : DateTimeHandler.formatDateForDisplay(root._start) + " - " + DateTimeHandler.formatDateForDisplay(root._end)

        onActivated: {
            picker.startDate = root._start
            picker.endDate = root._end
            picker.open()
        }
    }

    DateRangePicker {
        id: picker
        firstDate: root.firstDate
        lastDate: root.lastDate
        onRangeChosen: (start, end) => {
            root._start = start
            root._end = end
            const days = DateTimeHandler.extractDatesFromRange(start, end)
            root.rangeChosen(days[0], days[1])
        }
    }
}
