import QtQuick
import Quelvo
import Quelvo.V1

// The edit of a saved prescription: the prescription page without the list
// of earlier visits, headed by the edited visit's day, with one-line rubric
// chips.
PrescriptionView {
    id: edit
    objectName: "editPrescriptionView"
    readonly property EditPrescriptionController editor: edit.controller as EditPrescriptionController

    showsEarlierVisits: false
    headingText: edit.controller.entryType + " Prescription | " + (edit.editor ? edit.editor.visitDateText : "")
    rubricChipsOneLine: true
}
