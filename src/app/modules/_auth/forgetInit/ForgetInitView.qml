import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// Reset Password: the clinic's master contact and the staff member's own
// contact, then "Send OTP".
AuthPageLayout {
    id: view
    objectName: "forgetInitView"

    required property ForgetInitController controller

    title: "Reset Password"
    showFooter: false
    maxColumnWidth: 0
    onBackClicked: view.controller.returnToSignIn()

    PhoneNumberField {
        Layout.fillWidth: true
        input: view.controller.phoneInput
        fieldKey: "forget-phone-field"
        requiredMessage: "Master contact is required"
        invalidMessage: "Invalid mobile phone number"
        leadingIcon: "phone"
    }

    FormFieldView {
        Layout.fillWidth: true
        form: view.controller.form
        name: "staffContact"
        leadingIcon: "location_history"
    }

    AuthButton {
        objectName: "sendOtpButton"
        compact: view.compact
        label: "Send OTP"
        icon: "whatsapp"
        buttonState: view.controller.globalState.buttonState
        action: () => view.controller.submit()
    }
}
