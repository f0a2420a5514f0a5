import QtQuick
import Quelvo

// The generic v2 form page: the fields an opener handed over, its save, and
// the delete of an existing record; busy while the v2 busy flag is up.
FormPageLayout {
    id: view
    required property V2CommonAreaController controller
    objectName: "v2CommonAreaView"

    readonly property GlobalStateController appState: AppStates.v2

    title: view.controller.pageTitle
    form: view.controller.formFields
    loading: view.controller.isLoading
    busy: view.appState.isSaving
    showDelete: view.controller.showsDelete

    onBackClicked: view.controller.goBack()
    onDeleteClicked: view.controller.deleteClicked()
    onSaveClicked: view.controller.commonButtonClick()
}
