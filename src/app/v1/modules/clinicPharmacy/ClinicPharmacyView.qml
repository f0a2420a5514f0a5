import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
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

    readonly property GlobalController gc: AppStates.v1
    readonly property var roles: Theme.colors

    header: MyTabBar { controller: view.controller }

    PharmacyDeskBody {
        anchors.fill: parent
        controller: view.controller
        busy: view.gc.isSaving
        cardColor: view.roles.secondaryContainer || Material.background
        badgeColor: view.roles.primary || Material.primary
        badgeInk: view.roles.onPrimary || "white"
        regColor: view.roles.inversePrimary || Material.accent
        regInk: view.roles.primary || Material.primary
        medicinesStacked: true
        footerBold: false
        medicineName: "pharmacyPill"
        medicineDelegate: MedicinePill {
            id: pill
            required property var modelData
            implicitHeight: 30
            topPadding: 4
            bottomPadding: 4
            kind: pill.modelData.kind
            medicineName: pill.modelData.first || ""
            secondValue: pill.modelData.second || ""
            thirdValue: pill.modelData.third || ""
        }
        photoDelegate: ZoomProfileImageOld {}
        entryIcons: true
        filterLabel: "Cabin"
        filterChoices: view.gc.prescriberFilterDropdown
        filterValue: view.gc.clinicPharmacyPrescriberFilter
        onFilterPicked: (staffId) => view.controller.cabinChosen(staffId)
    }
}
