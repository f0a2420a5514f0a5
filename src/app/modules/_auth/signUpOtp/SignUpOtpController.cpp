/*
 * Compares the typed code with the one kept in the global sign-up state and, on a match, opens the
 * clinic form. The check runs locally and synchronously, with no request of its own. The route
 * arguments received from the contact screen are passed on with the typed code added, so the form
 * can send both.
 */
#include "modules/_auth/signUpOtp/SignUpOtpController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"

namespace {

const QString formRoute = QStringLiteral("/login/sign-up-init/sign-up-otp/sign-up-form");
constexpr qsizetype codeLength = 6;

void errorToast(const char* text)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", text}}, QStringLiteral("error"));
}

} // namespace

SignUpOtpController::SignUpOtpController(QObject* parent)
    : AuthScreenController(parent)
{
}

void SignUpOtpController::onReady()
{
    _validateInitialState();
}

void SignUpOtpController::onClose()
{
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void SignUpOtpController::_validateInitialState()
{
    if (noSignUpUnderWay())
        replaceWith(QStringLiteral("/login"));
    else
        commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void SignUpOtpController::setEnteredCode(const QString& code)
{
    m_enteredCode = code;
}

void SignUpOtpController::saveFormData()
{
    if (m_isBusy)
        return;
    // Nothing is awaited here, so the flag just blocks re-entry, for instance from a handler
    // triggered by the focus change or by shake.
    m_isBusy = true;
    unfocusKeyboard();
    if (_validateOtp())
        _processOtpVerification();
    m_isBusy = false;
}

bool SignUpOtpController::_validateOtp()
{
    if (m_enteredCode.isEmpty()) {
        errorToast("Please enter OTP");
        return false;
    }
    // Length is the sole test at this step: "12345" is stopped as incomplete, while six characters
    // go on to the comparison.
    if (m_enteredCode.size() != codeLength) {
        errorToast("Please enter complete OTP");
        return false;
    }
    return true;
}

void SignUpOtpController::_processOtpVerification()
{
    const GlobalStateController* state = globalState();
    // The stored code must be non-empty as well as equal, so a cleared sign-up state matches
    // nothing.
    if (state && !state->otp().isEmpty() && m_enteredCode == state->otp()) {
        // A copy of the arguments is extended; the form takes the code out again under the same
        // key.
        QVariantMap handedOn = arguments();
        handedOn.insert(enteredCodeKey, m_enteredCode);
        replaceWith(formRoute, handedOn);
        return;
    }
    errorToast("Incorrect OTP code");
    emit shake();
    commonUtils::apiFailButtonWork();
}
