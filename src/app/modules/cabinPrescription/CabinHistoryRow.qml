pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One earlier visit of the patient: days ago and prescriber badges, the date
// block, details, medicine, vital and rubric chips, the medicine days and the
// prefill button (an inert mark for a review-only visit).
Pane {
    id: card

    required property int index
    required property CabinPrescriptionController controller
    readonly property var row: card.controller.historyRow(card.index)
    readonly property var roles: Theme.colors

    objectName: "historyRow" + card.index
    padding: 12
    topPadding: 30
    Material.elevation: 1
    background: Rectangle {
        radius: 8
        color: card.roles.surface || card.Material.background
        border.width: 1
        border.color: card.roles.outlineVariant || card.Material.dividerColor
    }

    component Badge: Rectangle {
        id: badge
        property string text
        readonly property var roles: Theme.colors
        height: 22
        width: badgeText.implicitWidth + 16
        radius: 6
        color: badge.roles.primaryContainer || badge.Material.accent
        Label {
            id: badgeText
            anchors.centerIn: parent
            text: ShownText.cut(badge.text)
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.bold: true
            color: badge.roles.onPrimaryContainer || badge.Material.foreground
        }
    }

    component Chip: Rectangle {
        id: chip
        property string text
        readonly property var roles: Theme.colors
        property real maxWidth: 600
        implicitWidth: Math.min(chipText.implicitWidth + 16, chip.maxWidth)
        implicitHeight: chipText.implicitHeight + 8
        radius: 12
        color: chip.roles.secondaryContainer || "#eeeeee"
        Label {
            id: chipText
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            verticalAlignment: Text.AlignVCenter
            text: ShownText.cut(chip.text)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 13
            color: chip.roles.onSecondaryContainer || chip.Material.foreground
        }
    }

    Badge {
        objectName: "historyDaysAgo"
        parent: card.background
        x: 8
        y: 6
        text: card.row.daysAgo || ""
    }
    Badge {
        objectName: "historyPrescriber"
        parent: card.background
        x: card.background.width - width - 8
        y: 6
        text: card.row.prescriber || ""
    }

    contentItem: ColumnLayout {
        spacing: 8
        RowLayout {
            Layout.fillWidth: true
            spacing: 14
            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 90
                spacing: 0
                Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(card.row.entryType || ""); font.pixelSize: 11; color: Material.secondaryTextColor }
                Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(card.row.day || ""); font.pixelSize: 26; font.bold: true }
                Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(card.row.monthYear || ""); font.pixelSize: 12 }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.maximumWidth: card.Window.width * 0.7
                spacing: 6
                Label {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: ShownText.cut(card.row.visitDetails || "", ShownText.blockLimit)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: card.row.medicines || []
                        delegate: Chip { required property string modelData; text: modelData; maxWidth: card.availableWidth - 110 }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    visible: text.length > 0
                    text: ShownText.cut(card.row.medicineNote || "", ShownText.blockLimit)
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.italic: true
                }
                Flow {
                    objectName: "historyVitals"
                    Layout.fillWidth: true
                    visible: (card.row.vitals || []).length > 0
                    spacing: 6
                    Repeater {
                        model: card.row.vitals || []
                        delegate: Chip { required property string modelData; text: modelData; maxWidth: card.availableWidth - 110 }
                    }
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 6
                    Repeater {
                        model: card.row.rubrics || []
                        delegate: Chip { required property string modelData; text: modelData; maxWidth: card.availableWidth - 110 }
                    }
                }
            }
        }
        Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }
        RowLayout {
            Layout.fillWidth: true
            IconButton {
                objectName: "prefillButton" + card.index
                visible: !card.row.isReviewOnly
                iconName: "content_copy"
                iconSize: 20
                toolTip: "Prefill prescription"
                onClicked: card.controller.prefillFromHistory(card.row.id)
            }
            Icon {
                visible: card.row.isReviewOnly === true
                Layout.leftMargin: 10
                name: "rate_review"
                size: 20
                color: Material.hintTextColor
            }
            Item { Layout.fillWidth: true }
            Label { text: ShownText.cut(card.row.daysText || ""); font.bold: true }
        }
    }
}
