pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The payment desk: the visits waiting to be billed, each opening its
// payment form; the filter button opens the cabin filter.
Page {
    id: view
    required property ClinicPaymentController controller
    objectName: "clinicPaymentView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimary: view.roles.onPrimary || "white"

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
                Item { implicitHeight: 16 }
                Label { text: "Cabin"; font.pixelSize: 12 }
                ComboBox {
                    id: cabin
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    model: view.gc ? view.gc.prescriberFilterDropdown : []
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.gc ? Math.max(0, cabin.indexOfValue(view.gc.clinicPaymentPrescriberFilter)) : 0
                    onActivated: view.controller.cabinChosen(cabin.currentValue || "")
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
            objectName: "paymentVisit" + row.index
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
                TapArea {
                    objectName: "paymentVisitTap" + row.index
                    anchors.fill: parent
                    onTapped: view.controller.openVisit(row.index)
                }
                RowLayout {
                    id: content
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
                            objectName: "paymentVisitName" + row.index
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.memberName || "")
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            ZoomProfileImageOld {
                                visible: (row.info.profileImage || "").length > 0
                                fileName: row.info.profileImage || ""
                            }
                            Label {
                                Layout.fillWidth: true
                                text: ShownText.cut(row.info.favour || "")
                                textFormat: Text.PlainText
                                color: view.Material.secondaryTextColor
                                elide: Text.ElideRight
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.address || "")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: view.Material.secondaryTextColor
                            elide: Text.ElideRight
                        }
                    }
                    Button {
                        focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                        objectName: "paymentRegNo" + row.index
                        Layout.alignment: Qt.AlignVCenter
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
                            implicitHeight: 32
                            radius: 6
                            color: "transparent"
                            border.width: row.info.isCase === true ? 1.5 : 0
                            border.color: view.roles.tertiary || "#7D5260"
                        }
                    }
                }
            }
        }
    }
}
