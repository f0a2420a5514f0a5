/*
 * Collects a new password twice, posts it with the staff id and the phone data and code from the
 * earlier screens, then moves on to sign-in. submit hands the controller to the shared form
 * validation, which leads to saveFormData; from there a coroutine sends the request, and static
 * helpers report the outcome without needing the controller. Typing in the first field flows
 * through the form's change signal into m_newPassword, which the second field's validator reads.
 * m_busy keeps a second request from starting. A screen opened with no sign-up under way sends the
 * user to sign-in at once.
 */
#include "modules/_auth/forgetForm/ForgetFormController.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formModel.h"

#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace {

const QString newField = QStringLiteral("resetPasswordNew");
const QString confirmField = QStringLiteral("resetPasswordConfirm");
// The sign-in screen opens this long after the service's message shows.
constexpr int signInDelayMs = 500;

// A key missing from the route arguments gives an invalid QVariant, which converts to an empty
// string, so the request body still carries that key with empty text.
std::string text(const QVariant& value)
{
    return value.toString().toStdString();
}

} // namespace

ForgetFormController::ForgetFormController(QObject* parent)
    : AuthScreenController(parent), m_form(new FormModel(this))
{
    const QString hint = QStringLiteral("\u2022\u2022\u2022\u2022\u2022\u2022");
    m_form->add({
        .name = newField,
        .kind = QStringLiteral("password"),
        .label = QStringLiteral("New Password"),
        .hint = hint,
        .value = QString(),
        .options = {},
        .validators = {
            FormModel::required(QStringLiteral("Password is required")),
            FormModel::minLength(6, QStringLiteral("Password must be at least 6 characters")),
        },
        .cell = QStringLiteral("OnePart"),
        .enabled = true,
        .validateOnChange = true,
    });
    m_form->add({
        .name = confirmField,
        .kind = QStringLiteral("password"),
        .label = QStringLiteral("Confirm Password"),
        .hint = hint,
        .value = QString(),
        .options = {},
        .validators = {
            FormModel::required(QStringLiteral("Please confirm password")),
            // Compared with the new password as it stands now.
            [this](const QVariant& v) {
                // An empty string means that the value passes. With "abcdef" as the new password,
                // "abcdef" passes here and "abcdeg" gives the message.
                return v.toString() == m_newPassword ? QString() : QStringLiteral("Passwords do not match");
            },
        },
        .cell = QStringLiteral("OnePart"),
        .enabled = true,
        .validateOnChange = true,
    });
    // Keeps m_newPassword in step with the first field. An empty role list counts as a change too,
    // because Qt uses it to say that all roles may have changed. A change whose first row is
    // another field is ignored.
    connect(m_form, &FormModel::dataChanged, this, [this](const QModelIndex& from, const QModelIndex&, const QList<int>& roles) {
        if (from.row() == m_form->indexOf(newField) && (roles.isEmpty() || roles.contains(FormModel::ValueRole)))
            setNewPassword(m_form->value(newField).toString());
    });
}

QString ForgetFormController::builderFormKey() const
{
    return m_form->formKey();
}

void ForgetFormController::setBusy(bool value)
{
    if (m_busy == value)
        return;
    m_busy = value;
    emit isBusyChanged();
}

// The member must be set before the recheck, because the confirmation's validator compares against
// it. With "abcdef" in both fields, typing a "g" in the first makes m_newPassword "abcdefg", and
// the recheck then finds the confirmation unequal.
void ForgetFormController::setNewPassword(const QString& text)
{
    if (m_newPassword == text)
        return;
    m_newPassword = text;
    emit newPasswordChanged();
    // The confirmation must now equal the changed text.
    m_form->recheck(confirmField);
}

void ForgetFormController::togglePasswordHidden()
{
    m_passwordHidden = !m_passwordHidden;
    emit passwordHiddenChanged();
}

void ForgetFormController::submit()
{
    commonUtils::outerPageValidation(this);
}

void ForgetFormController::onInit()
{
    // Copied here because the request is built from this member later on, not from the router.
    m_routeArguments = arguments();
    emit routeArgumentsChanged();
}

