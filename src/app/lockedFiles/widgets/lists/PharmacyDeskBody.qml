pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The body of both workspaces' pharmacy desks: a card per visit whose
// medicines wait to be handed out (the rows of deskCore::pharmacyRowView),
// each with a "Clear"; the options button clears all or opens the prescriber
// filter. The workspace's view passes its colours, its medicine delegate,
// its photo and its filter.
Item {
    id: view

    // A pharmacy desk controller: rowView, clearVisit, clearAll.
    required property var controller
    property bool busy: false
    // Between a row's name and its index in the row's objectNames.
    property string rowSeparator: ""
    property color cardColor: view.roles.surface || Material.background
    property color badgeColor: view.roles.primaryContainer || Material.accent
    property color badgeInk: Material.foreground
    property color regColor: view.roles.secondaryContainer || Material.accent
    property color regInk: Material.foreground
    property bool footerBold: true
    // Whether the name label is as wide as its text on a desktop window.
    property bool nameFitsOnDesktop: false
    // One medicine: made with `modelData`, an item of the row's "medicines".
    property Component medicineDelegate: medicineChip
    // The medicines one under the other instead of side by side.
    property bool medicinesStacked: false
    // Given to each medicine as its objectName, with the row's and its own
    // index ("" leaves the delegate's own).
    property string medicineName: ""
    // The thumbnail over the date: made with its `fileName`.
    property Component photoDelegate: defaultPhoto
    // The options' entries with icons (red "Clear All", indigo "Filter").
    property bool entryIcons: false
    // The drawer's drop-down: label, entries, value; a choice is signalled.
    property string filterLabel: "Prescriber"
    property var filterChoices: []
    property string filterValue
    signal filterPicked(string staffId)

    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color inkOnPrimary: view.roles.onPrimary || "white"
    readonly property bool desktop: view.width >= 1024

    MyTab1DisplayArea {
        objectName: "tab1Area"
        anchors.fill: parent
        controller: view.controller
        showSearch: false
        rowDelegate: visitRow
        floatingButton: options
    }

    Component {
        id: defaultPhoto
        ZoomProfileImage { width: 55; height: 55 }
    }

    Component {
        id: medicineChip
        Rectangle {
            id: chip
            required property string modelData
            implicitWidth: chipText.implicitWidth + 20
            implicitHeight: chipText.implicitHeight + 10
            radius: height / 2
            color: view.roles.secondaryContainer || Material.background
            border.width: 1
            border.color: view.roles.outlineVariant || Material.dividerColor
            Label {
                id: chipText
                anchors.centerIn: parent
                width: Math.min(implicitWidth, chip.width - 20)
                text: ShownText.cut(chip.modelData)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
            }
        }
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.rowView(row.index)
            readonly property string suffix: view.rowSeparator + row.index
            objectName: "pharmacyVisit" + row.suffix
            width: ListView.view ? ListView.view.width : implicitWidth
            implicitHeight: card.implicitHeight + 26

            Rectangle {
                id: card
                x: 12
                y: 20
                width: row.width - 24
                implicitHeight: body.implicitHeight + 28
                radius: 10
                color: view.cardColor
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
                            Loader {
                                id: photo
                                active: (row.info.profileImage || "") !== ""
                                visible: photo.active
                                sourceComponent: view.photoDelegate
                                onLoaded: photo.item.fileName = Qt.binding(() => row.info.profileImage || "")
                            }
                            Rectangle {
                                implicitWidth: 55
                                implicitHeight: 50
                                radius: 6
                                color: view.badgeColor
                                ColumnLayout {
                                    anchors.centerIn: parent
                                    spacing: 0
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.entryType || ""); font.pixelSize: 9; color: view.badgeInk }
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.day || ""); font.bold: true; font.pixelSize: 15; color: view.badgeInk }
                                    Label { Layout.alignment: Qt.AlignHCenter; text: ShownText.cut(row.info.monthYear || ""); font.pixelSize: 9; color: view.badgeInk }
                                }
                            }
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: view.width * 0.7
                            spacing: 4
                            Flow {
                                Layout.fillWidth: true
                                flow: view.medicinesStacked ? Flow.TopToBottom : Flow.LeftToRight
                                spacing: view.medicinesStacked ? 4 : 6
                                Repeater {
                                    model: row.info.medicines || []
                                    delegate: view.medicineDelegate
                                    onItemAdded: (i, item) => {
                                        if (view.medicineName !== "")
                                            item.objectName = view.medicineName + row.suffix + "_" + i
                                        item.width = Qt.binding(() => Math.min(item.implicitWidth, body.width - 80))
                                    }
                                }
                            }
                            Label {
                                objectName: "pharmacyNote" + row.suffix
                                Layout.fillWidth: true
                                visible: (row.info.note || "") !== ""
                                text: ShownText.cut(row.info.note || "", ShownText.blockLimit)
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
                            text: ShownText.cut(row.info.footer || "")
                            textFormat: Text.PlainText
                            font.bold: view.footerBold
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        ItemDelegate {
                            objectName: "pharmacyClear" + row.suffix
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

            // The two labels across the card's top edge.
            Rectangle {
                x: 24
                y: 8
                width: view.nameFitsOnDesktop && view.desktop ? nameLabel.implicitWidth + 20
                                                               : Math.min(nameLabel.implicitWidth + 20, row.width * 0.6)
                height: 26
                radius: 13
                color: view.primaryColor
                Label {
                    id: nameLabel
                    objectName: "pharmacyName" + row.suffix
                    anchors.fill: parent
                    anchors.leftMargin: 10
                    anchors.rightMargin: 10
                    verticalAlignment: Text.AlignVCenter
                    text: ShownText.cut(row.info.title || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.bold: true
                    color: view.inkOnPrimary
                }
            }
            Rectangle {
                anchors.right: parent.right
                anchors.rightMargin: 24
                y: 8
                width: regRow.implicitWidth + 20
                height: 26
                radius: 13
                color: view.regColor
                RowLayout {
                    id: regRow
                    anchors.centerIn: parent
                    spacing: 4
                    Icon { name: "badge"; size: 16; color: view.regInk }
                    Label { text: ShownText.cut(row.info.regNo || ""); font.bold: true; color: view.regInk }
                }
            }
        }
    }

    FloatingButton {
        id: options
        objectName: "pharmacyOptions"
        busy: view.busy
        iconName: "more_vert"
        toolTipText: "Options"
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
                    Icon { visible: view.entryIcons; name: "clear_all"; size: 20; color: Material.color(Material.Red) }
                    Label { Layout.fillWidth: true; text: "Clear All"; color: Material.color(Material.Red) }
                }
                onTriggered: view.controller.clearAll()
            }
            MenuItem {
                objectName: "pharmacyFilter"
                contentItem: RowLayout {
                    spacing: 10
                    Icon { visible: view.entryIcons; name: "filter_list"; size: 20; color: Material.color(Material.Indigo) }
                    Label {
                        Layout.fillWidth: true
                        text: "Filter"
                        color: view.entryIcons ? Material.color(Material.Indigo) : Material.foreground
                    }
                }
                onTriggered: filterDrawer.open()
            }
        }
    }

    LazyPopup {
        id: filterDrawer
        FiltersDrawer {
            objectName: "filterDrawer"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 16
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: view.filterLabel; font.pixelSize: 13; color: Material.secondaryTextColor }
                ComboBox {
                    id: prescriber
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.filterChoices
                    currentIndex: Math.max(0, prescriber.indexOfValue(view.filterValue))
                    onActivated: view.filterPicked(prescriber.currentValue || "")
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
