pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The visit history of one member: a card per finished visit with its date,
// prescription and medicines, how long ago it was, the doctor, and the
// visit's Print and Modify.
MemberPageFrame {
    id: view
    required property MemberProfileController controller
    objectName: "memberProfileView"
    pageController: view.controller

    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimaryColor: view.roles.onPrimary || "white"

    SinglePageDisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var visit: view.controller.visitRow(row.index)
            objectName: "visitRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 26

            Pane {
                id: card
                x: 12
                y: 14
                width: row.width - 24
                padding: 12
                Material.elevation: 2
                background: Rectangle {
                    radius: 10
                    color: view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        spacing: 12
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            implicitWidth: 84
                            implicitHeight: dateColumn.implicitHeight + 16
                            radius: 8
                            color: view.primaryColor
                            ColumnLayout {
                                id: dateColumn
                                anchors.centerIn: parent
                                spacing: 0
                                AppointmentStatus {
                                    Layout.alignment: Qt.AlignHCenter
                                    entryType: row.visit.entryType || ""
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.visit.day || "")
                                    font.pixelSize: 24
                                    font.bold: true
                                    color: view.onPrimaryColor
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut((row.visit.month || "") + " - " + (row.visit.year || ""))
                                    font.pixelSize: 12
                                    color: view.onPrimaryColor
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 6
                            Label {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: ShownText.cut(row.visit.visitDetails || "", ShownText.blockLimit)
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                font.pixelSize: 14
                            }
                            Flow {
                                Layout.fillWidth: true
                                spacing: 6
                                Repeater {
                                    model: row.visit.chips || []
                                    delegate: MedicinePill {
                                        required property var modelData
                                        kind: modelData.kind
                                        medicineName: modelData.name
                                        secondValue: modelData.second
                                        thirdValue: modelData.third
                                    }
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                visible: text.length > 0
                                text: ShownText.cut(row.visit.appNote || "", ShownText.blockLimit)
                                wrapMode: Text.Wrap
                                textFormat: Text.PlainText
                                color: view.Material.secondaryTextColor
                            }
                            Flow {
                                objectName: "rubricChips"
                                Layout.fillWidth: true
                                spacing: 6
                                Repeater {
                                    model: row.visit.rubrics || []
                                    delegate: Rectangle {
                                        id: rubric
                                        required property string modelData
                                        width: Math.min(rubricText.implicitWidth + 20, card.width - 130)
                                        height: rubricText.implicitHeight + 8
                                        radius: 12
                                        color: view.roles.secondaryContainer || view.Material.dividerColor
                                        Label {
                                            id: rubricText
                                            anchors.centerIn: parent
                                            width: Math.min(implicitWidth, rubric.width - 20)
                                            text: ShownText.cut(rubric.modelData, ShownText.blockLimit)
                                            textFormat: Text.PlainText
                                            wrapMode: Text.Wrap
                                            maximumLineCount: 2
                                            elide: Text.ElideRight
                                            font.pixelSize: 12
                                            color: view.roles.onSecondaryContainer || view.Material.foreground
                                        }
                                    }
                                }
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: view.Material.dividerColor
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            objectName: "visitDoctor"
                            Layout.fillWidth: true
                            text: ShownText.cut(row.visit.doctor || "")
                            font.bold: true
                            color: view.primaryColor
                            elide: Text.ElideRight
                        }
                        Button {
                            objectName: "modifyButton" + row.index
                            flat: true
                            text: "Modify"
                            font.capitalization: Font.MixedCase
                            font.bold: true
                            Material.foreground: view.primaryColor
                            onClicked: view.controller.modifyVisit(row.index)
                        }
                        IconButton {
                            iconName: "arrow_forward"
                            iconColor: view.primaryColor
                            onClicked: view.controller.modifyVisit(row.index)
                        }
                    }
                }
            }
            Rectangle {
                objectName: "daysAgoLabel"
                x: 24
                y: 2
                width: daysAgo.implicitWidth + 16
                height: 22
                radius: 11
                color: view.roles.tertiary || view.primaryColor
                Label {
                    id: daysAgo
                    anchors.centerIn: parent
                    text: (row.visit.daysAgo !== undefined ? row.visit.daysAgo : 0) + " Days Ago"
                    font.pixelSize: 12
                    color: view.roles.onTertiary || view.onPrimaryColor
                }
            }
            AbstractButton {
                objectName: "printButton" + row.index
                x: row.width - width - 24
                y: 0
                height: 26
                leftPadding: 10
                rightPadding: 10
                onClicked: view.controller.printVisit(row.index)
                background: Rectangle {
                    radius: 13
                    color: view.primaryColor
                }
                contentItem: RowLayout {
                    spacing: 4
                    Icon { name: "print"; size: 16; color: view.onPrimaryColor }
                    Label { text: "Print"; font.pixelSize: 12; color: view.onPrimaryColor }
                }
            }
        }
    }
}
