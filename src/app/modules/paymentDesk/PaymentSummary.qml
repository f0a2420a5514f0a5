pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The live bill at the foot of the payment and repeat forms: patient, date,
// the lines of the calculation, the final amount payable and the balance
// after payment. `context` is the form's controller, which holds
// `calculationSummary` (and, where a failed balance can be asked for again,
// `balanceState` and `retryBalance()`).
Pane {
    id: summary
    objectName: "paymentSummary"

    property FormModel form
    property string name
    property var context
    readonly property var desk: summary.context
    readonly property var rows: summary.desk ? summary.desk.calculationSummary || [] : []
    readonly property var roles: Theme.colors

    padding: 12
    background: Rectangle {
        radius: 8
        color: summary.roles.surface || summary.Material.background
        border.width: 1
        border.color: summary.roles.outlineVariant || summary.Material.dividerColor
    }

    ColumnLayout {
        width: parent.width
        spacing: 2

        Label {
            objectName: "summaryEmpty"
            Layout.fillWidth: true
            visible: summary.rows.length === 0
            text: "No data found"
            horizontalAlignment: Text.AlignHCenter
            color: Material.secondaryTextColor
        }
        RowLayout {
            Layout.fillWidth: true
            visible: !!summary.desk && summary.desk.balanceState === "failed"
            Label {
                Layout.fillWidth: true
                text: "The patient's balance could not be loaded."
                color: Material.color(Material.Red)
                wrapMode: Text.WordWrap
            }
            Button {
                objectName: "retryBalanceButton"
                text: "Retry"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: summary.desk.retryBalance()
            }
        }
        Repeater {
            model: summary.rows
            delegate: ColumnLayout {
                id: line
                required property var modelData
                readonly property string kind: line.modelData.kind
                Layout.fillWidth: true
                spacing: 0
                SummaryRow {
                    Layout.fillWidth: true
                    // Other kinds give an empty row, which hides itself.
                    title: line.kind === "row" ? line.modelData.title : ""
                    symbol: line.modelData.symbol
                    amount: line.modelData.amount
                    isBalance: line.modelData.isBalance
                    isBold: line.modelData.isBold
                }
                Label {
                    Layout.fillWidth: true
                    visible: line.kind === "text" || line.kind === "heading"
                    topPadding: line.kind === "heading" ? 8 : 0
                    text: ShownText.cut(line.modelData.title, ShownText.blockLimit)
                    textFormat: Text.PlainText
                    font.bold: line.kind === "heading" || line.modelData.isBold
                    font.pixelSize: line.kind === "heading" || line.modelData.isBold ? 17 : 14
                    wrapMode: Text.WordWrap
                }
                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    visible: line.kind === "divider" || line.kind === "heavyDivider"
                    implicitHeight: line.kind === "heavyDivider" ? 2 : 1
                    color: line.kind === "heavyDivider" ? Material.foreground : Material.dividerColor
                    opacity: line.kind === "heavyDivider" ? 0.6 : 1
                }
            }
        }
    }
}
