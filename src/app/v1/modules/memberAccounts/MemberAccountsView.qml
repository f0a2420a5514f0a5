pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The ledger of one member: a card per entry (date, amount, method, remarks,
// the time it was made, Modify), a credit's receipt Print, and "Add New" for
// a payment received. The balance is in the title.
MemberPageFrame {
    id: view
    required property MemberAccountsController controller
    objectName: "memberAccountsView"
    pageController: view.controller
    showAdd: true

    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimaryColor: view.roles.onPrimary || "white"
    readonly property color creditColor: view.Material.color(Material.Green)
    readonly property color debitColor: "#CD5C5C"

    SinglePageDisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: entryRow
        floatingButton: view.floatingButton
    }

    Component {
        id: entryRow
        Item {
            id: row
            required property int index
            readonly property var entry: view.controller.entryRow(row.index)
            readonly property bool credit: row.entry.isCredit === true
            objectName: "ledgerRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 26

            Pane {
                id: card
                x: 12
                y: 14
                width: row.width - 24
                padding: 12
                background: Rectangle {
                    radius: 10
                    color: view.roles.secondaryContainer || view.Material.background
                }
                ColumnLayout {
                    width: parent.width
                    spacing: 8
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 6
                        spacing: 12
                        Rectangle {
                            implicitWidth: 76
                            implicitHeight: dateColumn.implicitHeight + 14
                            radius: 8
                            color: view.primaryColor
                            ColumnLayout {
                                id: dateColumn
                                anchors.centerIn: parent
                                spacing: 0
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.entry.day || "")
                                    font.pixelSize: 22
                                    font.bold: true
                                    color: view.onPrimaryColor
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut((row.entry.month || "") + " - " + (row.entry.year || ""))
                                    font.pixelSize: 12
                                    color: view.onPrimaryColor
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                objectName: "ledgerAmount"
                                Layout.fillWidth: true
                                text: ShownText.cut(row.entry.amount || "")
                                font.bold: true
                                font.pixelSize: 18
                                color: view.roles.onSecondaryContainer || view.Material.foreground
                            }
                            Label {
                                text: ShownText.cut(row.entry.method || "")
                                color: view.roles.onSecondaryContainer || view.Material.foreground
                            }
                            Label {
                                Layout.preferredWidth: Math.min(implicitWidth, view.width / 2)
                                text: ShownText.cut(row.entry.description || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: view.Material.secondaryTextColor
                            }
                        }
                        Icon {
                            objectName: "ledgerTypeIcon"
                            Layout.alignment: Qt.AlignVCenter
                            name: row.credit ? "south_west" : "north_east"
                            size: 30
                            color: row.credit ? view.creditColor : view.debitColor
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: view.Material.dividerColor
                    }
                    AbstractButton {
                        objectName: "modifyEntry" + row.index
                        Layout.fillWidth: true
                        implicitHeight: 36
                        onClicked: view.controller.prepareInputForm("EDIT", 0, view.controller.tab1Data.value(row.index, "id"))
                        contentItem: RowLayout {
                            Label {
                                Layout.fillWidth: true
                                text: ShownText.cut(row.entry.createdTime || "")
                                font.bold: true
                                color: view.primaryColor
                            }
                            Label {
                                text: "Modify"
                                font.bold: true
                                color: view.primaryColor
                            }
                            Icon { name: "arrow_forward"; size: 20; color: view.primaryColor }
                        }
                    }
                }
            }
            Rectangle {
                objectName: "ledgerTypeLabel"
                x: 24
                y: 2
                width: typeText.implicitWidth + 18
                height: 22
                radius: 11
                color: row.credit ? view.creditColor : view.debitColor
                Label {
                    id: typeText
                    anchors.centerIn: parent
                    text: ShownText.cut(row.entry.transType || "")
                    font.pixelSize: 12
                    color: "white"
                }
            }
            AbstractButton {
                objectName: "printEntry" + row.index
                visible: row.credit
                x: row.width - width - 24
                y: 0
                height: 26
                leftPadding: 10
                rightPadding: 10
                onClicked: view.controller.printEntry(row.index)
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