void ForgetFormController::onReady()
{
    _validateAndInitialize();
}

void ForgetFormController::_validateAndInitialize()
{
    // Opened without a verified code: nothing to reset here.
    if (!_isValidStaffId()) {
        goToSignIn();
        return;
    }
    commonUtils::prepareButtonState(QStringLiteral("idle"));
}

bool ForgetFormController::_isValidStaffId() const
{
    return !noSignUpUnderWay();
}

// saveFormData is public and can be called without submit, so the form is validated on this path
// as well.
bool ForgetFormController::_validateForm()
{
    return commonUtils::validateForm(m_form->formKey(), true);
}

void ForgetFormController::saveFormData()
{
    // One request at a time, however often the action is asked for.
    if (m_busy)
        return;
    if (!_validateForm()) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Please check form fields"}});
        return;
    }
    // A QCoro task starts at once and runs to its first suspension before control returns, so
    // m_busy is already true here and the next call stops at the guard above.
    _processSaveRequest(); // runs on by itself
}

json::Json ForgetFormController::requestBody(const QString& staffId, const QString& newPassword,
    const QString& confirmation, const QVariantMap& routeArguments)
{
    json::Json body = json::Json::object();
    body["skipMiddleWare"] = true;
    body["staffId"] = staffId.toStdString();
    body["resetPasswordNew"] = newPassword.toStdString();
    body["resetPasswordConfirm"] = confirmation.toStdString();
    body["countryCode"] = text(routeArguments.value(QStringLiteral("countryCode")));
    body["regContact"] = text(routeArguments.value(QStringLiteral("regContact")));
    // The code as typed, so that the service can check it as well.
    body["otp"] = text(routeArguments.value(QStringLiteral("otp")));
    return body;
}

// The screen may be closed or the controller destroyed while the request runs. The QPointer turns
// null on destruction, and isClosed covers a closed screen whose object still exists, so after the
// await members are reached through self, once it has been checked.
QCoro::Task<> ForgetFormController::_processSaveRequest()
{
    QPointer<ForgetFormController> self(this);
    setBusy(true);
    commonUtils::prepareButtonState(QStringLiteral("loading"));
    try {
        const GlobalStateController* state = globalState();
        const json::Json body = requestBody(state ? state->staffId() : QString(),
            m_form->savedValue(newField).toString(), m_form->savedValue(confirmField).toString(), m_routeArguments);
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("auth/saveForgotPassword"), QStringLiteral("POST"), body, false);
        // The password is saved: the message shows and the sign-up state goes,
        // even when the screen was left meanwhile.
        if (self && !self->isClosed())
            commonUtils::prepareButtonState(QStringLiteral("success"));
        _handleSuccess(answer);
        if (!self || self->isClosed())
            co_return;
    } catch (...) {
        // A failed request has been shown by the REST client already.
        _handleError();
        // Clearing the flag lets saveFormData accept another attempt; the success path below
        // leaves it set.
        if (self)
            self->setBusy(false);
        co_return;
    }
    // Stays busy until the sign-in screen opens: the password is saved.
    QTimer timer;
    // Awaiting the timer suspends the coroutine without blocking the event loop. The screen can be
    // left during the wait, so self is checked again afterwards.
    timer.setSingleShot(true);
    timer.start(signInDelayMs);
    co_await timer;
    if (self && !self->isClosed())
        self->goToSignIn();
}

void ForgetFormController::_handleSuccess(const json::Json& answer)
{
    commonWidgets::myMaterialBanner(answer);
    _resetGlobalState();
}

void ForgetFormController::_resetGlobalState()
{
    // Both values belong to the finished reset, so a later visit must not find them. Without a
    // state object there is nothing to clear.
    if (GlobalStateController* state = GlobalStateController::find()) {
        state->setOtp(QString());
        state->setStaffId(QString());
    }
}

void ForgetFormController::_handleError()
{
    commonUtils::apiFailButtonWork();
    commonWidgets::myMaterialBanner(
        json::Json{{"message", "Failed to save password. Please try again."}}, QStringLiteral("error"));
}
