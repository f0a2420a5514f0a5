pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The prints list: the finished visits of the chosen days, each with a menu
// that opens its medicine slip or payment receipt; the filter button opens
// the drawer with the date range.
Page {
    id: view
    objectName: "allPrintsView"

    required property AllPrintsController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors

    header: MyTabBar {
        controller: view.controller
    }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
        floatingButton: filterButton
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "printVisit_" + row.index
            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: tile.implicitHeight + 18
            Rectangle {
                anchors.fill: parent
                anchors.margins: 3
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                radius: 8
                color: row.info.isTopd === true ? (view.roles.secondaryContainer || view.roles.secondary || Material.background)
                                                : (view.roles.surface || Material.background)
                border.width: 1
                border.color: view.roles.outlineVariant || Material.dividerColor
            }
            RowLayout {
                id: tile
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 12
                Item {
                    Layout.leftMargin: 14
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 6
                    implicitWidth: 40
                    implicitHeight: 40
                    ZoomProfileImage {
                        anchors.fill: parent
                        visible: (row.info.profileImage || "") !== ""
                        fileName: row.info.profileImage || ""
                    }
                    MyTextAvatar {
                        visible: (row.info.profileImage || "") === ""
                        text: row.info.name || ""
                        size: 40
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 1
                    Label {
                        objectName: "printVisitName"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.name || "")
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.favour || "")
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        color: Material.secondaryTextColor
                    }
                    Label {
                        objectName: "printVisitDay"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.day || "")
                        color: Material.secondaryTextColor
                    }
                    // The registration number; it does nothing when pressed.
                    Button {
                        objectName: "printVisitRegNo"
                        flat: true
                        focusPolicy: Qt.NoFocus
                        padding: 2
                        leftPadding: 0
                        topInset: 0
                        bottomInset: 0
                        font.capitalization: Font.MixedCase
                        contentItem: RowLayout {
                            spacing: 4
                            Icon { name: "badge"; size: 16; color: view.roles.primary || Material.primary }
                            Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; font.pixelSize: 13; textFormat: Text.PlainText }
                        }
                    }
                }
                ToolButton {
                    id: optionsButton
                    objectName: "printOptions_" + row.index
                    Layout.rightMargin: 10
                    ToolTip.visible: hovered
                    ToolTip.text: "Options"
                    contentItem: Icon { name: "more_vert"; size: 22 }
                    onClicked: slipMenu.open()
                    Menu {
                        id: slipMenu
                        objectName: "printMenu_" + row.index
                        width: 230
                        x: optionsButton.width - slipMenu.width
                        y: optionsButton.height
                        Repeater {
                            model: {
                                const entries = [{ text: "Medicine Slip", value: "MEDICINE_SLIP", ticked: row.info.isMedicinePrinted === true }]
                                if (row.info.isPaymentDone === true)
                                    entries.push({ text: "Payment Receipt", value: "PAYMENT_SLIP", ticked: row.info.isPaymentPrinted === true })
                                return entries
                            }
                            delegate: MenuItem {
                                id: entry
                                required property var modelData
                                objectName: "printMenuItem_" + entry.modelData.value
                                contentItem: RowLayout {
                                    spacing: 10
                                    Label {
                                        Layout.fillWidth: true
                                        text: ShownText.cut(entry.modelData.text)
                                        color: view.roles.primary || Material.primary
                                    }
                                    Icon {
                                        objectName: "printedMark"
                                        visible: entry.modelData.ticked
                                        name: "check"
                                        size: 20
                                        color: view.roles.primary || Material.primary
                                    }
                                }
                                onTriggered: view.controller.openSlip(row.index, entry.modelData.value)
                            }
                        }
                    }
                }
            }
        }
    }

    FloatingButton {
        id: filterButton
        objectName: "filterButton"
        iconName: "filter_list"
        toolTipText: "Filter"
        onClicked: filters.open()
    }

    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "printFilters"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                DateRangeFilterField {
                    Layout.fillWidth: true
                    fromDay: view.appState ? view.appState.printsFromDate : ""
                    toDay: view.appState ? view.appState.printsToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.chooseDateRange(fromDay, toDay)
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
