import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// The sign-in screen: the clinic's master contact, the staff member's contact
// and password, the Sign In button; the demo log-in and the clinic's
// registration in the footer. A back press leaves only when given twice.
// "Let's Try Demo!" shows only when the build has a demo log-in. Right after a
// clinic's sign-up (route argument "signedUp"), the new owner, who has no
// password yet, finds "Forgot Password?" filled and holding the focus.
AuthPageLayout {
    id: view
    objectName: "loginView"

    required property LoginController controller
    readonly property var routeArguments: Router.arguments
    readonly property bool afterSignUp: view.routeArguments.signedUp === true

    doubleBack: true
    maxColumnWidth: 800
    footerLeftIsButton: true
    footerLeftText: view.controller.hasDemo ? "Let's Try Demo!" : ""
    initialFocus: view.afterSignUp ? forgotPassword : null
    footerRightText: "Register Your Clinic?"
    onFooterLeftClicked: view.controller.demoCredentials()
    onFooterRightClicked: view.controller.openSignUp()

    AuthTitle {
        objectName: "loginTitle"
        text: "WELCOME"
    }

    AuthLine {
        objectName: "loginGreeting"
        text: "Hello Member! Please sign-in to your account"
    }

    PhoneNumberField {
        Layout.fillWidth: true
        input: view.controller.phoneController
        fieldKey: "login-phone-field"
        label: "Master Contact"
        requiredMessage: "This is Required"
        invalidMessage: "Invalid mobile phone number"
    }

    FormFieldView {
        Layout.fillWidth: true
        form: view.controller.form
        name: "loginUserName"
        enterAction: "next"
    }

    FormFieldView {
        Layout.fillWidth: true
        form: view.controller.form
        name: "loginPassword"
        revealable: true
        passwordHidden: view.controller.passwordHidden
        onRevealToggled: view.controller.togglePasswordHidden()
        // Enter signs in like the button.
        onSubmitted: view.controller.signIn()
    }

    Button {
        id: forgotPassword
        objectName: "forgotPasswordButton"
        Layout.alignment: Qt.AlignRight
        flat: !view.afterSignUp
        highlighted: view.afterSignUp
        text: "Forgot Password?"
        font.bold: true
        font.pixelSize: 14
        Material.foreground: view.afterSignUp ? view.textOnPrimary : view.primaryColor
        Material.accent: view.primaryColor
        font.capitalization: Font.MixedCase
        onClicked: view.controller.openForgotPassword()
    }

    RmButton {
        objectName: "signInButton"
        Layout.fillWidth: true
        Layout.preferredHeight: 45
        Layout.topMargin: 20
        label: "Sign In"
        icon: "send"
        buttonState: view.controller.globalState ? view.controller.globalState.buttonState : "idle"
        action: function() { view.controller.signIn() }
    }
}
