pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The clinic form of a new account: name, e-mail address, address, state,
// country and referral code. The state is chosen from the Indian states when
// the master contact is Indian, and typed otherwise.
AuthPageLayout {
    id: view
    objectName: "signUpFormView"

    required property SignUpFormController controller

    onFooterRightClicked: view.controller.goToSignIn()

    Repeater {
        model: view.controller.form
        // Each field takes its name from the form's "name" role.
        delegate: FormFieldView {
            Layout.fillWidth: true
            form: view.controller.form
            enterAction: "next"
        }
    }

    AuthButton {
        objectName: "signUpButton"
        compact: view.compact
        label: "SIGN UP"
        icon: "send"
        buttonState: view.controller.globalState ? view.controller.globalState.buttonState : "idle"
        action: function() { view.controller.signUp() }
    }
}
