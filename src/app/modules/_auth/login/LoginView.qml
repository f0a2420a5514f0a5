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
// password yet, finds "Forgot Password?" as a filled button.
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
        // After a sign-up: a filled button in the primary colour.
        flat: !view.afterSignUp
        text: "Forgot Password?"
        font.bold: true
        font.pixelSize: 14
        font.capitalization: Font.MixedCase
        // An explicit background fills even a flat button: only the filled one has it.
        Material.background: view.afterSignUp ? view.primaryColor : "transparent"
        contentItem: Label {
            text: ShownText.cut(forgotPassword.text)
            font: forgotPassword.font
            color: view.afterSignUp ? view.textOnPrimary : view.primaryColor
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        onClicked: view.controller.openForgotPassword()
    }

    AuthButton {
        objectName: "signInButton"
        compact: view.compact
        label: "Sign In"
        icon: "send"
        buttonState: view.controller.globalState ? view.controller.globalState.buttonState : "idle"
        action: function() { view.controller.signIn() }
    }
}
