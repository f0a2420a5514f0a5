pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One patient's finished visits: a card per visit with its date box, what
// was noted and prescribed, vitals and rubrics, the prescriber and medicine
// days, how long ago it was, and "Modify".
PatientPageFrame {
    id: view
    required property PatientPrescriptionsController controller
    objectName: "patientPrescriptionsView"
    pageController: view.controller

    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"

    SinglePageDisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
    }

    component Chip: Rectangle {
        id: chip
        property string text
        property color fill: view.roles.surface || "white"
        property color ink: view.Material.foreground
        property int pixelSize: 13
        property real maxWidth: 600
        implicitWidth: Math.min(chipText.implicitWidth + 18, chip.maxWidth)
        implicitHeight: chipText.implicitHeight + 8
        radius: 12
        color: chip.fill
        Label {
            id: chipText
            anchors.fill: parent
            anchors.leftMargin: 9
            anchors.rightMargin: 9
            verticalAlignment: Text.AlignVCenter
            text: ShownText.cut(chip.text)
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: chip.pixelSize
            color: chip.ink
        }
    }

    component Pill: Rectangle {
        id: pill
        property string text
        property string icon
        height: 24
        width: pillRow.implicitWidth + 18
        radius: 12
        color: view.roles.tertiary || view.primaryColor
        RowLayout {
            id: pillRow
            anchors.centerIn: parent
            spacing: 4
            Icon {
                visible: pill.icon.length > 0
                name: pill.icon
                size: 15
                color: view.roles.onTertiary || view.textOnPrimary
            }
            Label {
                text: ShownText.cut(pill.text)
                font.pixelSize: 12
                font.bold: true
                color: view.roles.onTertiary || view.textOnPrimary
            }
        }
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var visit: view.controller.visitRow(row.index)
            readonly property real chipWidth: Math.max(120, info.width)
            objectName: "visitRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 34

            Pane {
                id: card
                x: 12
                y: 18
                width: row.width - 24
                padding: 12
                topPadding: 20
                Material.elevation: 1
                background: Rectangle {
                    radius: 12
                    color: view.roles.secondaryContainer || view.Material.background
                }
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Rectangle {
                            objectName: "visitDateBox"
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: Math.max(55, dateColumn.implicitWidth + 12)
                            implicitHeight: Math.max(50, dateColumn.implicitHeight + 8)
                            radius: 8
                            color: view.primaryColor
                            ColumnLayout {
                                id: dateColumn
                                anchors.centerIn: parent
                                spacing: 0
                                Label {
                                    objectName: "visitEntryType"
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.visit.entryType || "")
                                    font.pixelSize: 9
                                    color: view.textOnPrimary
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.visit.day || "")
                                    font.pixelSize: 15
                                    font.bold: true
                                    color: view.textOnPrimary
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut((row.visit.month || "") + " - " + (row.visit.year || ""))
                                    font.pixelSize: 10
                                    color: view.textOnPrimary
                                }
                            }
                        }
                        ColumnLayout {
                            id: info
                            Layout.fillWidth: true
                            Layout.maximumWidth: view.width * 0.7
                            spacing: 6
                            Label {
                                Layout.fillWidth: true
                                Layout.bottomMargin: 2
                                visible: text.length > 0
                                text: ShownText.cut(row.visit.visitDetails || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.pixelSize: 14
                            }
                            Flow {
                                objectName: "medicineChips"
                                Layout.fillWidth: true
                                visible: (row.visit.medicines || []).length > 0
                                spacing: 6
                                Repeater {
                                    model: row.visit.medicines || []
                                    delegate: Chip {
                                        required property string modelData
                                        text: modelData
                                        maxWidth: row.chipWidth
                                    }
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: ShownText.cut(row.visit.medicineNote || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                font.italic: true
                                color: view.Material.secondaryTextColor
                            }
                            Flow {
                                objectName: "vitalsChips"
                                Layout.fillWidth: true
                                visible: (row.visit.vitals || []).length > 0
                                spacing: 6
                                Repeater {
                                    model: row.visit.vitals || []
                                    delegate: Chip {
                                        required property string modelData
                                        text: modelData
                                        maxWidth: row.chipWidth
                                    }
                                }
                            }
                            Flow {
                                objectName: "rubricChips"
                                Layout.fillWidth: true
                                Layout.topMargin: 2
                                visible: (row.visit.rubrics || []).length > 0
                                spacing: 6
                                Repeater {
                                    model: row.visit.rubrics || []
                                    delegate: Chip {
                                        required property string modelData
                                        text: modelData
                                        fill: view.primaryColor
                                        ink: view.textOnPrimary
                                        pixelSize: 14
                                        maxWidth: row.chipWidth
                                    }
                                }
                            }
                        }
                        Item { Layout.fillWidth: true }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: view.Material.dividerColor
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            objectName: "visitPrescriber"
                            Layout.fillWidth: true
                            text: ShownText.cut((row.visit.prescriber || "") + " | " + (row.visit.daysText || ""))
                            textFormat: Text.PlainText
                            font.bold: true
                            color: view.primaryColor
                            elide: Text.ElideRight
                        }
                        Icon {
                            objectName: "reviewOnlyMark"
                            visible: row.visit.isReviewOnly === true
                            name: "rate_review"
                            size: 20
                            color: view.Material.hintTextColor
                        }
                        Icon {
                            objectName: "repeatMark"
                            visible: row.visit.isRepeat === true
                            name: "replay"
                            size: 20
                            color: view.Material.hintTextColor
                        }
                        AbstractButton {
                            id: modify
                            objectName: "modifyButton" + row.index
                            leftPadding: 8
                            rightPadding: 4
                            implicitHeight: 34
                            onClicked: view.controller.modifyPastPrescription(row.index)
                            background: Rectangle {
                                radius: 6
                                color: modify.hovered ? (view.roles.surface || "white") : "transparent"
                            }
                            contentItem: RowLayout {
                                spacing: 2
                                Label { text: "Modify"; font.bold: true; color: view.primaryColor }
                                Icon { name: "arrow_forward"; size: 18; color: view.primaryColor }
                            }
                        }
                    }
                }
            }
            Pill {
                objectName: "daysAgoPill"
                x: 24
                y: 6
                text: (row.visit.daysCount !== undefined ? row.visit.daysCount : 0) + " Days Ago"
            }
            Pill {
                objectName: "printPill"
                x: row.width - width - 24
                y: 6
                text: "Print"
                icon: "print"
            }
        }
    }
}
