import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The tentative follow-ups with the cabin filter of the app-wide state.
Page {
    id: view
    required property TentativeFollowUpsController controller
    objectName: "tentativeFollowUpsView"

    readonly property GlobalController gc: AppStates.v1

    header: MyTabBar { controller: view.controller }

    FollowUpListBody {
        anchors.fill: parent
        controller: view.controller
        fromDay: view.gc.tentativeFromDate
        toDay: view.gc.tentativeToDate
        prescriberChoices: view.gc.prescriberFilterDropdown
        prescriberValue: view.gc.tentativePrescriberFilter
        prescriberLabel: "Cabin"
        onPrescriberPicked: (staffId) => view.controller.cabinChosen(staffId)
    }
}
