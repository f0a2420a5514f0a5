import QtQuick
import QtQuick.Layouts
import Quelvo
import Quelvo.Platform

// "Verify account": the six boxes of the one-time code. Filling the last box
// checks the code at once, as "VERIFY" does.
AuthPageLayout {
    id: view
    objectName: "signUpOtpView"

    required property SignUpOtpController controller

    onFooterRightClicked: view.controller.goToSignIn()
    initialFocus: code

    Connections {
        target: view.controller
        function onShake() { code.shake() }
    }

    AuthTitle {
        objectName: "signUpOtpTitle"
        text: "Verify account"
    }

    AuthLine {
        objectName: "signUpOtpLine"
        text: "Please fill verification code that have been sent to your mobile phone"
        lines: 2
        minimumSize: 12
    }

    OtpCodeField {
        id: code
        objectName: "otpField"
        Layout.alignment: Qt.AlignHCenter
        focus: true
        onEdited: (text) => view.controller.setEnteredCode(text)
        onCompleted: view.controller.saveFormData()
    }

    AuthButton {
        objectName: "verifyButton"
        compact: view.compact
        label: "VERIFY"
        icon: "send"
        buttonState: view.controller.globalState ? view.controller.globalState.buttonState : "idle"
        action: function() { view.controller.saveFormData() }
    }
}
