pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Quelvo.Platform

// One month of the date pickers: the weekday initials (Sunday first) over six
// rows of seven day cells. Days of the neighbouring months keep their cells,
// blank and inert, so that every day sits under its own weekday; a cell has a
// fixed size, so the grid keeps its shape whatever the dialog's layout does.
// With the keyboard: the arrows move the cursor day (a ring) by a day or a
// week, into the next or last month too (`cursorMoved`, for the picker to show
// that month); Space picks it as a tap does. Enter is left to the picker.
Column {
    id: root

    property int month: 0
    property int year: 1970
    // Day cells are named namePrefix + "yyyy-MM-dd".
    property string namePrefix: "day_"
    property real cellSize: 40
    // Days outside firstDate..lastDate cannot be tapped.
    property date firstDate: new Date(1900, 0, 1)
    property date lastDate: new Date(2100, 0, 1)
    // The days drawn picked (null for none); the days between them are tinted.
    property var markStart: null
    property var markEnd: null
    // The picker's palette colours.
    property color markColor
    property color markedTextColor
    property color textColor

    // The day the keyboard is on (null: the 1st of the month shown); the
    // picker moves it on `cursorMoved`.
    property var cursorDate: null
    readonly property bool showsFocusRing: true

    signal dayClicked(date day)
    signal cursorMoved(date day)

    activeFocusOnTab: true
    // With no day chosen, the keyboard starts on today when this month holds
    // it, else on the 1st.
    readonly property date _cursor: {
        if (root.cursorDate !== null)
            return root.cursorDate
        const today = new Date()
        const shown = today.getFullYear() === root.year && today.getMonth() === root.month
        return new Date(root.year, root.month, shown ? today.getDate() : 1)
    }
    function _move(days: int) {
        const next = new Date(root._cursor.getFullYear(), root._cursor.getMonth(), root._cursor.getDate() + days)
        if (root._key(next) < root._key(root.firstDate) || root._key(next) > root._key(root.lastDate))
            return
        root.cursorMoved(next)
    }
    Keys.onPressed: (event) => {
        const steps = { [Qt.Key_Left]: -1, [Qt.Key_Right]: 1, [Qt.Key_Up]: -7, [Qt.Key_Down]: 7 }
        if (steps[event.key] !== undefined) {
            root._move(steps[event.key])
            event.accepted = true
        } else if (event.key === Qt.Key_Space) {
            root.dayClicked(root._cursor)
            event.accepted = true
        }
    }

    readonly property var _english: Qt.locale("en_US")
    readonly property int _startKey: root.markStart === null ? -1 : root._key(root.markStart)
    readonly property int _endKey: root.markEnd === null ? -1 : root._key(root.markEnd)

    function _key(d: date): int {
        return d.getFullYear() * 10000 + d.getMonth() * 100 + d.getDate()
    }
    // Cells before the 1st: its weekday, Sunday being 0.
    readonly property int _lead: new Date(root.year, root.month, 1).getDay()

    spacing: 0

    Row {
        Repeater {
            model: 7
            delegate: Label {
                required property int index
                objectName: root.namePrefix + "weekday_" + index
                width: root.cellSize
                height: root.cellSize * 0.8
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                font.bold: true
                opacity: 0.7
                text: root._english.dayName(index, Locale.ShortFormat)
            }
        }
    }

    Grid {
        columns: 7
        Repeater {
            model: 42
            delegate: Rectangle {
                id: cell
                required property int index
                readonly property date date: new Date(root.year, root.month, 1 - root._lead + cell.index)
                readonly property bool inMonth: cell.date.getMonth() === root.month
                readonly property int key: root._key(cell.date)
                readonly property bool selectable: cell.inMonth && cell.key >= root._key(root.firstDate)
                                                   && cell.key <= root._key(root.lastDate)
                readonly property bool marked: cell.inMonth && (cell.key === root._startKey || cell.key === root._endKey)
                readonly property bool today: cell.date.toDateString() === new Date().toDateString()
                readonly property bool cursor: root.activeFocus && cell.inMonth && cell.key === root._key(root._cursor)

                objectName: cell.inMonth ? root.namePrefix + Qt.formatDate(cell.date, "yyyy-MM-dd") : ""
                width: root.cellSize
                height: root.cellSize
                radius: cell.marked ? width / 2 : 0
                color: cell.marked ? root.markColor
                                   : cell.inMonth && root._startKey >= 0 && root._endKey >= 0
                                     && cell.key > root._startKey && cell.key < root._endKey
                                     ? Qt.rgba(root.markColor.r, root.markColor.g, root.markColor.b, 0.2)
                                     : "transparent"
                opacity: cell.selectable ? 1 : 0.38
                border.width: cell.cursor ? 2 : 0
                border.color: root.markColor

                Label {
                    anchors.centerIn: parent
                    visible: cell.inMonth
                    text: cell.date.getDate()
                    font.bold: cell.today
                    color: cell.marked ? root.markedTextColor : root.textColor
                }
                MouseArea {
                    anchors.fill: parent
                    enabled: cell.selectable
                    cursorShape: Qt.PointingHandCursor
                    onClicked: root.dayClicked(cell.date)
                }
            }
        }
    }
}
