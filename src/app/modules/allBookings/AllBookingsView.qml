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
    readonly property GlobalStateController appState: AppStates.v2
    readonly property var roles: Theme.colors

    Connections {
        target: view.controller
        function onCopiedSnack(text: string) { snack.show(text) }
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
            rowDelegate: BookedVisitRow {
                controller: view.controller
                tab: 0
                namePrefix: "opdRow_"
                onTapped: row => view.controller.openCheckIn(row)
            }
        }
        MyTab2DisplayArea {
            objectName: "checkedInArea"
            controller: view.controller
            showFilter: true
            filterAction: () => filters.open()
            rowDelegate: BookedVisitRow {
                controller: view.controller
                tab: 1
                namePrefix: "checkedInRow_"
                showToken: true
                onTapped: row => view.controller.removeCheckIn(row)
            }
        }
    }

    CopiedSnackBar {
        id: snack
    }

    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "bookingFilters"
            page: view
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
                    PickerField {
                        id: dayLine
                        objectName: "date_range_1"
                        Layout.fillWidth: true
                        readonly property date picked: new Date((view.appState ? view.appState.bookingsDate : "") + "T00:00:00")
                        text: isNaN(dayLine.picked.getTime()) ? "" : dayLine.picked.toLocaleDateString(Qt.locale("en_US"), "ddd, dd-MM-yyyy")
                        onActivated: {
                            const dayPicker = dayPickerHolder.make() as DatePicker
                            const today = new Date()
                            dayPicker.firstDate = new Date(today.getFullYear(), today.getMonth(), today.getDate())
                            dayPicker.selectedDate = isNaN(dayLine.picked.getTime()) ? null : dayLine.picked
                            dayPicker.open()
                        }
                        LazyPopup {
                            id: dayPickerHolder
                            DatePicker {
                                onDateChosen: day => view.controller.chooseDate(Qt.formatDate(day, "yyyy-MM-dd"))
                            }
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
}
