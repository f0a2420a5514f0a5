pragma ComponentBehavior: Bound
import QtQuick
import Quelvo

// Patient tags (tab 1) and medicine types (tab 2), both searchable.
V2MasterPage {
    id: view
    required property MedicineTagsController controller
    objectName: "medicineTagsView"
    listController: view.controller
    firstRow: Component {
        V2MasterRow {
            required property var model
            objectName: "patientTagRow"
            title: model.valueName
            subtitle: model.remarks
            editAction: function() { view.controller.prepareInputForm("EDIT", 0, model.id) }
        }
    }
    secondRow: Component {
        V2MasterRow {
            required property var model
            objectName: "medicineTypeRow"
            title: model.name
            subtitle: model.dosageDisplay + " [" + model.displayCount + " Options]"
            editAction: function() { view.controller.prepareInputForm("EDIT", 1, model.id) }
        }
    }
}
