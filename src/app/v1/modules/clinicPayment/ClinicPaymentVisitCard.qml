pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The head of the payment form: the patient and what the cabin prescribed
// (cabin medicine, sachets, vial), three columns, then the visit's note.
Pane {
    id: card
    objectName: "paymentVisitCard"

    property FormModel form
    property string name
    property var context
    readonly property ClinicPaymentController desk: card.context as ClinicPaymentController
    readonly property var info: card.desk ? card.desk.visitCard : ({})
    readonly property var roles: Theme.colors

    padding: 0
    background: Rectangle {
        radius: 10
        color: card.roles.surface || card.Material.background
        border.width: 1
        border.color: card.roles.outlineVariant || card.Material.dividerColor
    }

    ColumnLayout {
        width: parent.width
        spacing: 0
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: title.implicitHeight + 20
            radius: 10
            color: card.roles.primaryContainer || card.Material.accent
            Label {
                id: title
                objectName: "paymentVisitTitle"
                anchors.fill: parent
                anchors.margins: 10
                text: ShownText.cut(card.info.title || "")
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                color: card.roles.onPrimaryContainer || card.Material.foreground
            }
        }
        Repeater {
            model: card.info.rows || []
            delegate: ColumnLayout {
                id: medicineRow
                required property var modelData
                required property int index
                // The last row is the vial's: its third column is the vial-days field.
                readonly property bool isVial: medicineRow.index === (card.info.rows || []).length - 1
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 0
                RowLayout {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.bottomMargin: 8
                    spacing: 12
                    Repeater {
                        model: medicineRow.isVial ? 2 : 3
                        delegate: Label {
                            id: cell
                            required property int index
                            objectName: "paymentRx" + medicineRow.index + "_" + cell.index
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            text: ShownText.cut(medicineRow.modelData[cell.index] || "", ShownText.blockLimit)
                            textFormat: Text.PlainText
                            font.bold: cell.index === 0
                            wrapMode: Text.WordWrap
                        }
                    }
                    Repeater {
                        model: medicineRow.isVial && card.form ? 1 : 0
                        delegate: FormFieldView {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            form: card.form
                            name: "vialDays"
                        }
                    }
                }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: card.Material.dividerColor }
            }
        }
        Label {
            objectName: "paymentVisitNote"
            Layout.fillWidth: true
            Layout.margins: 12
            visible: (card.info.note || "").length > 0
            text: ShownText.cut(card.info.note || "", ShownText.blockLimit)
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: card.Material.secondaryTextColor
        }
        Item { implicitHeight: 8; visible: (card.info.note || "").length === 0 }
    }
}
