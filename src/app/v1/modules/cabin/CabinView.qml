pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The cabin queue: three tabs of today's visits (waiting ordinary visits,
// waiting case visits, prescribed visits), a card per visit with its token,
// the clinic's text templates and a WhatsApp chat, and a filter drawer with
// the cabin.
Page {
    id: view
    required property CabinController controller
    objectName: "cabinView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color textOnPrimary: view.roles.onPrimary || "white"
    readonly property color tertiaryColor: view.roles.tertiary || Material.accent
    readonly property bool hasTemplates: view.gc !== null && view.gc.clipboardList.count > 0

    background: Rectangle { color: view.roles.background || view.Material.background }
    header: MyTabBar { controller: view.controller; implicitHeight: 50 }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab
        MyTab1DisplayArea { controller: view.controller; showSearch: false; rowDelegate: rowOfTab1; floatingButton: filterButton }
        MyTab2DisplayArea { controller: view.controller; showSearch: false; rowDelegate: rowOfTab2; floatingButton: filterButton }
        MyTab3DisplayArea { controller: view.controller; showSearch: false; rowDelegate: rowOfTab3; floatingButton: filterButton }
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
                Item { implicitHeight: 12 }
                Label { text: "Cabin"; font.pixelSize: 12 }
                ComboBox {
                    id: cabin
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    model: view.gc ? view.gc.prescriberFilterDropdown : []
                    textRole: "text"
                    valueRole: "value"
                    currentIndex: view.gc ? Math.max(0, cabin.indexOfValue(view.gc.cabinPrescriberFilter)) : 0
                    onActivated: view.controller.cabinChosen(cabin.currentValue || "")
                }
                Item { implicitHeight: 12 }
                Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: view.Material.dividerColor }
                Label {
                    objectName: "totalCount"
                    visible: view.controller.selectedTab === 2
                    Layout.topMargin: 12
                    text: "Total Count : " + view.controller.totalCount
                    font.bold: true
                    font.pixelSize: 16
                }
            }
        }
    }

    Component { id: rowOfTab1; VisitRow { tab: 0 } }
    Component { id: rowOfTab2; VisitRow { tab: 1 } }
    Component { id: rowOfTab3; VisitRow { tab: 2 } }

    // One visit of a tab (the three tabs share the row).
    component VisitRow: ItemDelegate {
        id: row
        required property int index
        property int tab: 0
        readonly property var info: view.controller.cabinRow(row.tab, row.index)
        objectName: "cabinRow" + row.tab + "_" + row.index
        width: ListView.view ? ListView.view.width : 400
        topInset: 5
        bottomInset: 5
        leftInset: 10
        rightInset: 10
        padding: 14
        leftPadding: 22
        rightPadding: 22
        hoverEnabled: true
        implicitHeight: layout.implicitHeight + row.topPadding + row.bottomPadding
        onClicked: view.controller.openVisit(row.tab, row.index)
        contentItem: Item {}
        background: Rectangle {
            radius: 10
            color: row.info.inCabin ? (view.roles.secondaryContainer || view.Material.dividerColor)
                                    : (view.roles.surface || view.Material.dialogColor)
            border.width: 1
            border.color: view.roles.outlineVariant || view.Material.dividerColor
        }
        RowLayout {
            id: layout
            x: row.leftPadding
            y: row.topPadding
            width: row.availableWidth
            spacing: 14
            Item {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 44
                implicitHeight: 44
                MyTextAvatar {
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
                    objectName: "cabinName" + row.tab + "_" + row.index
                    Layout.fillWidth: true
                    text: ShownText.cut(row.info.memberName || "")
                    textFormat: Text.PlainText
                    font.bold: true
                    font.pixelSize: 16
                    elide: Text.ElideRight
                }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut(row.info.favour || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.Material.secondaryTextColor
                }
                Label {
                    objectName: "cabinPlace" + row.tab + "_" + row.index
                    Layout.fillWidth: true
                    text: ShownText.cut(row.info.place || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: view.Material.secondaryTextColor
                }
                RowLayout {
                    spacing: 8
                    Icon {
                        objectName: "profileLinkMark" + row.tab + "_" + row.index
                        visible: row.info.hasProfileLink === true
                        name: "cloud_done"
                        size: 18
                        color: view.primaryColor
                    }
                    Button {
                        objectName: "regNoButton" + row.tab + "_" + row.index
                        text: row.info.regNo || ""
                        font.bold: true
                        font.capitalization: Font.MixedCase
                        highlighted: true
                        topInset: 2
                        bottomInset: 2
                        focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                        background: Rectangle {
                            implicitHeight: 32
                            implicitWidth: 64
                            radius: 6
                            color: view.primaryColor
                            border.width: row.info.isCase ? 2 : 0
                            border.color: view.tertiaryColor
                        }
                        contentItem: Label {
                            text: ShownText.cut(row.info.regNo || "")
                            font.bold: true
                            color: view.textOnPrimary
                            horizontalAlignment: Text.AlignHCenter
                            verticalAlignment: Text.AlignVCenter
                        }
                    }
                    Icon {
                        objectName: "tCheckInMark" + row.tab + "_" + row.index
                        visible: row.info.isTCheckIn === true
                        name: "phone_in_talk"
                        size: 20
                        color: view.tertiaryColor
                    }
                }
                Label {
                    objectName: "cabinTimes" + row.tab + "_" + row.index
                    visible: row.tab === 2
                    text: ShownText.cut(row.info.cabinTimes || "")
                    font.bold: true
                }
                Rectangle {
                    visible: view.hasTemplates
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    implicitHeight: 1
                    color: view.Material.dividerColor
                }
                Flow {
                    objectName: "templateButtons" + row.tab + "_" + row.index
                    visible: view.hasTemplates
                    Layout.fillWidth: true
                    spacing: 6
                    ChipButton {
                        objectName: "openWhatsApp" + row.tab + "_" + row.index
                        visible: (row.info.whatsApp || "").length > 0
                        text: "Open Whatsapp"
                        iconName: "chat"
                        iconSize: 18
                        textColor: "#25D366"
                        onClicked: view.controller.openWhatsApp(row.tab, row.index)
                    }
                    Repeater {
                        model: view.gc ? view.gc.clipboardList : null
                        delegate: ChipButton {
                            id: templateButton
                            required property int index
                            required property string clipTitle
                            objectName: "templateButton" + row.tab + "_" + row.index + "_" + templateButton.index
                            text: templateButton.clipTitle
                            iconName: "content_copy"
                            iconAfterText: true
                            textColor: view.primaryColor
                            onClicked: view.controller.copyTemplate(row.tab, row.index, templateButton.index)
                        }
                    }
                }
            }
            Button {
                objectName: "tokenButton" + row.tab + "_" + row.index
                Layout.alignment: Qt.AlignTop
                visible: (row.info.token || 0) !== 0
                highlighted: true
                text: String(row.info.token || 0)
                font.bold: true
                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
            }
        }
    }
}
