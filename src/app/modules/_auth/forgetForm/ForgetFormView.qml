import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// The new password, twice; one eye shows or hides both fields.
AuthPageLayout {
    id: view
    objectName: "forgetFormView"

    required property ForgetFormController controller

    maxColumnWidth: 0
    onFooterRightClicked: view.controller.goToSignIn()

    FormFieldView {
        Layout.fillWidth: true
        form: view.controller.form
        name: "resetPasswordNew"
        passwordHidden: view.controller.passwordHidden
        revealable: true
        enterAction: "next"
        onRevealToggled: view.controller.togglePasswordHidden()
    }

    FormFieldView {
        Layout.fillWidth: true
        form: view.controller.form
        name: "resetPasswordConfirm"
        passwordHidden: view.controller.passwordHidden
        revealable: true
        enterAction: "next"
        onRevealToggled: view.controller.togglePasswordHidden()
    }

    AuthButton {
        objectName: "setPasswordButton"
        compact: view.compact
        label: "Set New Password"
        icon: "send"
        buttonState: view.controller.globalState.buttonState
        action: () => view.controller.submit()
    }
}
