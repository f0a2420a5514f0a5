/*
 * Asks the service to send a one-time code to the clinic's master contact and moves on to the code
 * screen. saveFormData sets the busy flag and starts one coroutine that checks the number, sends
 * the request and keeps the returned sign-up state. An invalid number, a failed request and an
 * unusable answer all become exceptions, so a single catch block restores the button and a single
 * place clears the flag.
 */
#include "modules/_auth/signUpInit/SignUpInitController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"

#include <QPointer>
#include <stdexcept>

namespace {

const QString otpRoute = QStringLiteral("/login/sign-up-init/sign-up-otp");

} // namespace

SignUpInitController::SignUpInitController(QObject* parent)
    : AuthScreenController(parent), m_phone(new PhoneInput(this))
{
}

void SignUpInitController::onInit()
{
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void SignUpInitController::onClose()
{
    // The button state is set through a free function and not held by this controller, so it is
    // put back here for whichever screen comes next.
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void SignUpInitController::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

void SignUpInitController::saveFormData()
{
    if (m_isBusy)
        return;
    // The flag goes up before the coroutine starts, which makes a second press return at the check
    // above.
    setBusy(true);
    auto task = _validateAndSubmitForm();
    (void)task; // runs on by itself
}

QCoro::Task<> SignUpInitController::_validateAndSubmitForm()
{
    QPointer<SignUpInitController> self(this);
    unfocusKeyboard();
    try {
        commonUtils::prepareButtonState(QStringLiteral("loading"));
        if (!_isValidPhoneNumber()) {
            _showInvalidPhoneError();
            // Thrown inside the try block so that an invalid number takes the same way out as a
            // failed request; nothing has been sent at this point.
            throw std::runtime_error("invalid contact");
        }
        // One map serves twice: its values go into the request, and after success it becomes the
        // next screen's route arguments.
        const QVariantMap phoneData = _preparePhoneData();
        const json::Json answer = co_await _submitSignUpRequest(phoneData);
        if (!self)
            co_return;
        _handleSuccessResponse(answer, phoneData);
    } catch (...) {
        // The guard covers the case that the screen was closed while the request was running.
        if (self)
            _handleError();
    }
    if (self)
        setBusy(false);
}

bool SignUpInitController::_isValidPhoneNumber() const
{
    return m_phone->isValidMobile();
}

void SignUpInitController::_showInvalidPhoneError()
{
    commonWidgets::myMaterialBanner(json::Json{{"message", "Invalid Contact"}}, QStringLiteral("error"));
}

QVariantMap SignUpInitController::_preparePhoneData() const
{
    return phoneData(m_phone->callingCode(), m_phone->number());
}

// The map is taken by value, so the coroutine frame owns its copy for as long as it runs.
QCoro::Task<json::Json> SignUpInitController::_submitSignUpRequest(QVariantMap phoneData)
{
    json::Json body = json::Json::object();
    body["countryCode"] = phoneData.value(QStringLiteral("countryCode")).toString().toStdString();
    body["regContact"] = phoneData.value(QStringLiteral("regContact")).toString().toStdString();
    json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("auth/createOtp"), QStringLiteral("POST"),
        std::move(body), false);
    co_return answer;
}

void SignUpInitController::_handleSuccessResponse(const json::Json& answer, const QVariantMap& phoneData)
{
    // Without a code and an id the next screens could neither check a code
    // nor create the account: the answer counts as a failure.
    if (!keepSignUpState(answer)) {
        // The message is shown before throwing, because the catch block receives no text to show
        // and just resets the button.
        commonWidgets::myMaterialBanner(json::Json{{"message", "Something Went Wrong"}}, QStringLiteral("error"));
        throw std::runtime_error("answer without code or id");
    }
    commonUtils::prepareButtonState(QStringLiteral("success"));
    commonWidgets::myMaterialBanner(json::Json{{"message", "OTP sent to WhatsApp"}});
    replaceWith(otpRoute, phoneData);
}

void SignUpInitController::_handleError()
{
    commonUtils::apiFailButtonWork();
}
