import QtQuick
import QtQuick.Controls
import Quelvo
import Quelvo.Platform

// A bare generic form page: the fields handed over and a save button that
// runs the save operation handed over.
Page {
    id: page
    objectName: "testFormPage"

    readonly property var args: Router.arguments
    readonly property FormModel form: page.args.formFields ? page.args.formFields : null

    Flickable {
        id: scroller
        objectName: "formScroller"
        anchors.fill: parent
        contentHeight: fields.implicitHeight + 80
        Column {
            id: fields
            width: parent.width
            spacing: 8
            Repeater {
                model: page.form
                delegate: FormFieldView {
                    width: fields.width
                    form: page.form
                }
            }
            Button {
                objectName: "saveButton"
                text: "Save"
                onClicked: page.args.saveButtonTrigger.trigger()
            }
        }
    }
}
