import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The tentative follow-ups with the prescriber filter of the app-wide state.
Page {
    id: view
    required property AllTentativeController controller
    objectName: "allTentativeView"

    readonly property GlobalStateController gc: AppStates.v2

    header: MyTabBar { controller: view.controller }

    FollowUpListBody {
        anchors.fill: parent
        controller: view.controller
        fromDay: view.gc.tentativeFromDate
        toDay: view.gc.tentativeToDate
        prescriberChoices: view.gc.prescriberFilterDropdown
        prescriberValue: view.gc.tentativePrescriberFilter
        onPrescriberPicked: (staffId) => view.controller.prescriberChosen(staffId)
    }
}
