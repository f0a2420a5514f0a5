import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Quelvo
import Quelvo.Platform

// The pharmacy desk: the visits whose medicines wait to be handed out, each
// with its medicines and a "Clear"; the options button clears all or opens
// the prescriber filter.
Page {
    id: view
    objectName: "pharmacyDeskView"

    required property PharmacyDeskController controller
    readonly property GlobalStateController appState: AppStates.v2

    header: MyTabBar {
        controller: view.controller
    }

    PharmacyDeskBody {
        anchors.fill: parent
        controller: view.controller
        busy: view.appState.isSaving
        rowSeparator: "_"
        nameFitsOnDesktop: true
        filterLabel: "Prescriber"
        filterChoices: view.appState.prescriberFilterDropdown
        filterValue: view.appState.pharmacyPrescribedByFilter
        onFilterPicked: (staffId) => view.controller.choosePrescriberFilter(staffId)
    }
}
