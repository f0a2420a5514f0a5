import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo.V1

// One figure of the home page: the value and its icon above the title.
Rectangle {
    id: card
    objectName: "analyticInfoCard"

    property string title
    property string value
    property string iconName
    readonly property var roles: Theme.colors

    implicitHeight: column.implicitHeight + 16
    radius: 10
    color: card.roles.secondaryContainer || Material.background

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 8
        anchors.bottomMargin: 8
        spacing: 10
        RowLayout {
            Layout.fillWidth: true
            Label {
                objectName: "analyticValue"
                Layout.fillWidth: true
                text: ShownText.cut(card.value)
                font.pixelSize: 18
                font.weight: Font.ExtraBold
                color: card.roles.onSecondaryContainer || Material.foreground
                elide: Text.ElideRight
            }
            Rectangle {
                implicitWidth: 40
                implicitHeight: 40
                radius: 20
                color: card.roles.primary || Material.primary
                V1Icon {
                    anchors.centerIn: parent
                    name: card.iconName
                    size: 22
                    color: card.roles.onPrimary || "white"
                }
            }
        }
        Label {
            objectName: "analyticTitle"
            Layout.fillWidth: true
            text: ShownText.cut(card.title)
            font.pixelSize: 15
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
            color: card.roles.onSecondaryContainer || Material.foreground
        }
    }
}
