import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Quelvo.Platform
import Quelvo

// Verify account: the code sent on WhatsApp, checked as the sixth digit is
// typed or "Verify OTP" is pressed.
AuthPageLayout {
    id: view
    objectName: "forgetOtpView"

    required property ForgetOtpController controller

    maxColumnWidth: 0
    onFooterRightClicked: view.controller.goToSignIn()
    initialFocus: code

    AuthTitle {
        objectName: "forgetOtpTitle"
        text: "Verify account"
    }

    AuthLine {
        lines: 2
        text: "Please fill verification code that have been sent to your mobile phone"
    }

    OtpCodeField {
        id: code
        objectName: "otpField"
        Layout.alignment: Qt.AlignHCenter
        focus: true
        onEdited: (text) => { view.controller.enteredCode = text }
        onCompleted: view.controller.saveFormData()
    }

    Connections {
        target: view.controller
        function onShakeRequested() { code.shake() }
    }

    AuthButton {
        objectName: "verifyOtpButton"
        compact: view.compact
        label: "Verify OTP"
        icon: "send"
        buttonState: view.controller.globalState.buttonState
        action: () => view.controller.saveFormData()
    }
}
