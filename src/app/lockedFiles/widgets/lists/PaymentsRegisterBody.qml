pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The body of both workspaces' payments registers: the payments received in
// the chosen range, the filter button and a drawer with the range, the
// prescriber and the shift, the count and the total, and the spreadsheet
// export. The workspace's view passes the filters its app-wide state holds.
Item {
    id: view
    required property PaymentsRegisterController controller
    // The filters in force: days as "yyyy-MM-dd", the chosen staff id and
    // shift ("" for all).
    property string fromDay
    property string toDay
    property string prescriberValue
    property var prescriberChoices: []
    property string prescriberLabel: "Prescriber"
    property string shiftValue
    // The shift choices as {value, text}, "All" (empty) first.
    property var shiftChoices: []
    property string totalAmountText
    // Bill details: the registration number as a chip and the bill lines'
    // dialog; otherwise the place before the number and the source as a chip.
    property bool billDetails: false
    // The roomier row (larger date box, wider inset).
    property bool roomy: false
    signal amountClicked(string paymentId)

    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filterDrawer.open() }
    }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: paymentRow
        floatingButton: filterButton
    }

    FloatingButton {
        id: filterButton
        objectName: "filterButton"
        iconName: "filter_list"
        toolTipText: "Filter"
        onClicked: view.controller.openEndDrawerRequested()
    }

    CalculationDetailsDialog {
        id: calculationDialog
    }

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            objectName: "filterDrawer"
            page: view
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
                    Rectangle { Layout.fillWidth: true; Layout.topMargin: 8; implicitHeight: 1; color: view.Material.dividerColor }
                    Item { implicitHeight: 6 }
                    DateRangeFilterField {
                        Layout.fillWidth: true
                        fromDay: view.fromDay
                        toDay: view.toDay
                        onRangeChosen: (fromDay, toDay) => view.controller.dateRangeChosen(fromDay, toDay)
                    }
                    Item { implicitHeight: 20 }
                    Label { text: view.prescriberLabel; font.pixelSize: 12 }
                    ComboBox {
                        id: prescriber
                        objectName: "filter1Cabin"
                        Layout.fillWidth: true
                        flat: true
                        model: view.prescriberChoices
                        textRole: "text"
                        valueRole: "value"
                        currentIndex: Math.max(0, prescriber.indexOfValue(view.prescriberValue))
                        onActivated: view.controller.prescriberChosen(prescriber.currentValue || "")
                    }
                    Item { implicitHeight: 20 }
                    Label { text: "Shift"; font.pixelSize: 12 }
                    ComboBox {
                        id: shift
                        objectName: "filter1Shift"
                        Layout.fillWidth: true
                        flat: true
                        model: view.shiftChoices
                        textRole: "text"
                        valueRole: "value"
                        currentIndex: Math.max(0, shift.indexOfValue(view.shiftValue))
                        onActivated: view.controller.shiftChosen(shift.currentValue || "")
                    }
                    Item { implicitHeight: 20 }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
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
                            text: ShownText.cut(view.totalAmountText)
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
                x: view.roomy ? 12 : 8
                y: 5
                width: row.width - 2 * card.x
                padding: 12
                background: Rectangle {
                    radius: 10
                    color: row.info.isTopd === true ? (view.roles.secondaryContainer || "#E8DEF8")
                                                    : (view.roles.surface || view.Material.background)
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                RowLayout {
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: view.roomy ? 64 : 60
                        implicitHeight: view.roomy ? 60 : 50
                        radius: 8
                        color: view.primaryColor
                        Column {
                            anchors.centerIn: parent
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.day || "")
                                font.bold: true
                                font.pixelSize: view.roomy ? 20 : 18
                                color: view.textOnPrimary
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.monthYear || "")
                                font.pixelSize: view.roomy ? 11 : 10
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
                            visible: view.billDetails
                            text: ShownText.cut(row.info.sourceMethod || "")
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 13
                        }
                        RowLayout {
                            visible: !view.billDetails
                            spacing: 4
                            Label { text: ShownText.cut(row.info.place || ""); textFormat: Text.PlainText; font.pixelSize: 13 }
                            Icon { name: "badge"; size: 16; color: view.primaryColor }
                            Label { text: ShownText.cut(row.info.regNo || ""); textFormat: Text.PlainText; font.pixelSize: 13; font.bold: true }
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
                                onClicked: view.amountClicked(row.info.id || "")
                            }
                            Button {
                                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                                objectName: "paymentRegNo_" + row.index
                                visible: view.billDetails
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
                            Button {
                                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                                visible: !view.billDetails
                                flat: true
                                text: row.info.source || ""
                                font.capitalization: Font.MixedCase
                                topInset: 0
                                bottomInset: 0
                                background: Rectangle {
                                    implicitHeight: 32
                                    radius: 6
                                    color: "transparent"
                                    border.width: 1
                                    border.color: view.Material.dividerColor
                                }
                            }
                            IconButton {
                                objectName: "paymentDetails_" + row.index
                                visible: view.billDetails && row.info.hasFactors === true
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
