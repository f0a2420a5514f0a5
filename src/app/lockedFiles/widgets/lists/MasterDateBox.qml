import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The date of a row: the day in bold over "MMM - y", in the primary colours.
Rectangle {
    id: box

    property var date
    readonly property var roles: Theme.colors
    readonly property bool known: box.date instanceof Date && !isNaN(box.date.getTime())

    implicitWidth: 60
    implicitHeight: 50
    radius: 6
    color: box.roles.primary || Material.primary

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 0
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: box.known ? Qt.formatDate(box.date, "dd") : "--"
            font.bold: true
            font.pixelSize: 17
            color: box.roles.onPrimary || "white"
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: box.known ? Qt.formatDate(box.date, "MMM") + " - " + Qt.formatDate(box.date, "yyyy") : ""
            font.pixelSize: 10
            color: box.roles.onPrimary || "white"
        }
    }
}
