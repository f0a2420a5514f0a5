import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The clinic calendar (tab 1) and the week of the clinic's or a prescriber's
// schedule (tab 2): the owner chips over seven day cards.
Page {
    id: view
    required property ClinicScheduleController controller
    objectName: "clinicScheduleView"

    readonly property var roles: Theme.colors
    readonly property GlobalStateController appState: AppStates.v2
    readonly property bool offline: view.appState.connectionStatus === 0
    readonly property bool isDesktop: view.AppResponsiveWidget.isDesktop
    // The rows of tab 2 are half the window wide on desktops, nine tenths on tablets.
    readonly property real rowWidth: view.AppResponsiveWidget.bodyWidth

    header: MyTabBar { controller: view.controller }

    StackLayout {
        anchors.fill: parent
        currentIndex: view.controller.selectedTab

        MyTab1DisplayArea {
            controller: view.controller
            showSearch: false
            rowDelegate: calendarRow
            floatingButton: addButton
        }

        // Tab 2: the chips, then the week. The chips and cards are delegates,
        // which this file does not bind; qmllint is told so here.
        // qmllint disable unqualified
        Item {
            objectName: "scheduleArea"
            Loader {
                anchors.fill: parent
                active: view.offline
                visible: active
                sourceComponent: EmptyFailureNoInternetView {
                    objectName: "noInternetView"
                    title: "Network Error"
                    message: "Internet not found !!"
                    animation: "assets/lottie/no_internet_lottie.json"
                }
            }
            ColumnLayout {
                anchors.fill: parent
                visible: !view.offline
                spacing: 0

                RowLayout {
                    Layout.fillWidth: true
                    Layout.margins: 8
                    spacing: 4
                    IconButton {
                        objectName: "ownersBack"
                        // Shown by width, not by visibility: the row does not take
                        // back an item that turns visible while its tab is hidden.
                        readonly property bool shown: view.isDesktop
                        Layout.preferredWidth: shown ? 40 : 0
                        Layout.maximumWidth: shown ? 40 : 0
                        opacity: shown ? 1 : 0
                        enabled: shown
                        iconName: "arrow_back_ios"
                        iconSize: 18
                        onClicked: chips.flick(1200, 0)
                    }
                    ListView {
                        id: chips
                        objectName: "ownerChips"
                        Layout.fillWidth: true
                        Layout.preferredHeight: 48
                        orientation: ListView.Horizontal
                        spacing: 6
                        clip: true
                        highlightMoveDuration: 500
                        model: view.controller.ownerChips
                        delegate: Button {
                            id: chip
                            required property var modelData
                            readonly property bool chosen: chip.modelData.identifier === view.controller.selectedOwner
                            objectName: "ownerChip_" + chip.modelData.identifier
                            flat: !chip.chosen
                            highlighted: chip.chosen
                            font.capitalization: Font.MixedCase
                            contentItem: RowLayout {
                                spacing: 6
                                Icon {
                                    name: chip.modelData.icon
                                    size: 18
                                    color: chip.chosen ? (view.roles.onPrimary || "white") : Material.accent
                                }
                                Label {
                                    text: ShownText.cut(chip.modelData.label)
                                    textFormat: Text.PlainText
                                    color: chip.chosen ? (view.roles.onPrimary || "white") : Material.foreground
                                }
                            }
                            onClicked: view.controller.selectOwner(chip.modelData.identifier)
                        }
                    }
                    IconButton {
                        objectName: "ownersForward"
                        readonly property bool shown: view.appState.prescriberBar.length >= 2
                        Layout.preferredWidth: shown ? 40 : 0
                        Layout.maximumWidth: shown ? 40 : 0
                        opacity: shown ? 1 : 0
                        enabled: shown
                        iconName: "arrow_forward_ios"
                        iconSize: 18
                        onClicked: chips.flick(-1200, 0)
                    }
                }

                Flickable {
                    objectName: "weekScroller"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentHeight: week.implicitHeight + 50 + 32
                    clip: true
                    Item {
                        // the gap of row 0
                        width: 50
                        height: 50
                    }
                    Flow {
                        id: week
                        objectName: "weekCards"
                        y: 50
                        width: view.rowWidth
                        x: (view.width - view.rowWidth) / 2
                        spacing: 12
                        // centred wrap: the cards of each line share its middle
                        leftPadding: Math.max(0, (week.width - week.lineWidth) / 2)
                        readonly property int perLine: Math.max(1, Math.floor((week.width + 12) / 212))
                        readonly property real lineWidth: Math.min(7, week.perLine) * 212 - 12
                        Repeater {
                            model: view.controller.weekDays
                            delegate: ItemDelegate {
                                id: card
                                required property var modelData
                                objectName: "dayCard_" + card.modelData.day
                                width: 200
                                height: 110
                                enabled: !view.controller.isLoadingTab2
                                padding: 8
                                background: Rectangle {
                                    radius: 10
                                    color: card.Material.theme === Material.Dark ? Qt.lighter(card.Material.background, 1.3) : "white"
                                    border.width: 1
                                    border.color: card.hovered ? Material.accent : Qt.rgba(0, 0, 0, 0.12)
                                }
                                contentItem: ColumnLayout {
                                    spacing: 4
                                    Icon {
                                        Layout.alignment: Qt.AlignHCenter
                                        name: "calendar_month"
                                        size: 28
                                        color: Material.accent
                                    }
                                    Label {
                                        Layout.alignment: Qt.AlignHCenter
                                        text: ShownText.cut(card.modelData.day)
                                        font.bold: true
                                        font.pixelSize: 16
                                    }
                                    Label {
                                        objectName: "dayCount"
                                        Layout.alignment: Qt.AlignHCenter
                                        text: ShownText.cut(card.modelData.count + " schedule(s)")
                                        color: Material.secondaryTextColor
                                    }
                                }
                                onClicked: view.controller.openScheduleDay(card.modelData.day)
                            }
                        }
                    }
                    LoadingSpinner {
                        objectName: "scheduleLoading"
                        anchors.horizontalCenter: parent.horizontalCenter
                        y: 4
                        width: 40
                        height: 40
                        waiting: view.controller.isLoadingTab2
                    }
                }
            }
        }
    }

    // qmllint enable unqualified

    // The rows are made by the list of another file, so this part is not
    // bound and qmllint is told so here.
    // qmllint disable unqualified
    Component {
        id: calendarRow
        V2MasterRow {
            id: dayRow
            required property var model
            readonly property bool off: dayRow.model.entryStatus === "OFF"
            objectName: "calendarRow"
            dense: true
            title: DateTimeHandler.formatDateForUser(dayRow.model.entryDate)
            subtitle: DateTimeHandler.getWeekday(dayRow.model.entryDate)
            editAction: function() { view.controller.prepareInputForm("EDIT", 0, dayRow.model.id) }
            leading: Component {
                Rectangle {
                    objectName: "statusBadge"
                    implicitWidth: 76
                    implicitHeight: 24
                    radius: 12
                    color: dayRow.off ? (view.roles.error || Material.color(Material.Red)) : (view.roles.primary || Material.primary)
                    Label {
                        id: badgeText
                        anchors.centerIn: parent
                        text: ShownText.cut(dayRow.model.entryStatus)
                        font.pixelSize: 12
                        font.bold: true
                        color: dayRow.off ? (view.roles.onError || "white") : (view.roles.onPrimary || "white")
                    }
                }
            }
            trailing: Component { Item { implicitWidth: 1 } }
            onClicked: view.controller.prepareInputForm("EDIT", 0, dayRow.model.id)
        }
    }

    // qmllint enable unqualified

    FloatingButton {
        id: addButton
        objectName: "addNewButton"
        visible: view.controller.selectedTab === 0
        placeholder: view.controller.isLoadingTab1
        iconName: "add"
        toolTipText: "Add New"
        onClicked: SharedActions.openNewRecordForm(view.controller)
    }
}
