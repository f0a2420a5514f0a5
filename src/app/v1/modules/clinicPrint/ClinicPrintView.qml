pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The print and share list: the finished visits of the chosen days, each
// with a menu that re-opens its medicine slip or, once paid, its receipt.
Page {
    id: view
    required property ClinicPrintController controller
    objectName: "clinicPrintView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary

    header: MyTabBar { controller: view.controller }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
        floatingButton: filterButton
    }

    FloatingButton {
        id: filterButton
        objectName: "filterButton"
        iconName: "filter_list"
        toolTipText: "Filter"
        onClicked: filterDrawer.open()
    }

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            objectName: "filterDrawer"
            page: view
            ColumnLayout {
                x: 16
                y: 16
                width: parent.width - 32
                spacing: 0
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                Rectangle { Layout.fillWidth: true; Layout.topMargin: 8; implicitHeight: 1; color: view.Material.dividerColor }
                Item { implicitHeight: 6 }
                DateRangeFilterField {
                    Layout.fillWidth: true
                    fromDay: view.gc ? view.gc.clinicPrintFromDate : ""
                    toDay: view.gc ? view.gc.clinicPrintToDate : ""
                    onRangeChosen: (fromDay, toDay) => view.controller.dateRangeChosen(fromDay, toDay)
                }
            }
        }
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "printVisit" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 10

            Pane {
                id: card
                x: 12
                y: 5
                width: row.width - 24
                padding: 12
                contentHeight: content.implicitHeight
                background: Rectangle {
                    radius: 10
                    color: row.info.isTopd === true ? (view.roles.secondaryContainer || "#E8DEF8") : view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                RowLayout {
                    id: content
                    width: parent.width
                    spacing: 14
                    Item {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 44
                        implicitHeight: 44
                        MyTextAvatar {
                            objectName: "printAvatar" + row.index
                            anchors.centerIn: parent
                            visible: (row.info.profileImage || "").length === 0
                            text: row.info.memberName || ""
                            size: 44
                        }
                        ZoomProfileImageOld {
                            anchors.centerIn: parent
                            visible: (row.info.profileImage || "").length > 0
                            fileName: row.info.profileImage || ""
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
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.favour || "")
                            textFormat: Text.PlainText
                            color: view.Material.secondaryTextColor
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.address || "")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: view.Material.secondaryTextColor
                            elide: Text.ElideRight
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Button {
                                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                                flat: true
                                font.capitalization: Font.MixedCase
                                topInset: 0
                                bottomInset: 0
                                contentItem: RowLayout {
                                    spacing: 4
                                    Icon { name: "badge"; size: 16; color: view.primaryColor }
                                    Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; color: view.primaryColor }
                                }
                                background: Rectangle {
                                    implicitHeight: 30
                                    radius: 6
                                    color: "transparent"
                                    border.width: row.info.isCase === true ? 2 : 0
                                    border.color: view.roles.tertiary || "#7D5260"
                                }
                            }
                            Label {
                                objectName: "printDate" + row.index
                                visible: (row.info.dateLine || "").length > 0
                                height: 30
                                verticalAlignment: Text.AlignVCenter
                                text: ShownText.cut(row.info.dateLine || "")
                                font.pixelSize: 13
                            }
                        }
                    }
                    ToolButton {
                        id: menuButton
                        objectName: "printOptions" + row.index
                        Layout.alignment: Qt.AlignVCenter
                        ToolTip.visible: hovered
                        ToolTip.text: "Options"
                        contentItem: Item {
                            implicitWidth: 24
                            implicitHeight: 24
                            Icon { anchors.centerIn: parent; name: "more_vert"; size: 24 }
                        }
                        onClicked: documents.open()
                        Menu {
                            id: documents
                            objectName: "printMenu" + row.index
                            // Kept inside the window near its bottom edge.
                            margins: 8
                            y: menuButton.height
                            x: menuButton.width - documents.implicitWidth
                            MenuItem {
                                objectName: "printMedicine" + row.index
                                contentItem: RowLayout {
                                    spacing: 8
                                    Label { Layout.fillWidth: true; text: "Medicine Slip" }
                                    Icon { visible: row.info.isMedicinePrinted === true; name: "check"; size: 18; color: view.primaryColor }
                                }
                                onTriggered: view.controller.openDocument(row.index, "Medicine")
                            }
                            MenuItem {
                                objectName: "printPayment" + row.index
                                visible: row.info.isPaymentDone === true
                                height: visible ? implicitHeight : 0
                                contentItem: RowLayout {
                                    spacing: 8
                                    Label { Layout.fillWidth: true; text: "Payment Receipt" }
                                    Icon { visible: row.info.isPaymentPrinted === true; name: "check"; size: 18; color: view.primaryColor }
                                }
                                onTriggered: view.controller.openDocument(row.index, "Payment")
                            }
                        }
                    }
                }
            }
        }
    }
}
