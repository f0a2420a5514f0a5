pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The OPD register: the payments received in the chosen range, a filter
// drawer with the range, the cabin and the shift, the count and the total,
// and the spreadsheet export.
Page {
    id: view
    required property OpdRegisterController controller
    objectName: "opdRegisterView"

    readonly property GlobalController gc: Locator.findByName("v1::GlobalController") as GlobalController
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimary: view.roles.onPrimary || "white"

    header: MyTabBar { controller: view.controller }

    MyTab1DisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: paymentRow
    }

    RoundButton {
        objectName: "filterButton"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        highlighted: true
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: "Filter"
        contentItem: Item {
            Icon { anchors.centerIn: parent; name: "filter_list"; size: 26; color: view.onPrimary }
        }
        onClicked: filterDrawer.open()
    }

    Drawer {
        id: filterDrawer
        objectName: "filterDrawer"
        edge: Qt.RightEdge
        width: Math.min(360, view.width * 0.9)
        height: view.height
        y: view.y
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
                    fromDay: view.gc ? view.gc.opdRegisterFromDate : ""
                    toDay: view.gc ? view.gc.opdRegisterToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.dateRangeChosen(fromDay, toDay)
                }
                Item { implicitHeight: 20 }
                Label { text: "Cabin"; font.pixelSize: 12 }
                ComboBox {
                    id: cabin
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    model: view.gc ? view.gc.prescriberFilterDropdown : []
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.gc ? Math.max(0, cabin.indexOfValue(view.gc.opdRegisterPrescriberFilter)) : 0
                    onActivated: view.controller.cabinChosen(cabin.currentValue || "")
                }
                Item { implicitHeight: 20 }
                Label { text: "Shift"; font.pixelSize: 12 }
                ComboBox {
                    id: shift
                    objectName: "filter1Shift"
                    Layout.fillWidth: true
                    flat: true
                    model: [{ value: "", text: "All" }, { value: "160000", text: "Before 4 PM" }, { value: "160001", text: "After 4 PM" }]
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.gc ? Math.max(0, shift.indexOfValue(view.gc.opdRegisterShiftFilter)) : 0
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
                Label {
                    objectName: "totalAmount"
                    Layout.topMargin: 6
                    text: ShownText.cut("Total : " + view.controller.totalAmount)
                    font.bold: true
                    font.pixelSize: 16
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
                    visible: !view.controller.isLoadingTab1 && !view.controller.isExporting
                    highlighted: true
                    font.capitalization: Font.MixedCase
                    contentItem: RowLayout {
                        spacing: 8
                        Item { Layout.fillWidth: true }
                        Icon { name: "table_view"; size: 20; color: view.onPrimary }
                        Label { text: "Download Excel"; color: view.onPrimary; font.bold: true }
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
            readonly property var info: view.controller.paymentRow(row.index)
            objectName: "paymentRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 10

            Pane {
                id: card
                x: 12
                y: 5
                width: row.width - 24
                padding: 12
                background: Rectangle {
                    radius: 10
                    color: row.info.isTopd === true ? (view.roles.secondaryContainer || "#E8DEF8") : view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                RowLayout {
                    width: parent.width
                    spacing: 14
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 64
                        implicitHeight: 60
                        radius: 8
                        color: view.primaryColor
                        Column {
                            anchors.centerIn: parent
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.day || "")
                                font.bold: true
                                font.pixelSize: 20
                                color: view.onPrimary
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: ShownText.cut(row.info.monthYear || "")
                                font.pixelSize: 11
                                color: view.onPrimary
                            }
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.memberName || "")
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Label { text: ShownText.cut(row.info.favour || ""); textFormat: Text.PlainText; color: view.Material.secondaryTextColor }
                        RowLayout {
                            spacing: 4
                            Label { text: ShownText.cut(row.info.tehsil || ""); textFormat: Text.PlainText; font.pixelSize: 13 }
                            Icon { name: "badge"; size: 16; color: view.primaryColor }
                            Label { text: ShownText.cut(row.info.regNo || ""); textFormat: Text.PlainText; font.pixelSize: 13; font.bold: true }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Button {
                                objectName: "paymentAmount" + row.index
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
                                onClicked: view.controller.prepareInputForm("EDIT", 0, row.info.id || "")
                            }
                            Button {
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
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.line4 || "", ShownText.blockLimit)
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
