pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The doctor's waiting list: "Appointments" (type chips, search, the visits
// waiting or in the cabin; a tap opens the consultation) and "Prescribed"
// (the signed-in staff member's finished visits of today), with the filter
// drawer of the three waiting-list filters.
Page {
    id: view
    objectName: "cabinWaitingView"

    required property CabinWaitingController controller
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors
    readonly property bool offline: view.appState !== null && view.appState.connectionStatus === 0

    Connections {
        target: view.controller
        function onOpenEndDrawerRequested() { filters.open() }
    }

    header: MyTabBar {
        controller: view.controller
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab

        ColumnLayout {
            spacing: 0

            // The appointment type chips (the Appointments tab only).
            Item {
                Layout.fillWidth: true
                Layout.leftMargin: 8
                Layout.rightMargin: 8
                Layout.topMargin: 4
                implicitHeight: 48
                visible: !view.offline && chips.count > 0
                IconButton {
                    id: typesBack
                    objectName: "typesBack"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.width >= 960
                    iconName: "arrow_back_ios"
                    iconSize: 18
                    onClicked: chips.flick(1200, 0)
                }
                ListView {
                    id: chips
                    objectName: "typeChips"
                    anchors.left: typesBack.visible ? typesBack.right : parent.left
                    anchors.right: typesForward.visible ? typesForward.left : parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    height: 44
                    orientation: ListView.Horizontal
                    spacing: 6
                    clip: true
                    model: view.appState ? view.appState.appointmentTypeBar : []
                    delegate: Button {
                        id: chip
                        required property var modelData
                        readonly property bool chosen: view.controller.selectedAppType === chip.modelData.identifier
                        objectName: "typeChip_" + chip.modelData.identifier
                        flat: !chip.chosen
                        highlighted: chip.chosen
                        Material.accent: view.roles.tertiary || Material.accent
                        font.capitalization: Font.MixedCase
                        contentItem: RowLayout {
                            spacing: 6
                            Icon {
                                name: chip.modelData.identifier === "all" ? "all_inclusive" : "event_note"
                                size: 18
                                color: chip.chosen ? (view.roles.onTertiary || "white") : (view.roles.primary || Material.primary)
                            }
                            Label {
                                text: ShownText.cut(chip.modelData.label)
                                color: chip.chosen ? (view.roles.onTertiary || "white") : Material.foreground
                            }
                        }
                        onClicked: view.controller.chooseAppType(chip.modelData.identifier)
                    }
                }
                IconButton {
                    id: typesForward
                    objectName: "typesForward"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: chips.count >= 2
                    iconName: "arrow_forward_ios"
                    iconSize: 18
                    onClicked: chips.flick(-1200, 0)
                }
            }

            MyTab1DisplayArea {
                objectName: "appointmentsArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                controller: view.controller
                showFilter: true
                filterAction: () => filters.open()
                rowDelegate: WaitingRow { tab: 0 }
            }
        }

        MyTab2DisplayArea {
            objectName: "prescribedArea"
            controller: view.controller
            showSearch: false
            rowDelegate: WaitingRow { tab: 1 }
        }
    }

    // One visit: the patient, type and age, the history and ledger buttons,
    // the file number, the times and the token number.
    component WaitingRow: ItemDelegate {
        id: row
        required property int index
        property int tab: 0

        // The fields shown, read from the list's roles (not a map of the whole record per row).
        required property var appStatus
        required property var checkInNumber
        required property var isFirstApp
        required property var isReviewOnly
        required property var isTCheckIn
        required property var patientId
        readonly property var patient: row.patientId || ({})
        readonly property var bizInfo: view.appState ? view.appState.bizInfo : ({})
        readonly property bool profileMark: row.bizInfo.businessSettings !== undefined
            && row.bizInfo.businessSettings.profileLink === true && (row.patient.profileLink || "") !== ""
        readonly property int token: row.checkInNumber || 0

        objectName: (row.tab === 0 ? "waitingRow_" : "prescribedRow_") + row.index
        width: ListView.view ? ListView.view.width : implicitWidth
        padding: 10
        hoverEnabled: row.tab === 0
        onClicked: if (row.tab === 0) view.controller.openConsultation(row.index)
        background: Rectangle {
            anchors.fill: parent
            anchors.margins: 2
            radius: 6
            color: row.appStatus === "CABIN" ? (view.roles.secondaryContainer || "#dde")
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
                    text: ShownText.cut(row.patient.name)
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
                    Layout.fillWidth: true
                    spacing: 4
                    Icon { visible: row.isFirstApp === true; name: "fiber_new"; size: 18; color: view.roles.tertiary || Material.accent }
                    Icon { visible: row.isReviewOnly === true; name: "rate_review"; size: 18; color: view.roles.primary || Material.primary }
                    Label {
                        objectName: "rowName"
                        Layout.fillWidth: true
                        text: ShownText.cut(row.patient.name)
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                        elide: Text.ElideRight
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: ShownText.cut((row.patient.favourOf || "") + " " + (row.patient.favourName || ""))
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Material.secondaryTextColor
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Icon { visible: row.profileMark; name: "description"; size: 16; color: view.roles.primary || Material.primary }
                    Label {
                        objectName: "rowTypeAge"
                        Layout.fillWidth: true
                        text: ShownText.cut(view.controller.typeAndAge(row.tab, row.index))
                        textFormat: Text.PlainText
                        color: Material.secondaryTextColor
                        elide: Text.ElideRight
                    }
                }
                MenuSeparator { Layout.fillWidth: true; topPadding: 2; bottomPadding: 2 }
                RowLayout {
                    spacing: 6
                    IconButton {
                        objectName: "timelineButton"
                        implicitWidth: 36
                        implicitHeight: 36
                        iconName: "timeline"
                        iconSize: 20
                        toolTip: "Timeline"
                        onClicked: view.controller.openTimeline(row.tab, row.index)
                    }
                    IconButton {
                        objectName: "accountsButton"
                        implicitWidth: 36
                        implicitHeight: 36
                        iconName: "account_balance_wallet"
                        iconSize: 20
                        toolTip: "Accounts"
                        onClicked: view.controller.openAccounts(row.tab, row.index)
                    }
                    Button {
                        focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                        objectName: "regNoButton"
                        highlighted: true
                        topInset: 0
                        bottomInset: 0
                        topPadding: 0
                        bottomPadding: 0
                        leftPadding: 10
                        rightPadding: 10
                        implicitHeight: 30
                        font.capitalization: Font.MixedCase
                        contentItem: RowLayout {
                            spacing: 4
                            Icon { name: "badge"; size: 16; color: view.roles.onPrimary || "white" }
                            Label {
                                text: ShownText.cut(row.patient.regNo || "")
                                font.bold: true
                                color: view.roles.onPrimary || "white"
                            }
                        }
                    }
                    Icon { visible: row.isTCheckIn === true; name: "phone_in_talk"; size: 18; color: view.roles.primary || Material.primary }
                }
                Rectangle {
                    implicitWidth: timeLabel.implicitWidth + 16
                    implicitHeight: 26
                    Layout.maximumWidth: rowContent.width - 60
                    radius: 13
                    color: view.roles.surfaceVariant || "#ececec"
                    Label {
                        id: timeLabel
                        objectName: "rowTime"
                        anchors.centerIn: parent
                        width: Math.min(implicitWidth, parent.width - 16)
                        text: ShownText.cut(view.controller.timeText(row.tab, row.index))
                        elide: Text.ElideRight
                        font.pixelSize: 13
                    }
                }
            }
            Button {
                focusPolicy: Qt.NoFocus  // shows only: pressing it does nothing
                objectName: "tokenButton"
                Layout.alignment: Qt.AlignTop
                visible: row.token !== 0
                highlighted: true
                text: String(row.token)
                font.bold: true
                font.pixelSize: 16
            }
        }
    }

    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "waitingFilters"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Patient's Prescriber"; font.pixelSize: 13 }
                ComboBox {
                    id: prescriber
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    currentIndex: prescriber.count > 0 ? Math.max(0, prescriber.indexOfValue(view.appState ? view.appState.waitingPrescriberFilter : "")) : -1
                    onActivated: view.controller.choosePrescriber(prescriber.currentValue || "")
                }
                Label { text: "Booked For"; font.pixelSize: 13 }
                ComboBox {
                    id: bookedFor
                    objectName: "filter2Cabin"
                    Layout.fillWidth: true
                    flat: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    currentIndex: bookedFor.count > 0 ? Math.max(0, bookedFor.indexOfValue(view.appState ? view.appState.waitingBookedForFilter : "")) : -1
                    onActivated: view.controller.chooseBookedFor(bookedFor.currentValue || "")
                }
                Label { text: "Booked By"; font.pixelSize: 13 }
                ComboBox {
                    id: bookedBy
                    objectName: "filter3Cabin"
                    Layout.fillWidth: true
                    flat: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.bookedByFilterDropdown : []
                    currentIndex: bookedBy.count > 0 ? Math.max(0, bookedBy.indexOfValue(view.appState ? view.appState.waitingBookedByFilter : "")) : -1
                    onActivated: view.controller.chooseBookedBy(bookedBy.currentValue || "")
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
