import QtQuick
import Quelvo
import Quelvo.V1

// The generic v1 form page: the form a list handed over, its save, and the
// delete of an existing record; busy while the v1 busy flag is raised.
FormPageLayout {
    id: view
    required property CommonAreaController controller
    objectName: "commonAreaView"

    readonly property GlobalController gc: AppStates.v1

    title: view.controller.pageTitle
    form: view.controller.formFields
    loading: view.controller.isLoading
    busy: view.gc.isSaving
    showDelete: view.controller.showsDelete

    onBackClicked: view.controller.goBack()
    onDeleteClicked: view.controller.deleteClicked()
    onSaveClicked: view.controller.commonButtonClick()
}
