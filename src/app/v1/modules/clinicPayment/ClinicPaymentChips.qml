pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The charges of the bill as chips (the discount in red), and the state of
// the patient's balance while it loads or when it could not be loaded.
ColumnLayout {
    id: chips
    objectName: "paymentChargeChips"

    property FormModel form
    property string name
    property var context
    readonly property ClinicPaymentController desk: chips.context as ClinicPaymentController
    readonly property var roles: Theme.colors

    spacing: 6

    RowLayout {
        Layout.fillWidth: true
        visible: chips.desk !== null && chips.desk.balanceState !== "loaded"
        BusyIndicator {
            visible: chips.desk !== null && chips.desk.balanceState === "loading"
            running: visible
            implicitWidth: 28
            implicitHeight: 28
        }
        Label {
            objectName: "paymentBalanceState"
            Layout.fillWidth: true
            text: chips.desk !== null && chips.desk.balanceState === "failed" ? "The patient's balance could not be loaded."
                                                                                : "Loading the patient's balance..."
            color: chips.desk !== null && chips.desk.balanceState === "failed" ? Material.color(Material.Red)
                                                                                 : Material.secondaryTextColor
            wrapMode: Text.WordWrap
        }
        Button {
            objectName: "retryBalanceButton"
            visible: chips.desk !== null && chips.desk.balanceState === "failed"
            text: "Retry"
            flat: true
            font.capitalization: Font.MixedCase
            onClicked: chips.desk.retryBalance()
        }
    }
    Flow {
        Layout.fillWidth: true
        spacing: 8
        Repeater {
            model: chips.desk ? chips.desk.chargeChips : []
            delegate: Rectangle {
                id: chip
                required property var modelData
                required property int index
                readonly property bool discount: chip.modelData.discount === true
                objectName: "paymentChip" + chip.index
                // Its own width until the cell has one: a flow skips items
                // of no width, and the cell's height comes from the flow.
                width: chips.width > 0 ? Math.min(chipRow.implicitWidth + 24, chips.width) : chipRow.implicitWidth + 24
                height: chipRow.implicitHeight + 12
                radius: 8
                color: chip.discount ? Material.color(Material.Red, Material.Shade50) : (chips.roles.secondaryContainer || "#E8DEF8")
                border.width: 1
                border.color: chip.discount ? Material.color(Material.Red, Material.ShadeA200)
                                            : (chips.roles.outlineVariant || Material.dividerColor)
                RowLayout {
                    id: chipRow
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, chip.width - 24)
                    spacing: 6
                    Icon { name: chip.discount ? "remove" : "add"; size: 16 }
                    Label {
                        objectName: "paymentChipLabel" + chip.index
                        Layout.maximumWidth: chips.width > 60 ? chips.width - 60 : Infinity
                        text: ShownText.cut(chip.modelData.label || "", ShownText.blockLimit)
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        maximumLineCount: chip.discount ? 1 : 2
                        elide: Text.ElideRight
                    }
                }
            }
        }
    }
}
