pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// A strip of days from today (today chosen); choosing a day changes nothing
// on the page.
Page {
    id: view
    required property CalendarAppointmentController controller
    objectName: "calendarAppointmentView"

    readonly property var roles: Theme.colors
    readonly property bool dark: view.Material.theme === Material.Dark
    property int chosen: 0
    readonly property date today: new Date()

    header: ToolBar {
        Material.background: view.roles.primary || Material.primary
        Label {
            anchors.centerIn: parent
            text: "CalendarAppointmentView"
            font.pixelSize: 20
            color: view.roles.onPrimary || "white"
        }
    }

    ListView {
        id: strip
        objectName: "dateTimeline"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        height: 80
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: 365
        // One stop of the Tab chain, at the chosen day; Left/Right move the day.
        currentIndex: view.chosen
        ListKeys { view: strip }
        delegate: AbstractButton {
            id: day
            required property int index
            readonly property date date: new Date(view.today.getFullYear(), view.today.getMonth(), view.today.getDate() + day.index)
            readonly property bool selected: view.chosen === day.index
            objectName: "timelineDay" + day.index
            width: 60
            height: 80
            onClicked: {
                view.chosen = day.index
                view.controller.dateChosen(day.date)
            }
            background: Rectangle {
                radius: 10
                color: day.selected ? (view.roles.primary || view.Material.accent) : "transparent"
                border.width: 1
                border.color: view.Material.dividerColor
            }
            contentItem: ColumnLayout {
                spacing: 2
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: Qt.locale("en_US").toString(day.date, "MMM")
                    font.pixelSize: 12
                    color: day.selected ? (view.roles.onPrimary || "white") : (view.dark ? "white" : "black")
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: Qt.locale("en_US").toString(day.date, "d")
                    font.pixelSize: 16
                    font.bold: true
                    color: day.selected ? (view.roles.onPrimary || "white") : "grey"
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: Qt.locale("en_US").toString(day.date, "ddd")
                    font.pixelSize: 12
                    color: day.selected ? (view.roles.onPrimary || "white") : (view.dark ? "white" : "black")
                }
            }
        }
    }
}
