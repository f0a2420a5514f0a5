pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The body of both workspaces' tentative follow-ups: a row per expected
// patient (call, WhatsApp, visit date + medicine days = tentative date), the
// filter button and a drawer with the date range, the prescriber and the
// count. The workspace's view passes the filters its app-wide state holds.
Item {
    id: view
    required property FollowUpListController controller
    // The filters in force: days as "yyyy-MM-dd", the chosen staff id ("" for all).
    property string fromDay
    property string toDay
    property string prescriberValue
    property var prescriberChoices: []
    property string prescriberLabel: "Prescriber"
    signal prescriberPicked(string staffId)

    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filterDrawer.open() }
    }

    MyTab1DisplayArea {
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: followUpRow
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
                        id: cabin
                        objectName: "filter1Cabin"
                        Layout.fillWidth: true
                        flat: true
                        model: view.prescriberChoices
                        textRole: "text"
                        valueRole: "value"
                        currentIndex: Math.max(0, cabin.indexOfValue(view.prescriberValue))
                        onActivated: view.prescriberPicked(cabin.currentValue || "")
                    }
                    Item { implicitHeight: 20 }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
                    Label {
                        objectName: "totalCount"
                        Layout.topMargin: 12
                        text: "Total Count : " + view.controller.totalCount
                        font.bold: true
                        font.pixelSize: 16
                    }
                }
            }
        }
    }

    Component {
        id: followUpRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.followUpRow(row.index)
            objectName: "followUpRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 12

            Pane {
                id: card
                x: 12
                y: 6
                width: row.width - 24
                padding: 12
                background: Rectangle {
                    radius: 10
                    color: view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                RowLayout {
                    width: parent.width
                    spacing: 14
                    Item {
                        Layout.alignment: Qt.AlignTop
                        implicitWidth: 44
                        implicitHeight: 44
                        MyTextAvatar {
                            anchors.centerIn: parent
                            visible: (row.info.profileImage || "").length === 0
                            text: row.info.name || ""
                            size: 44
                        }
                        ZoomProfileImage {
                            anchors.centerIn: parent
                            visible: (row.info.profileImage || "").length > 0
                            fileName: row.info.profileImage || ""
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 5
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.name || "")
                            font.bold: true
                            font.pixelSize: 16
                            elide: Text.ElideRight
                        }
                        Label { text: ShownText.cut(row.info.favour || ""); color: view.Material.secondaryTextColor }
                        Label {
                            objectName: "followUpPlace"
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.place || "")
                            elide: Text.ElideRight
                            color: view.Material.secondaryTextColor
                        }
                        Button {
                            focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                            objectName: "regNoButton"
                            flat: true
                            padding: 4
                            leftPadding: 10
                            rightPadding: 10
                            background: Rectangle { radius: 6; color: view.roles.inversePrimary || view.roles.primaryContainer || "transparent" }
                            contentItem: RowLayout {
                                spacing: 6
                                Icon { name: "badge"; size: 18; color: view.primaryColor }
                                Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; color: view.primaryColor }
                            }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 8
                            Button {
                                objectName: "callButton" + row.index
                                flat: true
                                font.capitalization: Font.MixedCase
                                contentItem: RowLayout {
                                    spacing: 6
                                    Icon { name: "phone"; size: 18; color: view.primaryColor }
                                    Label { text: ShownText.cut(row.info.contact || ""); color: view.primaryColor }
                                }
                                onClicked: view.controller.callPatient(row.index)
                            }
                            Button {
                                objectName: "whatsAppButton" + row.index
                                visible: (row.info.whatsApp || "").length > 0
                                flat: true
                                contentItem: RowLayout {
                                    spacing: 6
                                    Icon { name: "whatsapp"; size: 18; color: "#25D366" }
                                    Label { text: ShownText.cut(row.info.whatsApp || ""); color: "#25D366" }
                                }
                                onClicked: view.controller.openWhatsApp(row.index)
                            }
                        }
                        Label {
                            objectName: "followUpDates"
                            text: ShownText.cut(row.info.dates || "")
                            font.bold: true
                        }
                    }
                }
            }
        }
    }
}
