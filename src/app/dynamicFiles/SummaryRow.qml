import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One line of a bill summary: the title on the left, the sign and the amount
// in the money format on the right. Empty for an amount of exactly 0, except
// "Current Balance". With `isBalance` the amount is red above 0 and green
// below. Highlights on hover; a tap does nothing.
Rectangle {
    id: row
    objectName: "summaryRow"

    property string title
    property string symbol
    property real amount: 0
    property bool isBalance: false
    property bool isBold: false

    readonly property var roles: Theme.colors
    readonly property color primaryColor: row.roles.primary || Material.primary
    readonly property bool shown: V2DynamicUtils.summaryRowShown(row.title, row.amount)
    readonly property string tone: V2DynamicUtils.summaryAmountTone(row.amount, row.isBalance)

    visible: row.shown
    implicitHeight: row.shown ? line.implicitHeight + 8 : 0
    implicitWidth: line.implicitWidth + 8
    radius: 4
    color: hover.hovered ? Qt.rgba(row.primaryColor.r, row.primaryColor.g, row.primaryColor.b, 0.1) : "transparent"

    HoverHandler { id: hover }

    RowLayout {
        id: line
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 4
        Label {
            objectName: "summaryTitle"
            Layout.fillWidth: true
            text: ShownText.cut(row.title)
            font.bold: row.isBold
            font.pixelSize: 16
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: 12
            elide: Text.ElideRight
        }
        Label {
            objectName: "summarySign"
            text: V2DynamicUtils.summarySign(row.symbol)
            font.bold: row.isBold
            font.pixelSize: 16
        }
        Label {
            objectName: "summaryAmount"
            text: V2DynamicUtils.summaryAmount(row.amount)
            font.bold: row.isBold
            font.pixelSize: 16
            color: row.tone === "red" ? (row.roles.error || Material.color(Material.Red))
                 : row.tone === "green" ? Material.color(Material.Green)
                 : Material.foreground
        }
    }
}
