/*
 * Takes the master contact and the staff member's contact, asks the service for a one-time code
 * and opens the code screen. submit runs the shared form validation, which leads to saveFormData
 * and the requestCode coroutine. The phone number lives outside the form, so requestCode checks it
 * separately before sending. A usable answer is kept in the shared sign-up state, and the phone
 * data travels on as route arguments. Failures meet in requestCode, which sets the button's
 * failure face and clears m_busy.
 */
#include "modules/_auth/forgetInit/ForgetInitController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"
#include "phone/PhoneInput.h"

#include <QPointer>
#include <stdexcept>

namespace {

const QString signInRoute = QStringLiteral("/login");
const QString otpRoute = QStringLiteral("/login/forget-init/forget-otp");

// An answer that lacks what the next screens need.
struct IncompleteAnswer : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace

ForgetInitController::ForgetInitController(QObject* parent)
    : AuthScreenController(parent), m_phone(new PhoneInput(this)), m_form(new FormModel(this))
{
    m_form->add(userContactField(QStringLiteral("staffContact"), m_phone->example()));
}

QString ForgetInitController::builderFormKey() const
{
    return m_form->formKey();
}

void ForgetInitController::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit isBusyChanged();
}

void ForgetInitController::submit()
{
    commonUtils::outerPageValidation(this);
}

void ForgetInitController::returnToSignIn()
{
    // The flow was opened on top of the sign-in screen, which is still there;
    // opened any other way, the sign-in screen takes its place.
    AppHost* host = AppHost::current();
    if (!host)
        return;
    const QStringList history = host->router().history();
    // The entry before the last is the screen underneath. With a history of "/login",
    // "/login/forget-init" the size is 2 and entry 0 is the sign-in route, so going back is
    // enough. With "/login/forget-init" alone the size test fails first, which also keeps the
    // index from going below zero.
    if (history.size() > 1 && history.at(history.size() - 2) == signInRoute)
        host->router().back();
    else
        replaceWith(signInRoute);
}

void ForgetInitController::saveFormData()
{
    if (m_busy)
        return;
    requestCode(); // runs on by itself
}

void ForgetInitController::onClose()
{
    // The button state is set through a shared function and not held by this controller, so a
    // "loading" or "success" face is reset when the screen closes.
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

json::Json ForgetInitController::requestBody(const QVariantMap& phoneData, const QString& staffContact)
{
    json::Json body = json::Json::object();
    body["skipMiddleWare"] = true;
    body["countryCode"] = phoneData.value(QStringLiteral("countryCode")).toString().toStdString();
    body["regContact"] = phoneData.value(QStringLiteral("regContact")).toString().toStdString();
    body["staffContact"] = staffContact.toStdString();
    return body;
}

QCoro::Task<> ForgetInitController::requestCode()
{
    QPointer<ForgetInitController> self(this);
    setBusy(true);
    commonUtils::prepareButtonState(QStringLiteral("loading"));
    // Nothing has been awaited yet, so the members can be used directly. This early exit has to
    // clear m_busy itself, since it skips the line at the end.
    if (!_validatePhoneNumber()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Invalid Master Contact"}}, QStringLiteral("error"));
        commonUtils::apiFailButtonWork();
        setBusy(false);
        co_return;
    }
    try {
        const QVariantMap phoneData = _preparePhoneData();
        const json::Json answer = co_await _submitForgotPasswordRequest(phoneData);
        // A screen left during the request must not pull the user on to the code screen, so the
        // answer is dropped, and the sign-up state is not updated either.
        if (!self || self->isClosed())
            co_return;
        _handleSuccessResponse(answer, phoneData);
    } catch (const IncompleteAnswer&) {
        // The request went through, so the REST client showed nothing.
        commonWidgets::myMaterialBanner(json::Json{{"message", "Something Went Wrong"}}, QStringLiteral("error"));
        _handleError();
    } catch (...) {
        // A failed request has been shown by the REST client already.
        _handleError();
    }
    // Opening the code screen replaces this one and may destroy the controller, so the pointer is
    // checked again.
    if (self)
        self->setBusy(false);
}

bool ForgetInitController::_validatePhoneNumber() const
{
    return m_phone->isValidMobile();
}

QVariantMap ForgetInitController::_preparePhoneData() const
{
    return phoneData(m_phone->callingCode(), m_phone->number());
}

QCoro::Task<json::Json> ForgetInitController::_submitForgotPasswordRequest(QVariantMap phoneData)
{
    const json::Json body = requestBody(phoneData, m_form->savedValue(QStringLiteral("staffContact")).toString());
    co_return co_await BasicApiProvider::jsonApi(QStringLiteral("auth/createForgotOtp"), QStringLiteral("POST"), body,
        false);
}

void ForgetInitController::_handleSuccessResponse(const json::Json& answer, const QVariantMap& phoneData)
{
    // The state must be filled before the code screen opens, because that screen returns to
    // sign-in when no sign-up is under way. Throwing leads to requestCode's own handler for
    // incomplete answers, which shows a message.
    if (!keepSignUpState(answer))
        throw IncompleteAnswer("the answer holds no code or no staff id");
    commonUtils::prepareButtonState(QStringLiteral("success"));
    replaceWith(otpRoute, phoneData);
}

void ForgetInitController::_handleError()
{
    commonUtils::apiFailButtonWork();
}
