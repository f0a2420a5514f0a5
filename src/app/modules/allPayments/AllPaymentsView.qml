pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The payments register: the payments received in the chosen range, a
// filter drawer with the range, the prescriber and the shift, the count and
// the total, and the spreadsheet export.
Page {
    id: view
    objectName: "allPaymentsView"

    required property AllPaymentsController controller
    readonly property GlobalStateController appState: Locator.findByName("GlobalStateController") as GlobalStateController
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"

    header: MyTabBar {
        controller: view.controller
    }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: paymentRow
    }

    RoundButton {
        objectName: "filterButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        highlighted: true
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Filter"
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: "filter_list"; size: 26; color: view.textOnPrimary }
        }
        onClicked: view.controller.openEndDrawerRequested()
    }

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filterDrawer.open() }
    }

    CalculationDetailsDialog {
        id: calculationDialog
    }

    Drawer {
        id: filterDrawer
        objectName: "filterDrawer"
        edge: Qt.RightEdge
        width: Math.min(360, view.width * 0.9)
        // As tall as the window: the drawer lies over the whole window.
        height: Overlay.overlay ? Overlay.overlay.height : view.height
        Flickable {
            anchors.fill: parent
            contentHeight: filters.implicitHeight + 32
            clip: true
            ColumnLayout {
                id: filters
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 0
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Item { implicitHeight: 6 }
                DateRangeFilterField {
                    Layout.fillWidth: true
                    firstDate: new Date(1970, 0, 1)
                    lastDate: new Date(2030, 0, 1)
                    fromDay: view.appState ? view.appState.paymentsFromDate : ""
                    toDay: view.appState ? view.appState.paymentsToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.dateRangeChosen(fromDay, toDay)
                }
                Item { implicitHeight: 20 }
                Label { text: "Prescriber"; font.pixelSize: 12 }
                ComboBox {
                    id: prescriber
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.appState ? Math.max(0, prescriber.indexOfValue(view.appState.paymentsPrescriberFilter)) : 0
                    onActivated: view.controller.prescriberChosen(prescriber.currentValue || "")
                }
                Item { implicitHeight: 20 }
                Label { text: "Shift"; font.pixelSize: 12 }
                ComboBox {
                    id: shift
                    objectName: "filter1Shift"
                    Layout.fillWidth: true
                    flat: true
                    model: [{ value: "", text: "All" }, { value: "160000", text: "Before 4 PM" }, { value: "235959", text: "After 4 PM" }]
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.appState ? Math.max(0, shift.indexOfValue(view.appState.paymentsShiftFilter)) : 0
                    onActivated: view.controller.shiftChosen(shift.currentValue || "")
                }
                Item { implicitHeight: 20 }
                MenuSeparator { Layout.fillWidth: true }
                Label {
                    objectName: "totalCount"
                    Layout.topMargin: 12
                    text: "Total Count : " + view.controller.totalCount
                    font.pixelSize: 15
                }
                RowLayout {
                    Layout.topMargin: 6
                    Label { text: "Total : "; font.pixelSize: 16 }
                    Label {
                        objectName: "totalAmount"
                        text: ShownText.cut(view.controller.totalAmountText)
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                Item { implicitHeight: 14 }
                BusyIndicator {
                    objectName: "sheetProgress"
                    Layout.alignment: Qt.AlignHCenter
                    visible: view.controller.isLoadingTab1 || view.controller.isExporting
                    running: visible
                }
                Button {
                    objectName: "downloadExcel"
                    Layout.fillWidth: true
                    Layout.maximumWidth: 420
                    visible: !view.controller.isLoadingTab1 && !view.controller.isExporting
                    highlighted: true
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Icon { name: "table_view"; size: 20; color: view.textOnPrimary }
                        Label { text: "Download Excel"; color: view.textOnPrimary; font.bold: true }
                        Item { Layout.fillWidth: true }
                    }
                    onClicked: view.controller.downloadExcel()
                }
            }
        }
    }

    Component {
        id: paymentRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "paymentRow_" + row.index
            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: card.implicitHeight + 10

            Pane {
                id: card
                x: 8
                y: 5
                width: row.width - 16
                padding: 12
                background: Rectangle {
                    radius: 10
                    color: view.roles.surface || view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                RowLayout {
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 60
                        implicitHeight: 50
                        radius: 8
                        color: view.primaryColor
                        Column {
                            anchors.centerIn: parent
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.day || "")
                                font.bold: true
                                font.pixelSize: 18
                                color: view.textOnPrimary
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.monthYear || "")
                                font.pixelSize: 10
                                color: view.textOnPrimary
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.name || "")
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.favour || "")
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            color: view.Material.secondaryTextColor
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.sourceMethod || "")
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 13
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Button {
                                objectName: "paymentAmount_" + row.index
                                flat: true
                                text: row.info.amount || ""
                                font.capitalization: Font.MixedCase
                                font.bold: true
                                topInset: 0
                                bottomInset: 0
                                Material.foreground: view.primaryColor
                                background: Rectangle {
                                    implicitHeight: 32
                                    radius: 6
                                    color: "transparent"
                                    border.width: 1
                                    border.color: view.primaryColor
                                }
                                onClicked: SharedActions.openTransactionForm(view.controller, row.info.id || "")
                            }
                            Button {
                                objectName: "paymentRegNo_" + row.index
                                topInset: 0
                                bottomInset: 0
                                highlighted: true
                                font.capitalization: Font.MixedCase
                                contentItem: RowLayout {
                                    spacing: 4
                                    Icon { name: "badge"; size: 16; color: view.textOnPrimary }
                                    Label { text: ShownText.cut(row.info.regNo || ""); textFormat: Text.PlainText; font.bold: true; color: view.textOnPrimary }
                                }
                                background: Rectangle {
                                    implicitHeight: 32
                                    radius: 6
                                    color: view.primaryColor
                                }
                            }
                            IconButton {
                                objectName: "paymentDetails_" + row.index
                                visible: row.info.hasFactors === true
                                iconName: "info"
                                iconColor: view.primaryColor
                                toolTip: "Calculation Details"
                                onClicked: {
                                    calculationDialog.lines = view.controller.calculationFactors(row.index)
                                    calculationDialog.open()
                                }
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: text.length > 0
                            text: ShownText.cut(row.info.lastLine || "", ShownText.blockLimit)
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.pixelSize: 13
                            color: view.Material.secondaryTextColor
                        }
                    }
                }
            }
        }
    }
}
