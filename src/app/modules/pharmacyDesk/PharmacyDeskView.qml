pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The pharmacy desk: the visits whose medicines wait to be handed out, each
// with its medicines and a "Clear"; the options button clears all or opens
// the prescriber filter.
Page {
    id: view
    objectName: "pharmacyDeskView"

    required property PharmacyDeskController controller
    readonly property GlobalStateController appState: Locator.findByName("GlobalStateController") as GlobalStateController
    readonly property var roles: Theme.colors
    readonly property bool busy: view.appState !== null && view.appState.isSaving
    readonly property bool desktop: view.width >= 1024

    header: MyTabBar {
        controller: view.controller
    }

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            objectName: "pharmacyVisit_" + row.index
            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: card.implicitHeight + 26

            Rectangle {
                id: card
                x: 8
                y: 20
                width: row.width - 16
                implicitHeight: body.implicitHeight + 24
                radius: 10
                color: view.roles.surface || Material.background
                border.width: 1
                border.color: view.roles.outlineVariant || Material.dividerColor

                ColumnLayout {
                    id: body
                    x: 12
                    y: 16
                    width: card.width - 24
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ColumnLayout {
                            Layout.alignment: Qt.AlignTop
                            spacing: 6
                            ZoomProfileImage {
                                visible: (row.info.profileImage || "") !== ""
                                Layout.preferredWidth: 55
                                Layout.preferredHeight: 55
                                fileName: row.info.profileImage || ""
                            }
                            Rectangle {
                                Layout.preferredWidth: 55
                                Layout.preferredHeight: 50
                                radius: 6
                                color: view.roles.primaryContainer || Material.accent
                                ColumnLayout {
                                    anchors.centerIn: parent
                                    spacing: 0
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.entryType || ""); font.pixelSize: 9 }
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.day || ""); font.bold: true; font.pixelSize: 15 }
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.monthYear || ""); font.pixelSize: 9 }
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Flow {
                                Layout.fillWidth: true
                                spacing: 6
                                Repeater {
                                    model: row.info.medicines || []
                                    delegate: Rectangle {
                                        id: chip
                                        required property string modelData
                                        width: Math.min(chipText.implicitWidth + 20, body.width - 80)
                                        height: chipText.implicitHeight + 10
                                        radius: height / 2
                                        color: view.roles.secondaryContainer || Material.background
                                        border.width: 1
                                        border.color: view.roles.outlineVariant || Material.dividerColor
                                        Label {
                                            id: chipText
                                            anchors.centerIn: parent
                                            width: chip.width - 20
                                            text: ShownText.cut(chip.modelData)
                                            textFormat: Text.PlainText
                                            elide: Text.ElideRight
                                            horizontalAlignment: Text.AlignHCenter
                                        }
                                    }
                                }
                            }
                            Label {
                                objectName: "pharmacyMedicineNote"
                                Layout.fillWidth: true
                                visible: (row.info.medicineNote || "") !== ""
                                text: ShownText.cut(row.info.medicineNote || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                color: Material.secondaryTextColor
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.days || "")
                            font.bold: true
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        ItemDelegate {
                            objectName: "pharmacyClear_" + row.index
                            padding: 4
                            onClicked: view.controller.clearVisit(row.index)
                            contentItem: RowLayout {
                                spacing: 4
                                Label { text: "Clear"; font.bold: true; color: view.roles.primary || Material.primary }
                                Icon { name: "arrow_forward"; size: 18; color: view.roles.primary || Material.primary }
                            }
                        }
                    }
                }
            }

            // The two labels across the card's top edge.
            Rectangle {
                x: 20
                y: 8
                width: view.desktop ? nameLabel.implicitWidth + 16 : Math.min(nameLabel.implicitWidth + 16, view.width * 0.6)
                height: 24
                radius: 12
                color: view.roles.primary || Material.primary
                Label {
                    id: nameLabel
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    verticalAlignment: Text.AlignVCenter
                    text: ShownText.cut(row.info.title || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    color: view.roles.onPrimary || "white"
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 20
                y: 8
                width: regRow.implicitWidth + 16
                height: 24
                radius: 12
                color: view.roles.secondaryContainer || Material.accent
                RowLayout {
                    id: regRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "badge"; size: 16 }
                    Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true }
                }
            }
        }
    }

    RoundButton {
        id: options
        objectName: "pharmacyOptions"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        width: 56
        height: 56
        highlighted: true
        ToolTip.visible: hovered
        ToolTip.text: "Options"
        contentItem: Item {
            BusyIndicator { anchors.centerIn: parent; width: 32; height: 32; visible: view.busy; running: visible }
            Icon { anchors.centerIn: parent; visible: !view.busy; name: "more_vert"; size: 26; color: view.roles.onPrimary || "white" }
        }
        onClicked: dial.open()
        Menu {
            id: dial
            objectName: "pharmacyDial"
            y: -dial.implicitHeight - 8
            x: options.width - dial.implicitWidth
            MenuItem {
                objectName: "pharmacyClearAll"
                text: "Clear All"
                icon.width: 0
                Material.foreground: Material.Red
                onTriggered: view.controller.clearAll()
            }
            MenuItem {
                objectName: "pharmacyFilter"
                text: "Filter"
                icon.width: 0
                onTriggered: filters.open()
            }
        }
    }

    Drawer {
        id: filters
        objectName: "pharmacyFilters"
        edge: Qt.RightEdge
        width: Math.min(360, view.width * 0.9)
        // As tall as the window: the drawer lies over the whole window.
        height: Overlay.overlay ? Overlay.overlay.height : view.height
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
                Component.onCompleted: prescriber.currentIndex = Math.max(0, prescriber.indexOfValue(view.appState ? view.appState.pharmacyPrescribedByFilter : ""))
                onActivated: view.controller.choosePrescriberFilter(prescriber.currentValue || "")
            }
            Item { Layout.fillHeight: true }
        }
    }
}
