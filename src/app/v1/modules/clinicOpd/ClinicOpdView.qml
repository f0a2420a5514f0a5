pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The clinic OPD queue: a strip of days from yesterday over 90 days, the
// search row with the filter button, and the visits of the chosen day; a tap
// on a visit of today checks it in or takes the check-in back.
Page {
    id: view
    required property ClinicOpdController controller
    objectName: "clinicOpdView"

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors
    readonly property color primaryColor: view.roles.primary || Material.primary
    readonly property color onPrimary: view.roles.onPrimary || "white"
    readonly property string selectedDay: view.gc ? view.gc.clinicOpdFromDate : ""
    readonly property int templateCount: view.gc && view.gc.clipboardList ? view.gc.clipboardList.count : 0

    header: MyTabBar { controller: view.controller }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // The date strip: yesterday and the 89 days after it.
        ListView {
            id: strip
            objectName: "opdDateStrip"
            Layout.fillWidth: true
            Layout.topMargin: 8
            implicitHeight: 76
            orientation: ListView.Horizontal
            spacing: 6
            leftMargin: 12
            rightMargin: 12
            clip: true
            model: 90
            readonly property var firstDay: {
                const d = new Date()
                d.setHours(12, 0, 0, 0)
                d.setDate(d.getDate() - 1)
                return d
            }
            function dayAt(i: int): var {
                const d = new Date(strip.firstDay.getTime())
                d.setDate(d.getDate() + i)
                return d
            }
            function indexOfDay(day: string): int {
                for (let i = 0; i < 90; ++i)
                    if (Qt.formatDate(strip.dayAt(i), "yyyy-MM-dd") === day)
                        return i
                return -1
            }
            function moveTo(day: string) {
                const i = strip.indexOfDay(day)
                if (i >= 0)
                    strip.positionViewAtIndex(i, ListView.Center)
            }
            Component.onCompleted: strip.moveTo(view.selectedDay)
            // One stop of the Tab chain, at the chosen day; Left/Right move the day.
            currentIndex: strip.indexOfDay(view.selectedDay)
            ListKeys { view: strip }
            Connections {
                target: view.gc ? view.gc.clinicOpdDatePicker : null
                function onMoveRequested(date: string) { strip.moveTo(date) }
            }
            delegate: ItemDelegate {
                id: dayCell
                required property int index
                readonly property var day: strip.dayAt(dayCell.index)
                readonly property string dayText: Qt.formatDate(dayCell.day, "yyyy-MM-dd")
                readonly property bool selected: dayCell.dayText === view.selectedDay
                objectName: "opdDay_" + dayCell.dayText
                width: 58
                height: 72
                padding: 0
                background: Rectangle {
                    radius: 10
                    color: dayCell.selected ? view.primaryColor : "transparent"
                    border.width: dayCell.selected ? 0 : 1
                    border.color: view.Material.dividerColor
                }
                contentItem: Column {
                    spacing: 2
                    topPadding: 8
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Qt.locale("en_US").monthName(dayCell.day.getMonth(), Locale.ShortFormat).toUpperCase()
                        font.pixelSize: 11
                        color: dayCell.selected ? view.onPrimary : view.Material.hintTextColor
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Qt.formatDate(dayCell.day, "d")
                        font.pixelSize: 20
                        font.bold: true
                        color: dayCell.selected ? view.onPrimary : view.Material.secondaryTextColor
                    }
                    Label {
                        anchors.horizontalCenter: parent.horizontalCenter
                        text: Qt.locale("en_US").dayName(dayCell.day.getDay(), Locale.ShortFormat).toUpperCase()
                        font.pixelSize: 11
                        color: dayCell.selected ? view.onPrimary : view.Material.hintTextColor
                    }
                }
                onClicked: view.controller.dayChosen(dayCell.dayText)
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 6
            spacing: 8
            TextField {
                id: search
                objectName: "searchTab1"
                Layout.fillWidth: true
                placeholderText: "Search..."
                leftPadding: 40
                inputMethodHints: Qt.ImhNoPredictiveText
                text: view.controller.tab1SearchText
                onTextEdited: view.controller.searchEdited(search.text)
                onAccepted: view.controller.searchSubmitted()
                Icon {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    name: "search"
                    size: 20
                    opacity: 0.6
                }
            }
            RoundButton {
                objectName: "filterButton"
                flat: true
                ToolTip.visible: hovered
                ToolTip.text: "Filter"
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    Icon { anchors.centerIn: parent; name: "filter_list"; size: 24; color: view.primaryColor }
                }
                onClicked: filterDrawer.open()
            }
        }

        MyTab1DisplayArea {
            Layout.fillWidth: true
            Layout.fillHeight: true
            controller: view.controller
            showSearch: false
            rowDelegate: visitRow
        }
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
                Item { implicitHeight: 10 }
                Label { text: "Appointment Date"; font.pixelSize: 12 }
                PickerField {
                    id: dateField
                    objectName: "date_range_1"
                    Layout.fillWidth: true
                    text: view.selectedDay.length > 0 ? DateTimeHandler.getWeekday(view.selectedDay).substring(0, 3) + ", "
                          + Qt.formatDate(new Date(view.selectedDay + "T00:00:00"), "dd-MM-yyyy") : ""
                    onActivated: datePopup.open()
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
                    currentIndex: view.gc ? Math.max(0, cabin.indexOfValue(view.gc.clinicOpdPrescriberFilter)) : 0
                    onActivated: view.controller.cabinChosen(cabin.currentValue || "")
                }
            }
        }
    }

    LazyPopup {
        id: datePopup
        Popup {
            id: dayPopup
            parent: Overlay.overlay
            modal: true
            x: (parent.width - width) / 2
            y: (parent.height - height) / 3
            DatePicker {
                selectedDate: view.selectedDay.length > 0 ? new Date(view.selectedDay + "T00:00:00") : null
                onDateChosen: day => {
                    dayPopup.close()
                    view.controller.dayChosen(Qt.formatDate(day, "yyyy-MM-dd"))
                }
            }
        }
    }

    Component {
        id: visitRow
        Item {
            id: row
            required property int index
            readonly property var info: view.controller.visitRow(row.index)
            objectName: "visitRow" + row.index
            width: ListView.view ? ListView.view.width : 400
            implicitHeight: card.implicitHeight + 10

            Pane {
                id: card
                objectName: "visitCard" + row.index
                x: 12
                y: 5
                width: row.width - 24
                padding: 12
                contentHeight: content.implicitHeight
                background: Rectangle {
                    radius: 10
                    color: row.info.inCabin === true ? (view.roles.secondaryContainer || "#E8DEF8") : view.Material.background
                    border.width: 1
                    border.color: view.roles.outlineVariant || view.Material.dividerColor
                }
                // Only visits of today take a tap.
                TapArea {
                    objectName: "visitTap" + row.index
                    anchors.fill: parent
                    enabled: row.info.tappable === true
                    onTapped: view.controller.tapVisit(row.index)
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
                            objectName: "visitName" + row.index
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.memberName)
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 16
                            maximumLineCount: 1
                            elide: Text.ElideRight
                        }
                        Label { text: ShownText.cut(row.info.favour || ""); textFormat: Text.PlainText; color: view.Material.secondaryTextColor }
                        RowLayout {
                            spacing: 2
                            Icon { visible: row.info.onlineFile === true; name: "cloud_done"; size: 14; color: view.primaryColor }
                            Label { text: ShownText.cut(row.info.line2 || ""); textFormat: Text.PlainText; font.pixelSize: 13 }
                        }
                        Flow {
                            Layout.fillWidth: true
                            spacing: 6
                            Button {
                                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                                flat: true
                                text: row.info.district || ""
                                font.capitalization: Font.MixedCase
                                topInset: 0
                                bottomInset: 0
                                background: Rectangle {
                                    implicitHeight: 30
                                    radius: 6
                                    color: "transparent"
                                    border.width: 1
                                    border.color: view.Material.dividerColor
                                }
                            }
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
                                    color: view.roles.inversePrimary || "#D0BCFF"
                                    border.width: row.info.isCase === true ? 1.5 : 0
                                    border.color: view.roles.tertiary || "#7D5260"
                                }
                            }
                            Icon {
                                objectName: "telephonicIcon" + row.index
                                visible: row.info.isTCheckIn === true
                                name: "phone_in_talk"
                                size: 20
                                color: view.primaryColor
                            }
                        }
                        Label {
                            objectName: "visitCabin" + row.index
                            Layout.fillWidth: true
                            text: ShownText.cut(row.info.line4 || "")
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: view.Material.secondaryTextColor
                        }
                    }
                    // The token and the row's options.
                    Item {
                        Layout.alignment: Qt.AlignVCenter
                        implicitWidth: trailing.visible ? 56 : 0
                        implicitHeight: 56
                        Button {
                            id: trailing
                            objectName: "visitToken" + row.index
                            anchors.centerIn: parent
                            visible: view.templateCount > 0 || (row.info.token || 0) > 0
                            width: 52
                            height: 52
                            highlighted: true
                            padding: 0
                            text: (row.info.token || 0) > 0 ? String(row.info.token) : ""
                            font.bold: true
                            font.pixelSize: 18
                            Material.foreground: view.onPrimary
                            ToolTip.visible: hovered && view.templateCount > 0
                            ToolTip.text: "Options"
                            contentItem: Item {
                                Label {
                                    anchors.centerIn: parent
                                    visible: (row.info.token || 0) > 0
                                    text: ShownText.cut(trailing.text)
                                    font: trailing.font
                                    color: view.onPrimary
                                }
                                Icon {
                                    anchors.centerIn: parent
                                    visible: (row.info.token || 0) === 0
                                    name: "share"
                                    size: 34
                                    color: view.onPrimary
                                }
                            }
                            onClicked: {
                                if (view.templateCount > 0)
                                    options.open()
                            }
                            // Made the first time it opens.
                            LazyPopup {
                                id: options
                                Menu {
                                    id: optionsMenu
                                    objectName: "visitOptions" + row.index
                                    y: row.index === 0 ? trailing.height : -optionsMenu.implicitHeight
                                    MenuItem {
                                        text: "Open Whatsapp"
                                        visible: (row.info.whatsApp || "").length > 0
                                        height: visible ? implicitHeight : 0
                                        onTriggered: view.controller.openWhatsApp(row.index)
                                    }
                                    Repeater {
                                        model: view.gc ? view.gc.clipboardList : null
                                        delegate: MenuItem {
                                            required property int index
                                            required property string clipTitle
                                            text: clipTitle
                                            onTriggered: view.controller.copyTemplate(row.index, index)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
