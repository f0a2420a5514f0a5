pragma ComponentBehavior: Bound
import QtQuick
import Quelvo

// Appointment types (tab 1, no search) and payment methods (tab 2).
V2MasterPage {
    id: view
    required property AppointmentPaymentController controller
    objectName: "appointmentPaymentView"
    listController: view.controller
    firstSearch: false
    firstRow: Component {
        V2MasterRow {
            required property var model
            objectName: "appointmentTypeRow"
            title: model.name
            subtitle: model.remarks
            editAction: function() { view.controller.prepareInputForm("EDIT", 0, model.id) }
        }
    }
    secondRow: Component {
        V2MasterRow {
            required property var model
            objectName: "paymentMethodRow"
            title: model.valueName
            subtitle: model.remarks
            editAction: function() { view.controller.prepareInputForm("EDIT", 1, model.id) }
        }
    }
}
