import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform
import Quelvo.V1

// The OPD register with the cabin and shift filters of the app-wide state;
// an entry's amount opens it on the form page.
Page {
    id: view
    required property OpdRegisterController controller
    objectName: "opdRegisterView"

    readonly property GlobalController gc: AppStates.v1

    header: MyTabBar { controller: view.controller }

    PaymentsRegisterBody {
        anchors.fill: parent
        controller: view.controller
        fromDay: view.gc.opdRegisterFromDate
        toDay: view.gc.opdRegisterToDate
        prescriberLabel: "Cabin"
        prescriberChoices: view.gc.prescriberFilterDropdown
        prescriberValue: view.gc.opdRegisterPrescriberFilter
        shiftChoices: [{ value: "", text: "All" }, { value: "160000", text: "Before 4 PM" }, { value: "160001", text: "After 4 PM" }]
        shiftValue: view.gc.opdRegisterShiftFilter
        totalAmountText: view.controller.totalAmount
        roomy: true
        onAmountClicked: (paymentId) => view.controller.prepareInputForm("EDIT", 0, paymentId)
    }
}
