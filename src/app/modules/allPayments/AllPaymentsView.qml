import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// The payments register with the filters of the app-wide state; a payment's
// amount opens its transaction on the form page.
Page {
    id: view
    objectName: "allPaymentsView"

    required property AllPaymentsController controller
    readonly property GlobalStateController appState: AppStates.v2

    header: MyTabBar {
        controller: view.controller
    }

    PaymentsRegisterBody {
        anchors.fill: parent
        controller: view.controller
        fromDay: view.appState.paymentsFromDate
        toDay: view.appState.paymentsToDate
        prescriberChoices: view.appState.prescriberFilterDropdown
        prescriberValue: view.appState.paymentsPrescriberFilter
        shiftChoices: [{ value: "", text: "All" }, { value: "160000", text: "Before 4 PM" }, { value: "235959", text: "After 4 PM" }]
        shiftValue: view.appState.paymentsShiftFilter
        totalAmountText: view.controller.totalAmountText
        billDetails: true
        onAmountClicked: (paymentId) => SharedActions.openTransactionForm(view.controller, paymentId)
    }
}
