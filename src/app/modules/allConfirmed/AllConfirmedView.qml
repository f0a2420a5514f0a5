pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The upcoming confirmed bookings: one tab with its search bar and the
// filter drawer ("Booked For" and the count of the rows loaded).
Page {
    id: view
    objectName: "allConfirmedView"

    required property AllConfirmedController controller
    readonly property GlobalStateController appState: AppStates.v2

    Connections {
        target: view.controller
        function onCopiedSnack(text: string) { snack.show(text) }
        function onOpenEndDrawerRequested() { filters.open() }
    }

    header: MyTabBar {
        controller: view.controller
    }

    MyTab1DisplayArea {
        objectName: "confirmedArea"
        anchors.fill: parent
        controller: view.controller
        showFilter: true
        filterAction: () => filters.open()
        rowDelegate: BookedVisitRow {
            controller: view.controller
            tab: 0
            namePrefix: "confirmedRow_"
        }
    }

    CopiedSnackBar {
        id: snack
    }

    LazyPopup {
        id: filters
        FiltersDrawer {
            objectName: "confirmedFilters"
            page: view
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: 20
                spacing: 12
                Label { text: "Filters"; font.pixelSize: 20; font.bold: true }
                MenuSeparator { Layout.fillWidth: true }
                Label { text: "Booked For"; font.pixelSize: 13 }
                ComboBox {
                    id: bookedFor
                    objectName: "filter1Cabin"
                    Layout.fillWidth: true
                    flat: true
                    textRole: "text"
                    valueRole: "value"
                    model: view.appState ? view.appState.prescriberFilterDropdown : []
                    currentIndex: bookedFor.count > 0 ? Math.max(0, bookedFor.indexOfValue(view.appState ? view.appState.bookingsBookedForFilter : "")) : -1
                    onActivated: view.controller.chooseBookedFor(bookedFor.currentValue || "")
                }
                MenuSeparator { Layout.fillWidth: true }
                Label {
                    objectName: "totalCount"
                    text: "Total Count : " + (view.controller.tab1Data ? view.controller.tab1Data.count : 0)
                    font.bold: true
                    font.pixelSize: 16
                }
                Item { Layout.fillHeight: true }
            }
        }
    }
}
