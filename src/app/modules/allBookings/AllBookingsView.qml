pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The day's bookings: "OPD" (waiting for the patient) and "Checked-In", each
// with its search bar and the filter drawer (day and booked-for staff).
Page {
    id: view
    objectName: "allBookingsView"

    required property AllBookingsController controller
    readonly property GlobalStateController appState: Locator.findByName("GlobalStateController") as GlobalStateController
    readonly property var roles: Theme.colors

    Connections {
        target: view.controller
        function onCopiedSnack(text: string) {
            snackText.text = text
            snack.visible = true
            snackTimer.restart()
        }
    }

    header: MyTabBar {
        controller: view.controller
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab
        MyTab1DisplayArea {
            objectName: "opdArea"
            controller: view.controller
            showFilter: true
            filterAction: () => filters.open()
            rowDelegate: BookingRow { tab: 0 }
        }
        MyTab2DisplayArea {
            objectName: "checkedInArea"
            controller: view.controller
            showFilter: true
            filterAction: () => filters.open()
            rowDelegate: BookingRow { tab: 1 }
        }
    }

    // One visit: the patient, the visit's type, file number and slot; a tap
    // checks an OPD visit of today in, or removes a check-in.
    component BookingRow: ItemDelegate {
        id: row
        required property int index
        property int tab: 0

        readonly property RecordListModel records: row.tab === 0 ? view.controller.tab1Data : view.controller.tab2Data
        readonly property var visit: row.records ? row.records.get(row.index) : ({})
        readonly property var patient: row.visit.patientId || ({})
        readonly property var templates: view.appState ? view.appState.clipboardList : []
        readonly property string whatsApp: view.controller.whatsAppNumber(row.tab, row.index)
        readonly property var bizInfo: view.appState ? view.appState.bizInfo : ({})
        readonly property bool profileMark: row.bizInfo.businessSettings !== undefined
            && row.bizInfo.businessSettings.profileLink === true && (row.patient.profileLink || "") !== ""

        objectName: (row.tab === 0 ? "opdRow_" : "checkedInRow_") + row.index
        width: ListView.view ? ListView.view.width : implicitWidth
        padding: 10
        onClicked: {
            if (row.tab === 0)
                view.controller.openCheckIn(row.index)
            else
                view.controller.removeCheckIn(row.index)
        }
        background: Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 6
            color: row.visit.appStatus === "CABIN" ? (view.roles.secondaryContainer || "#dde")
                 : row.hovered ? (view.roles.surfaceVariant || "#f2f2f2") : (view.roles.surface || row.Material.background)
            border.width: 1
            border.color: view.roles.outlineVariant || row.Material.dividerColor
        }

        implicitHeight: rowContent.implicitHeight + row.topPadding + row.bottomPadding

        RowLayout {
            id: rowContent
            x: row.leftPadding
            y: row.topPadding
            width: row.availableWidth
            spacing: 10
            Item {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                Layout.alignment: Qt.AlignTop
                MyTextAvatar {
                    visible: (row.patient.profileImage || "") === ""
                    text: row.patient.name || ""
                    size: 40
                }
                ZoomProfileImage {
                    visible: (row.patient.profileImage || "") !== ""
                    anchors.fill: parent
                    fileName: row.patient.profileImage || ""
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 3
                RowLayout {
                    spacing: 4
                    Icon { visible: row.visit.isFirstApp === true; name: "fiber_new"; size: 18; color: view.roles.tertiary || Material.accent }
                    Icon { visible: row.visit.isReviewOnly === true; name: "rate_review"; size: 18; color: view.roles.primary || Material.primary }
                    Label {
                        objectName: "rowName"
                        Layout.fillWidth: true
                        text: row.patient.name || ""
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 10
                        elide: Text.ElideRight
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: (row.patient.favourOf || "") + " " + (row.patient.favourName || "")
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Material.secondaryTextColor
                }
                RowLayout {
                    spacing: 2
                    Icon { visible: row.profileMark; name: "description"; size: 16; color: view.roles.primary || Material.primary }
                    Label {
                        text: view.controller.typeAndStaff(row.tab, row.index)
                        textFormat: Text.PlainText
                        color: Material.secondaryTextColor
                        elide: Text.ElideRight
                    }
                }
                RowLayout {
                    spacing: 6
                    Button {
                        objectName: "typeButton"
                        text: view.controller.typeLabel(row.tab, row.index)
                        flat: true
                        font.capitalization: Font.MixedCase
                        topInset: 0
                        bottomInset: 0
                        implicitHeight: 30
                        background: Rectangle {
                            radius: 6
                            color: "transparent"
                            border.width: 1
                            border.color: view.roles.outline || Material.hintTextColor
                        }
                    }
                    Button {
                        objectName: "regNoButton"
                        topInset: 0
                        bottomInset: 0
                        implicitHeight: 30
                        font.capitalization: Font.MixedCase
                        contentItem: RowLayout {
                            spacing: 4
                            Icon { name: "badge"; size: 16; color: view.roles.primary || Material.primary }
                            Label {
                                text: row.patient.regNo || ""
                                font.bold: true
                                color: view.roles.primary || Material.primary
                            }
                        }
                        background: Rectangle {
                            radius: 6
                            color: view.roles.inversePrimary || view.roles.primaryContainer || "#cde"
                            border.width: row.visit.bookedVia === "APP" ? 2 : 0
                            border.color: view.roles.tertiary || Material.accent
                        }
                    }
                    Icon { visible: row.visit.isTCheckIn === true; name: "phone_in_talk"; size: 18; color: view.roles.primary || Material.primary }
                }
                Rectangle {
                    implicitWidth: slotText.implicitWidth + 16
                    implicitHeight: 26
                    radius: 13
                    color: view.roles.surfaceVariant || "#ececec"
                    Label {
                        id: slotText
                        objectName: "rowSlot"
                        anchors.centerIn: parent
                        text: view.controller.dateAndSlot(row.tab, row.index)
                        font.pixelSize: 13
                    }
                }
            }
            // Options: the WhatsApp chat and the clinic's text templates.
            RoundButton {
                id: options
                objectName: "rowOptions"
                Layout.alignment: Qt.AlignTop
                visible: row.templates.length > 0
                highlighted: true
                ToolTip.visible: hovered
                ToolTip.text: "Options"
                contentItem: Item {
                    implicitWidth: 24
                    implicitHeight: 24
                    Icon {
                        anchors.centerIn: parent
                        visible: row.tab === 0
                        name: optionsMenu.visible ? "close" : "more_vert"
                        size: 22
                        color: view.roles.onPrimary || "white"
                    }
                    Label {
                        anchors.centerIn: parent
                        visible: row.tab === 1
                        text: optionsMenu.visible ? "×" : String(row.visit.checkInNumber || 0)
                        font.bold: true
                        color: view.roles.onPrimary || "white"
                    }
                }
                onClicked: optionsMenu.visible ? optionsMenu.close() : optionsMenu.open()
                Menu {
                    id: optionsMenu
                    objectName: "rowOptionsMenu"
                    // Downwards on the first row, upwards on every other.
                    y: row.index === 0 ? options.height : -optionsMenu.height
                    x: options.width - optionsMenu.width
                    MenuItem {
                        objectName: "openWhatsApp"
                        visible: row.whatsApp.length > 0
                        height: visible ? implicitHeight : 0
                        text: "Open Whatsapp"
                        icon.source: ""
                        onTriggered: view.controller.openWhatsAppChat(row.tab, row.index)
                    }
                    Repeater {
                        model: row.templates
                        delegate: MenuItem {
                            required property var modelData
                            required property int index
                            objectName: "template_" + index
                            text: modelData.clipTitle
                            onTriggered: view.controller.copyClipboardTemplate(row.tab, row.index, index)
                        }
                    }
                }
            }
            Button {
                objectName: "tokenButton"
                Layout.alignment: Qt.AlignTop
                visible: row.tab === 1 && row.templates.length === 0
                highlighted: true
                text: String(row.visit.checkInNumber || 0)
                font.bold: true
            }
        }
    }

    // "Copied: " and the template's title, for 4 seconds.
    Rectangle {
        id: snack
        objectName: "copiedSnackBar"
        visible: false
        z: 10
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 16
        width: Math.min(parent.width - 32, snackText.implicitWidth + 40)
        height: 44
        radius: 6
        color: view.roles.primary || Material.primary
        Label {
            id: snackText
            objectName: "copiedSnackText"
            anchors.centerIn: parent
            color: view.roles.onPrimary || "white"
            elide: Text.ElideRight
            width: Math.min(implicitWidth, snack.width - 40)
        }
        Timer {
            id: snackTimer
            interval: 4000
            onTriggered: snack.visible = false
        }
    }

    Drawer {
        id: filters
        objectName: "bookingFilters"
        edge: Qt.RightEdge
        width: Math.min(360, view.width * 0.9)
        height: view.height
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: 20
            spacing: 12
            Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
            MenuSeparator { Layout.fillWidth: true }
            ColumnLayout {
                Layout.fillWidth: true
                visible: view.controller.selectedTab === 0
                spacing: 2
                Label { text: "Appointment Date"; font.pixelSize: 13 }
                TextField {
                    id: dayLine
                    objectName: "date_range_1"
                    Layout.fillWidth: true
                    readOnly: true
                    readonly property date picked: new Date((view.appState ? view.appState.bookingsDate : "") + "T00:00:00")
                    text: isNaN(dayLine.picked.getTime()) ? "" : dayLine.picked.toLocaleDateString(Qt.locale("en_US"), "ddd, dd-MM-yyyy")
                    MouseArea {
                        anchors.fill: parent
                        cursorShape: Qt.PointingHandCursor
                        onClicked: {
                            const today = new Date()
                            dayPicker.firstDate = new Date(today.getFullYear(), today.getMonth(), today.getDate())
                            dayPicker.selectedDate = isNaN(dayLine.picked.getTime()) ? null : dayLine.picked
                            dayPicker.open()
                        }
                    }
                    DatePicker {
                        id: dayPicker
                        onDateChosen: day => view.controller.chooseDate(Qt.formatDate(day, "yyyy-MM-dd"))
                    }
                }
            }
            Label { text: "Booked For"; font.pixelSize: 13 }
            ComboBox {
                id: bookedFor
                objectName: "filter1Cabin"
                Layout.fillWidth: true
                textRole: "text"
                valueRole: "value"
                model: view.appState ? view.appState.prescriberFilterDropdown : []
                currentIndex: bookedFor.count > 0 ? Math.max(0, bookedFor.indexOfValue(view.appState ? view.appState.bookingsBookedForFilter : "")) : -1
                onActivated: view.controller.chooseBookedFor(bookedFor.currentValue || "")
            }
            Item { Layout.fillHeight: true }
        }
    }
}
