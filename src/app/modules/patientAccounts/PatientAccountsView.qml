pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// One patient's ledger: the balance chip in the bar, a card per transaction
// (date, amount, method, remarks, the time it was made, Modify), a bill's
// "Calculation Details", a payment's "Print", and "Add New" for a payment.
Page {
    id: view
    objectName: "patientAccountsView"

    required property PatientAccountsController controller
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"
    readonly property color creditColor: Material.color(Material.Green)
    readonly property color debitColor: Material.color(Material.Red)
    readonly property bool pageLoading: view.controller.isPageLoading

    header: ToolBar {
        objectName: "ledgerBar"
        visible: !view.pageLoading
        Material.background: view.primaryColor
        Material.foreground: view.textOnPrimary
        RowLayout {
            anchors.fill: parent
            spacing: 0
            IconButton {
                objectName: "ledgerBackButton"
                iconName: "arrow_back"
                toolTip: "Back"
                iconColor: view.textOnPrimary
                onClicked: view.controller.goBack()
            }
            Label {
                objectName: "ledgerTitle"
                Layout.fillWidth: true
                text: ShownText.cut(view.controller.tab1Title)
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 20
                font.bold: true
                maximumLineCount: 1
                elide: Text.ElideRight
                color: view.textOnPrimary
            }
            Rectangle {
                objectName: "balanceChip"
                readonly property bool owed: view.controller.balanceOwed
                implicitWidth: chipText.implicitWidth + 24
                implicitHeight: 32
                radius: 16
                color: owed ? (view.roles.error || Material.color(Material.Red)) : view.primaryColor
                border.width: 1
                border.color: owed ? "transparent" : view.textOnPrimary
                Label {
                    id: chipText
                    objectName: "balanceChipText"
                    anchors.centerIn: parent
                    text: ShownText.cut(view.controller.balanceText)
                    font.bold: true
                    color: parent.owed ? (view.roles.onError || "white") : view.textOnPrimary
                }
            }
            Item { implicitWidth: 5 }
        }
    }

    SkeletonLoader {
        anchors.fill: parent
        anchors.margins: 15
        visible: view.pageLoading
    }

    SinglePageDisplayArea {
        anchors.fill: parent
        visible: !view.pageLoading
        controller: view.controller
        showSearch: false
        rowDelegate: transactionRow
        floatingButton: addButton
    }

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: !view.pageLoading
        placeholder: view.controller.isLoadingTab1
        iconName: "add"
        iconSize: 34
        toolTipText: "Add New"
        onClicked: view.controller.prepareInputForm("NEW", 0)
    }

    CalculationDetailsDialog {
        id: details
    }

    Component {
        id: transactionRow
        Item {
            id: row
            required property int index
            readonly property var entry: view.controller.rowView(row.index)
            readonly property bool credit: row.entry.isCredit === true
            readonly property color typeColor: row.credit ? view.creditColor : view.debitColor
            objectName: "ledgerRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 30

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
                        Layout.topMargin: 8
                        spacing: 12
                        Rectangle {
                            implicitWidth: 75
                            implicitHeight: 75
                            radius: 8
                            color: view.primaryColor
                            ColumnLayout {
                                anchors.centerIn: parent
                                spacing: 0
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.entry.day || "")
                                    font.pixelSize: 32
                                    font.bold: true
                                    color: view.textOnPrimary
                                }
                                Label {
                                    Layout.alignment: Qt.AlignHCenter
                                    text: ShownText.cut(row.entry.monthYear || "")
                                    font.pixelSize: 12
                                    color: view.textOnPrimary
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            RowLayout {
                                spacing: 4
                                Label {
                                    objectName: "ledgerAmount"
                                    text: ShownText.cut(row.entry.amount || "")
                                    font.bold: true
                                    font.pixelSize: 18
                                    color: view.roles.onSecondaryContainer || view.Material.foreground
                                }
                                IconButton {
                                    objectName: "calculationInfo" + row.index
                                    visible: row.entry.hasLines === true
                                    iconName: "info"
                                    iconSize: 20
                                    toolTip: "Calculation Details"
                                    onClicked: {
                                        details.lines = view.controller.calculationDetails(row.index)
                                        details.open()
                                    }
                                }
                            }
                            Label {
                                objectName: "ledgerMethod"
                                text: ShownText.cut(row.entry.method || "")
                                textFormat: Text.PlainText
                                color: view.roles.onSecondaryContainer || view.Material.foreground
                            }
                            Label {
                                Layout.preferredWidth: Math.min(implicitWidth, view.width / 2)
                                text: ShownText.cut(row.entry.remarks || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: view.Material.secondaryTextColor
                            }
                        }
                        Item { Layout.fillWidth: true }
                        Rectangle {
                            Layout.alignment: Qt.AlignVCenter
                            implicitWidth: 44
                            implicitHeight: 44
                            radius: 22
                            color: "transparent"
                            border.width: 2
                            border.color: row.typeColor
                            Icon {
                                objectName: "ledgerTypeIcon"
                                anchors.centerIn: parent
                                name: row.credit ? "south_west" : "north_east"
                                size: 26
                                color: row.typeColor
                            }
                        }
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: view.Material.dividerColor
                    }
                    AbstractButton {
                        objectName: "modifyTransaction" + row.index
                        Layout.fillWidth: true
                        implicitHeight: 36
                        onClicked: view.controller.prepareInputForm("EDIT", 0, row.entry.id || "")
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
                height: 24
                radius: 12
                color: row.typeColor
                Label {
                    id: typeText
                    anchors.centerIn: parent
                    text: ShownText.cut(row.entry.type || "")
                    font.pixelSize: 12
                    font.bold: true
                    color: "white"
                }
            }
            AbstractButton {
                objectName: "printTransaction" + row.index
                visible: row.credit
                x: row.width - width - 24
                y: 0
                height: 28
                leftPadding: 12
                rightPadding: 12
                onClicked: view.controller.printTransaction(row.index)
                background: Rectangle {
                    radius: 14
                    color: view.primaryColor
                }
                contentItem: RowLayout {
                    spacing: 4
                    Icon { name: "print"; size: 16; color: view.textOnPrimary }
                    Label { text: "Print"; font.pixelSize: 12; font.bold: true; color: view.textOnPrimary }
                }
            }
        }
    }
}
