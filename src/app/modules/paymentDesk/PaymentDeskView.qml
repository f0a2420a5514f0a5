pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The payment desk: the visits waiting to be billed, a filter button and the
// drawer with the prescriber choice.
Page {
    id: view
    objectName: "paymentDeskView"

    required property PaymentDeskController controller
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
        ItemDelegate {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "paymentVisit_" + row.index
            width: ListView.view ? ListView.view.width : implicitWidth
            padding: 6
            onClicked: view.controller.openVisit(row.index)
            background: Rectangle {
                anchors.fill: parent
                anchors.margins: 3
                radius: 6
                color: row.hovered ? Qt.darker(view.roles.surface || row.Material.background, 1.03) : (view.roles.surface || row.Material.background)
                border.width: 1
                border.color: view.roles.outlineVariant || row.Material.dividerColor
            }
            contentItem: RowLayout {
                spacing: 12
                Rectangle {
                    Layout.preferredWidth: 50
                    Layout.preferredHeight: 50
                    Layout.leftMargin: 6
                    radius: 8
                    color: view.roles.primary || Material.primary
                    ColumnLayout {
                        anchors.centerIn: parent
                        spacing: 0
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: ShownText.cut(row.info.day || "")
                            font.bold: true
                            font.pixelSize: 17
                            color: view.roles.onPrimary || "white"
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: ShownText.cut(row.info.monthYear || "")
                            font.pixelSize: 10
                            color: view.roles.onPrimary || "white"
                        }
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "paymentVisitName"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.info.name || "")
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        ZoomProfileImage {
                            visible: (row.info.profileImage || "") !== ""
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            fileName: row.info.profileImage || ""
                        }
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.favour || "")
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            color: Material.secondaryTextColor
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: ShownText.cut((row.info.address || "") + " | " + (row.info.cabinOut || ""))
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Material.secondaryTextColor
                    }
                }
                Button {
                    objectName: "paymentVisitRegNo"
                    Layout.rightMargin: 6
                    flat: true
                    focusPolicy: Qt.NoFocus
                    font.bold: true
                    font.capitalization: Font.MixedCase
                    text: row.info.regNo || ""
                    icon.width: 0
                    background: Rectangle {
                        implicitHeight: 36
                        radius: 18
                        color: "transparent"
                        border.width: row.info.isCase === true ? 2 : 0
                        border.color: view.roles.tertiary || Material.accent
                    }
                    contentItem: RowLayout {
                        spacing: 4
                        Icon { name: "badge"; size: 18 }
                        Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true }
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
            objectName: "paymentFilters"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Prescriber"; font.pixelSize: 13; color: Material.secondaryTextColor }
                ComboBox {
                    id: prescriber
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    Component.onCompleted: prescriber.currentIndex = Math.max(0, prescriber.indexOfValue(view.appState ? view.appState.paymentDeskPrescribedByFilter : ""))
                    onActivated: view.controller.choosePrescriberFilter(prescriber.currentValue || "")
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
