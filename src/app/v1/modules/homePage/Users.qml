import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The chart box of the home page: "Patients Visited" above the bars of the
// visit graph (positions 1 to 7). Nothing is drawn while they add up to 0.
Rectangle {
    id: box
    objectName: "usersChartBox"

    property var entries: []
    readonly property var roles: Theme.colors
    readonly property bool isDesktop: AppResponsiveWidget.isDesktop

    implicitHeight: 400
    radius: 10
    color: box.roles.secondaryContainer || Material.background

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 16
        spacing: 8
        Label {
            text: "Patients Visited"
            font.pixelSize: 15
            font.bold: true
            color: box.roles.onSecondaryContainer || Material.foreground
        }
        BarChart {
            objectName: "barChartUsers"
            Layout.fillWidth: true
            Layout.fillHeight: true
            labels: box.entries.map(e => box.isDesktop ? e.day + "-" + e.month : e.day)
            values: box.entries.map(e => e.count)
            barColor: box.roles.primary || Material.primary
            labelColor: box.roles.onSecondaryContainer || Material.foreground
            visible: !isEmpty
        }
    }
}
