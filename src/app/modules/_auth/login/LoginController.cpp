/*
 * Signs a staff member in with master contact, user name and password, stores the session token
 * and opens the matching home screen. signIn goes through the shared form validation to
 * saveFormData, which checks the phone number, sends the request and handles the answer. Steps
 * that fail throw, and saveFormData turns any exception into the button's failure face.
 * m_signingIn spans the whole attempt and blocks a second one. Opening the screen clears the
 * stored token, and a new one is written once its claims can be read.
 */
#include "modules/_auth/login/LoginController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "jwt/Jwt.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/deviceInfoService.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/storageHelper.h"
#include "phone/PhoneInput.h"

#include <QPointer>
#include <stdexcept>

namespace {

const QString userNameField = QStringLiteral("loginUserName");
const QString passwordField = QStringLiteral("loginPassword");
const QString tokenKey = QStringLiteral("token");

// The sign-in failed before or after the request; no toast of its own.
class SignInFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

LoginController::LoginController(QObject* parent)
    : AuthScreenController(parent), m_form(new FormModel(this)), m_phone(new PhoneInput(this))
{
    m_form->add(userContactField(userNameField, QStringLiteral("9876543210")));
    m_form->add({
        .name = passwordField,
        .kind = QStringLiteral("password"),
        .label = QStringLiteral("Password"),
        .hint = QStringLiteral("******"),
        .value = QString(),
        .options = {},
        .validators = {FormModel::required(QStringLiteral("This field cannot be empty."))},
        .cell = QStringLiteral("OnePart"),
        .validateOnChange = true,
    });
}

void LoginController::setPasswordHidden(bool hidden)
{
    if (m_passwordHidden == hidden)
        return;
    m_passwordHidden = hidden;
    emit passwordHiddenChanged();
}

QString LoginController::builderFormKey() const
{
    return m_form->formKey();
}

void LoginController::onInit()
{
    // Done in onInit, so arriving at this screen drops the old session before a new sign-in is
    // tried.
    _clearToken();
}

void LoginController::onReady()
{
    commonUtils::prepareButtonState(QStringLiteral("idle"));
    // Toasts show again from here on after a local log-out.
    if (GlobalStateController* state = globalState())
        state->setIsSessionClosed(false);
}

void LoginController::_clearToken()
{
    StorageHelper::write(tokenKey, nullptr);
}

void LoginController::signIn()
{
    // Enter is not held back by the button's state: a sign-in under way
    // already has its request.
    if (m_signingIn)
        return;
    commonUtils::outerPageValidation(this);
}

bool LoginController::hasDemo()
{
    const AppSettings& settings = AppSettings::current();
    // Both settings are needed for the offer, although demoCredentials treats each one separately.
    // A user name without a password gives false.
    return !settings.demoUser.isEmpty() && !settings.demoPassword.isEmpty();
}

void LoginController::demoCredentials()
{
    const AppSettings& settings = AppSettings::current();
    if (!settings.demoUser.isEmpty()) {
        // The demo user serves as both the master contact and the user name, so the number is
        // entered under India's country code and again in the form.
        m_phone->setIsoCode(QStringLiteral("IN"));
        m_phone->setNumber(settings.demoUser);
        m_form->setValue(userNameField, settings.demoUser);
    }
    if (!settings.demoPassword.isEmpty())
        m_form->setValue(passwordField, settings.demoPassword);
    signIn();
}

void LoginController::openForgotPassword()
{
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/login/forget-init"));
}

void LoginController::openSignUp()
{
    if (AppHost* host = AppHost::current())
        host->router().toNamed(QStringLiteral("/login/sign-up-init"));
}

QCoro::Task<> LoginController::saveFormData()
{
    if (m_signingIn)
        co_return;
    // Set before the first suspension, so a second call finds it true. It stays set during the
    // phone check as well, and is cleared below on success and failure alike.
    m_signingIn = true;
    QPointer<LoginController> self(this);
    commonUtils::prepareButtonState(QStringLiteral("loading"));
    bool failed = false;
    try {
        _validatePhoneNumber();
        co_await _performLogin();
    } catch (...) {
        // A failed request has been shown by the REST client already.
        failed = true;
    }
    // The failure face needs no controller and is set even if the screen has gone; the flag is a
    // member, so it is cleared only while the object exists.
    if (failed)
        commonUtils::apiFailButtonWork();
    if (self)
        self->m_signingIn = false;
}

void LoginController::_validatePhoneNumber() const
{
    if (m_phone->isValidMobile())
        return;
    commonWidgets::myMaterialBanner(json::Json{{"message", "Invalid Master Contact"}}, QStringLiteral("error"));
    // The message is already on show, so the exception just stops the attempt before a request is
    // sent; its text is not displayed.
    throw SignInFailed("Invalid Contact");
}

QCoro::Task<> LoginController::_performLogin()
{
    QPointer<LoginController> self(this);
    const json::Json device = DeviceInfoService::_instance().getDeviceInfo();
    // Phone and form values are read before the await, so edits made while the request runs do not
    // change what is sent, and the controller is not needed to build the body.
    const QVariantMap phone = phoneData(m_phone->callingCode(), m_phone->number());
    std::optional<json::Json> values;
    if (m_form) {
        json::Json v = json::Json::object();
        v["loginUserName"] = m_form->savedValue(userNameField).toString().toStdString();
        v["loginPassword"] = m_form->savedValue(passwordField).toString().toStdString();
        values = std::move(v);
    }
    const json::Json answer = co_await _sendLoginRequest(phone, device, values);
    // A screen closed meanwhile (a local log-out, say) takes no session.
    if (!self || self->isClosed())
        co_return;
    self->_handleLoginSuccess(answer);
}

// Static, with parameters taken by value: the coroutine owns its copies and does not depend on the
// controller or the caller's variables while it is suspended.
QCoro::Task<json::Json> LoginController::_sendLoginRequest(QVariantMap phone, json::Json deviceInfo,
    std::optional<json::Json> formValues)
{
    json::Json body = json::Json::object();
    body["deviceInfo"] = std::move(deviceInfo);
    body["loginType"] = "Admin";
    body["countryCode"] = phone.value(QStringLiteral("countryCode")).toString().toStdString();
    body["regContact"] = phone.value(QStringLiteral("regContact")).toString().toStdString();
    if (formValues) {
        body["loginUserName"] = formValues->value("loginUserName", std::string());
        body["loginPassword"] = formValues->value("loginPassword", std::string());
    }
    json::Json answer = co_await BasicApiProvider::jsonApi(
        QStringLiteral("auth/signIn"), QStringLiteral("POST"), std::move(body), false);
    co_return answer;
}

void LoginController::_handleLoginSuccess(const json::Json& answer)
{
    // Only a token is a session: an answer without one stores nothing, so
    // no unreadable text is left behind as if signed in.
    const json::Json* data = json::member(answer, "data");
    // A "data" entry that is missing or not a string gives an empty token. So {"data": 5} fails on
    // the empty test, and {"data": "abc"} fails because "abc" is not a JWT with readable claims.
    // Both end in the message and the exception, before anything is stored.
    const QString token = data && data->is_string() ? json::toQString(data->get<std::string>()) : QString();
    if (token.isEmpty() || !jwt::claims(token)) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Something Went Wrong"}}, QStringLiteral("error"));
        throw SignInFailed("The sign-in answer holds no session token");
    }

    commonUtils::prepareButtonState(QStringLiteral("success"));
    StorageHelper::write(tokenKey, token.toStdString());
    commonUtils::setSentryGlobalUserId();
    if (GlobalStateController* state = globalState()) {
        state->setIsSessionClosed(false);
        // The marker has to be empty before the home opens, because the workspace guard looks at
        // it on that visit and goes through the splash to load the initial data.
        state->setSyncDate(QString());
    }
    commonUtils::prepareBaseUrls();
    _navigateToHome();
}

void LoginController::_navigateToHome()
{
    const GlobalStateController* state = globalState();
    // Without a state object this is false, and the user lands on "/dashboard/home-page".
    const bool v2 = state && state->isV2();
    replaceWith(v2 ? QStringLiteral("/v2-dashboard/v2-home") : QStringLiteral("/dashboard/home-page"));
}
