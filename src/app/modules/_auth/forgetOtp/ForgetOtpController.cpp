/*
 * Compares the typed code with the one kept in the shared state and, on a match, opens the
 * new-password screen. The route arguments arrive in onInit; onReady then either returns to
 * sign-in or announces that the code was sent. saveFormData checks the length first and then the
 * code, without a request to the service. A match passes the arguments on with the code added,
 * while a mismatch shakes the boxes and shows an error.
 */
#include "modules/_auth/forgetOtp/ForgetOtpController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"

#include <QPointer>

namespace {
const QString formRoute = QStringLiteral("/login/forget-init/forget-otp/forget-form");
constexpr int codeLength = 6;
} // namespace

ForgetOtpController::ForgetOtpController(QObject* parent)
    : AuthScreenController(parent)
{
}

void ForgetOtpController::setEnteredCode(const QString& code)
{
    if (m_enteredCode == code)
        return;
    m_enteredCode = code;
    emit enteredCodeChanged();
}

void ForgetOtpController::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit isBusyChanged();
}

void ForgetOtpController::onInit()
{
    _loadArguments();
}

void ForgetOtpController::onReady()
{
    _validateAndInitialize();
}

void ForgetOtpController::onClose()
{
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void ForgetOtpController::_loadArguments()
{
    m_routeArguments = arguments();
    emit routeArgumentsChanged();
}

void ForgetOtpController::_validateAndInitialize()
{
    // Opened without a code requested: nothing to verify here.
    if (noSignUpUnderWay()) {
        goToSignIn();
        return;
    }
    _showOtpSentNotification();
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void ForgetOtpController::saveFormData()
{
    if (m_busy)
        return;
    // The check runs to its end within this call, so the busy flag stops calls that arrive from
    // inside it, for example through a signal handler.
    QPointer<ForgetOtpController> self(this);
    setBusy(true);
    unfocusKeyboard();
    if (!_isValidOtpLength())
        _showInvalidLengthError();
    else
        _verifyAndProcessOtp();
    // Going on to the next screen may have closed this one.
    if (self)
        setBusy(false);
}

bool ForgetOtpController::_isValidOtpLength() const
{
    // A code of five characters ends with the request to complete it, and neither the comparison
    // nor the shake takes place.
    return m_enteredCode.size() == codeLength;
}

void ForgetOtpController::_showInvalidLengthError()
{
    commonWidgets::myMaterialBanner(json::Json{{"message", "Please enter complete OTP"}}, QStringLiteral("error"));
}

void ForgetOtpController::_verifyAndProcessOtp()
{
    const GlobalStateController* state = globalState();
    // An empty stored code counts as no code and never matches, whatever was typed. A missing
    // state object is treated as a wrong code too.
    if (state && !state->otp().isEmpty() && m_enteredCode == state->otp()) {
        _proceedToForgetForm();
        return;
    }
    _handleIncorrectOtp();
    _handleError();
}

void ForgetOtpController::_handleIncorrectOtp()
{
    emit shakeRequested();
    commonWidgets::myMaterialBanner(json::Json{{"message", "Incorrect Code"}}, QStringLiteral("error"));
}

void ForgetOtpController::_proceedToForgetForm()
{
    commonUtils::prepareButtonState(QStringLiteral("success"));
    // Works on a copy, so this screen's own arguments stay as they came; the new-password screen
    // reads the code under "otp" and the phone data under their old keys.
    QVariantMap next = m_routeArguments;
    next.insert(QStringLiteral("otp"), m_enteredCode);
    replaceWith(formRoute, next);
}

void ForgetOtpController::_handleError()
{
    commonUtils::apiFailButtonWork();
}

void ForgetOtpController::_showOtpSentNotification()
{
    commonWidgets::myMaterialBanner(json::Json{{"message", "OTP Send on WhatsApp"}});
}
