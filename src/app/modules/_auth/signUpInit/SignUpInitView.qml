import QtQuick
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// "New Account": the clinic's master contact, to which a one-time code is
// sent on WhatsApp.
AuthPageLayout {
    id: view
    objectName: "signUpInitView"

    required property SignUpInitController controller

    onFooterRightClicked: view.controller.goToSignIn()

    AuthTitle {
        objectName: "signUpInitTitle"
        text: "New Account"
    }

    AuthLine {
        objectName: "signUpInitLine"
        text: "Welcome to Quelvo Family"
        minimumSize: 8
    }

    PhoneNumberField {
        Layout.fillWidth: true
        input: view.controller.phoneInput
        fieldKey: "signup-phone-field"
        requiredMessage: "This field is required"
        invalidMessage: "Invalid mobile phone number"
        trailingIcon: "whatsapp"
        trailingColor: "#25D366"
        editable: !view.controller.isBusy
    }

    AuthButton {
        objectName: "sendOtpButton"
        compact: view.compact
        label: "Send OTP"
        icon: "whatsapp"
        buttonState: view.controller.globalState ? view.controller.globalState.buttonState : "idle"
        action: function() { view.controller.saveFormData() }
    }
}
