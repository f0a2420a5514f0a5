pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The pharmacy desk: the visits whose medicines wait to be handed out, each
// with its medicines as pills and a "Clear"; the options button clears all
// or opens the cabin filter.
Page {
    id: view
    required property ClinicPharmacyController controller
    objectName: "clinicPharmacyView"

    readonly property GlobalController gc: Locator.findByName("v1::GlobalController") as GlobalController
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimary: view.roles.onPrimary || "white"
    readonly property bool busy: view.gc !== null && view.gc.isSaving

    header: MyTabBar { controller: view.controller }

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
            objectName: "pharmacyVisit" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 26

            Rectangle {
                id: card
                x: 12
                y: 20
                width: row.width - 24
                implicitHeight: body.implicitHeight + 28
                radius: 10
                color: view.roles.secondaryContainer || Material.background
                border.width: 1
                border.color: view.roles.outlineVariant || Material.dividerColor

                ColumnLayout {
                    id: body
                    x: 12
                    y: 18
                    width: card.width - 24
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        ColumnLayout {
                            Layout.alignment: Qt.AlignTop
                            spacing: 6
                            ZoomProfileImageOld {
                                visible: (row.info.profileImage || "").length > 0
                                fileName: row.info.profileImage || ""
                            }
                            Rectangle {
                                implicitWidth: 55
                                implicitHeight: 50
                                radius: 6
                                color: view.primaryColor
                                ColumnLayout {
                                    anchors.centerIn: parent
                                    spacing: 0
                                    AppointmentStatus {
                                        Layout.alignment: Qt.AlignHCenter
                                        entryType: row.info.entryType || ""
                                        font.pixelSize: 9
                                    }
                                    Label {
                                        Layout.alignment: Qt.AlignHCenter
                                        text: ShownText.cut(row.info.day || "")
                                        font.bold: true
                                        font.pixelSize: 15
                                        color: view.onPrimary
                                    }
                                    Label {
                                        Layout.alignment: Qt.AlignHCenter
                                        text: ShownText.cut(row.info.monthYear || "")
                                        font.pixelSize: 9
                                        color: view.onPrimary
                                    }
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: view.width * 0.7
                            spacing: 4
                            Repeater {
                                model: row.info.pills || []
                                delegate: MedicinePill {
                                    id: medicine
                                    required property var modelData
                                    required property int index
                                    objectName: "pharmacyPill" + row.index + "_" + medicine.index
                                    Layout.maximumWidth: body.width - 80
                                    implicitHeight: 30
                                    topInset: 0
                                    bottomInset: 0
                                    topPadding: 4
                                    bottomPadding: 4
                                    kind: medicine.modelData.kind
                                    medicineName: medicine.modelData.first || ""
                                    secondValue: medicine.modelData.second || ""
                                    thirdValue: medicine.modelData.third || ""
                                }
                            }
                            Label {
                                objectName: "pharmacyNote" + row.index
                                Layout.fillWidth: true
                                visible: (row.info.appNote || "").length > 0
                                text: ShownText.cut(row.info.appNote || "", ShownText.blockLimit)
                                textFormat: Text.PlainText
                                wrapMode: Text.WordWrap
                                font.pixelSize: 12
                                color: Material.secondaryTextColor
                            }
                        }
                    }
                    Rectangle { Layout.fillWidth: true; implicitHeight: 1; color: Material.dividerColor }
                    RowLayout {
                        Layout.fillWidth: true
                        Label {
                            Layout.preferredWidth: view.width * 0.7
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.address || "")
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        ItemDelegate {
                            objectName: "pharmacyClear" + row.index
                            padding: 4
                            onClicked: view.controller.clearVisit(row.index)
                            contentItem: RowLayout {
                                spacing: 4
                                Label { text: "Clear"; font.bold: true; color: view.primaryColor }
                                Icon { name: "arrow_forward"; size: 18; color: view.primaryColor }
                            }
                        }
                    }
                }
            }

            // The two pills across the card's top edge.
            Rectangle {
                x: 24
                y: 8
                width: Math.min(nameLabel.implicitWidth + 20, row.width * 0.6)
                height: 26
                radius: 13
                color: view.primaryColor
                Label {
                    id: nameLabel
                    objectName: "pharmacyName" + row.index
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    verticalAlignment: Text.AlignVCenter
                    text: ShownText.cut(row.info.title || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    color: view.onPrimary
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: 8
                width: regRow.implicitWidth + 20
                height: 26
                radius: 13
                color: view.roles.inversePrimary || Material.accent
                RowLayout {
                    id: regRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "badge"; size: 16; color: view.primaryColor }
                    Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; color: view.primaryColor }
                }
            }
        }
    }

    RoundButton {
        id: options
        objectName: "pharmacyOptions"
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 20
        width: 56
        height: 56
        highlighted: true
        ToolTip.visible: hovered
        ToolTip.text: "Options"
        contentItem: Item {
            BusyIndicator { anchors.centerIn: parent; width: 32; height: 32; visible: view.busy; running: visible }
            Icon { anchors.centerIn: parent; visible: !view.busy; name: "more_vert"; size: 26; color: view.onPrimary }
        }
        onClicked: dial.open()
        Menu {
            id: dial
            objectName: "pharmacyDial"
            y: -dial.implicitHeight - 8
            x: options.width - dial.implicitWidth
            MenuItem {
                objectName: "pharmacyClearAll"
                contentItem: RowLayout {
                    spacing: 10
                    Icon { name: "clear_all"; size: 20; color: Material.color(Material.Red) }
                    Label { Layout.fillWidth: true; text: "Clear All"; color: Material.color(Material.Red) }
                }
                onTriggered: view.controller.clearAll()
            }
            MenuItem {
                objectName: "pharmacyFilter"
                contentItem: RowLayout {
                    spacing: 10
                    Icon { name: "filter_list"; size: 20; color: Material.color(Material.Indigo) }
                    Label { Layout.fillWidth: true; text: "Filter"; color: Material.color(Material.Indigo) }
                }
                onTriggered: filterDrawer.open()
            }
        }
    }

    Drawer {
        id: filterDrawer
        objectName: "filterDrawer"
        edge: Qt.RightEdge
        width: Math.min(360, view.width * 0.9)
        height: Overlay.overlay ? Overlay.overlay.height : view.height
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
                currentIndex: view.gc ? Math.max(0, cabin.indexOfValue(view.gc.clinicPharmacyPrescriberFilter)) : 0
                onActivated: view.controller.cabinChosen(cabin.currentValue || "")
            }
        }
    }
}
