/*
 * Collects the clinic's details in a FormModel and posts them to auth/signUp together with the
 * master contact, the typed code and the pending staff id. Starting up splits the route arguments,
 * derives the country flag from them and then builds the fields, which depend on that flag. A
 * press goes from signUp through the shared page validation to saveFormData, which validates and
 * starts _submit; m_isBusy stays set until that coroutine ends. Success clears the sign-up state
 * and leaves for the sign-in screen, while failure keeps the form open with an error banner.
 */
#include "modules/_auth/signUpForm/SignUpFormController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "modules/_auth/signUpOtp/SignUpOtpController.h"

#include <QPointer>

namespace {

const QString requiredMessage = QStringLiteral("This field cannot be empty.");

// The defaults suit a required one-line text. Callers change the copy before adding it: the e-mail
// field replaces the validator list and the referral code empties it, which is what makes that
// field optional.
FormModel::Field textField(const char* name, const char* label, QVariant value = QString())
{
    FormModel::Field f;
    f.name = QString::fromLatin1(name);
    f.label = QString::fromLatin1(label);
    f.value = std::move(value);
    f.cell = QStringLiteral("OnePart");
    f.validateOnChange = true;
    f.validators = {FormModel::required(requiredMessage)};
    return f;
}

std::string text(const QVariant& value)
{
    return value.toString().toStdString();
}

} // namespace

// The form model is a QObject child of the controller and is deleted with it.
SignUpFormController::SignUpFormController(QObject* parent)
    : AuthScreenController(parent), m_form(new FormModel(this))
{
}

// These strings serve both as form field names and as keys of the request body, so a field added
// or renamed in _buildForm has to be changed here too, or its value is not sent.
const QStringList& SignUpFormController::fieldNames()
{
    static const QStringList names{QStringLiteral("businessName"), QStringLiteral("businessEmail"),
        QStringLiteral("businessAddress"), QStringLiteral("businessState"), QStringLiteral("businessCountry"),
        QStringLiteral("referralCode")};
    return names;
}

void SignUpFormController::setBusy(bool busy)
{
    if (m_isBusy == busy)
        return;
    m_isBusy = busy;
    emit isBusyChanged();
}

// The order matters: _checkCountry reads m_args, and _buildForm reads m_isIndia to choose the kind
// of the state field and the starting country.
void SignUpFormController::onInit()
{
    _initializeArgs();
    _checkCountry();
    _buildForm();
}

void SignUpFormController::onReady()
{
    _validateStaffId();
}

void SignUpFormController::_initializeArgs()
{
    m_args = arguments();
    // The typed code travels with the master contact but is no part of it.
    m_enteredCode = m_args.take(SignUpOtpController::enteredCodeKey).toString();
}

void SignUpFormController::_checkCountry()
{
    // The comparison is on the exact text: "91" gives true, while "+91" or a missing countryCode
    // gives false.
    const bool india = m_args.value(QStringLiteral("countryCode")).toString() == QLatin1String("91");
    if (india != m_isIndia) {
        m_isIndia = india;
        emit isIndiaChanged();
    }
}

void SignUpFormController::_buildForm()
{
    m_form->add(textField("businessName", "Clinic Name"));

    FormModel::Field email = textField("businessEmail", "Clinic Email-Id");
    email.kind = QStringLiteral("email");
    email.hint = QStringLiteral("clinic@example.com");
    email.validators = {FormModel::email(QStringLiteral("This field requires a valid email address."))};
    m_form->add(std::move(email));

    m_form->add(textField("businessAddress", "Clinic Address"));

    FormModel::Field state = textField("businessState", "State");
    if (m_isIndia) {
        state.kind = QStringLiteral("dropdown");
        // An invalid QVariant replaces the empty string that textField sets, so the dropdown
        // starts without a value. The required validator stays in force.
        state.value = QVariant();
        // The state's text is used as both value and label, so the text itself is what ends up in
        // the request.
        if (const GlobalStateController* global = globalState()) {
            for (const DropdownItem& item : global->stateDropdown())
                state.options.append({item.text, item.text});
        }
    }
    m_form->add(std::move(state));

    m_form->add(textField("businessCountry", "Country", m_isIndia ? QStringLiteral("India") : QString()));

    FormModel::Field referral = textField("referralCode", "Referral Code");
    referral.validators.clear();
    m_form->add(std::move(referral));
}

// Runs once the screen is ready: without a sign-up in progress the user is sent back to sign in,
// otherwise the button is made ready for use.
void SignUpFormController::_validateStaffId()
{
    if (noSignUpUnderWay())
        replaceWith(QStringLiteral("/login"));
    else
        commonUtils::prepareButtonState(QStringLiteral("idle"));
}

void SignUpFormController::signUp()
{
    commonUtils::outerPageValidation(this);
}

void SignUpFormController::saveFormData()
{
    // Checked before validation, so a press during a running request neither saves the form again
    // nor raises a banner.
    if (m_isBusy)
        return;
    if (!_validateForm()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Please fill all required fields correctly"}},
            QStringLiteral("error"));
        return;
    }
    // Set before the coroutine starts, so the guard above already holds when the request goes out.
    setBusy(true);
    commonUtils::prepareButtonState(QStringLiteral("loading"));
    auto task = _submit();
    (void)task; // runs on by itself
}

bool SignUpFormController::_validateForm()
{
    // Saving comes first because _submitFormData reads savedValue, not the live field contents.
    m_form->save();
    return m_form->validate(false);
}

QCoro::Task<> SignUpFormController::_submit()
{
    // The controller may be destroyed while the request runs. The pointer then turns null, and it
    // is tested after the await before members are touched.
    QPointer<SignUpFormController> self(this);
    try {
        const json::Json answer = co_await _submitFormData();
        if (!self)
            co_return;
        _handleSuccessResponse(answer);
    } catch (...) {
        // An exception from _handleSuccessResponse lands here as well, not just a failed request.
        if (self)
            _handleError();
    }
    if (self)
        setBusy(false);
}

QCoro::Task<json::Json> SignUpFormController::_submitFormData()
{
    // Members are read before the await; after it just the local answer is used. Without a global
    // state the staffId goes out as an empty string.
    const GlobalStateController* state = globalState();
    json::Json body = json::Json::object();
    body["staffId"] = state ? state->staffId().toStdString() : std::string();
    for (const QString& name : fieldNames())
        body[name.toStdString()] = text(m_form->savedValue(name));
    body["countryCode"] = text(m_args.value(QStringLiteral("countryCode")));
    body["regContact"] = text(m_args.value(QStringLiteral("regContact")));
    body["otp"] = m_enteredCode.toStdString();
    json::Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("auth/signUp"), QStringLiteral("POST"),
        std::move(body), false);
    co_return answer;
}

void SignUpFormController::_handleSuccessResponse(const json::Json& answer)
{
    commonUtils::prepareButtonState(QStringLiteral("success"));
    commonWidgets::myMaterialBanner(answer);
    // Emptying the code and the id ends the pending sign-up: the code screen accepts no input
    // while the stored code is empty.
    if (GlobalStateController* state = globalState()) {
        state->setOtp(QString());
        state->setStaffId(QString());
    }
    // The new owner has no password yet: the sign-in screen points the way to
    // "Forgot Password?".
    replaceWith(QStringLiteral("/login"), {{QStringLiteral("signedUp"), true}});
}

void SignUpFormController::_handleError()
{
    commonUtils::apiFailButtonWork();
    commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to create account. Please try again."}},
        QStringLiteral("error"));
}
