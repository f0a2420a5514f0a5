/*
 * Gives the derived screen controllers their common navigation, phone field and handling of the
 * sign-up state. The global state is looked up once, at construction, and held through a guarded
 * pointer, so the members that read or write it test for null first. keepSignUpState stores the
 * code and staff id of an answer there, and noSignUpUnderWay later judges by that staff id. Screen
 * changes pass through replaceWith to the current host's router.
 */
#include "modules/_auth/AuthScreenController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"

#include <QQuickItem>
#include <QRegularExpression>
#include <QQuickWindow>

AuthScreenController::AuthScreenController(QObject* parent)
    : Controller(parent), m_globalState(GlobalStateController::find())
{
}

GlobalStateController* AuthScreenController::globalState() const
{
    return m_globalState;
}

void AuthScreenController::goToSignIn()
{
    replaceWith(QStringLiteral("/login"));
}

QVariantMap AuthScreenController::phoneData(const QString& callingCode, const QString& nationalNumber)
{
    return QVariantMap{{QStringLiteral("countryCode"), callingCode}, {QStringLiteral("regContact"), nationalNumber}};
}

FormModel::Field AuthScreenController::userContactField(const QString& name, const QString& hint)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    // A validator returns an empty string to accept and the message to refuse. The pattern needs
    // at least one digit, so an empty field is refused here; "12345" passes this test but fails
    // the length of 6. The static expression is built once and needs no capture.
    FormModel::Validator numeric = [](const QVariant& value) {
        return digits.match(value.toString()).hasMatch() ? QString() : QStringLiteral("Value must be numeric.");
    };
    FormModel::Field field;
    field.name = name;
    field.kind = QStringLiteral("digits");
    field.label = QStringLiteral("User Contact");
    field.hint = hint;
    field.value = QString();
    field.validators = {std::move(numeric),
        FormModel::minLength(6, QStringLiteral("Value must have a length greater than or equal to 6."))};
    field.cell = QStringLiteral("OnePart");
    field.validateOnChange = true;
    return field;
}

namespace {

QString dataText(const json::Json& answer, std::string_view key)
{
    // Each step yields null when the one before it has failed, so an answer that is no object, or
    // has no "data" object, ends in the empty string.
    const json::Json* data = answer.is_object() ? json::member(answer, "data") : nullptr;
    const json::Json* value = data && data->is_object() ? json::member(*data, key) : nullptr;
    if (value && value->is_string())
        return json::toQString(value->get<std::string>());
    // A whole number becomes its JSON digits, 4821 giving "4821"; a fraction, boolean or null
    // counts as missing.
    if (value && value->is_number_integer())
        return json::toQString(json::write(*value));
    return QString();
}

} // namespace

bool AuthScreenController::keepSignUpState(const json::Json& answer)
{
    // Both values are read before either is stored, so an incomplete answer leaves the earlier
    // state untouched. An empty text counts as missing.
    const QString otp = dataText(answer, "otp");
    const QString staffId = dataText(answer, "_id");
    if (otp.isEmpty() || staffId.isEmpty())
        return false;
    if (m_globalState) {
        m_globalState->setOtp(otp);
        m_globalState->setStaffId(staffId);
    }
    return true;
}

void AuthScreenController::replaceWith(const QString& route, const QVariantMap& arguments)
{
    // Without a current host the call does nothing.
    if (AppHost* host = AppHost::current())
        host->router().offNamed(route, arguments);
}

void AuthScreenController::unfocusKeyboard()
{
    AppHost* host = AppHost::current();
    QQuickWindow* window = host ? host->window() : nullptr;
    // Focus leaves a field by being given to the window's root item; when that item already holds
    // it, or no item does, nothing changes.
    if (window && window->activeFocusItem() && window->activeFocusItem() != window->contentItem())
        window->contentItem()->forceActiveFocus();
}

bool AuthScreenController::noSignUpUnderWay() const
{
    // A missing global state counts as no sign-up, since there is then no staff id to go on with.
    return !m_globalState || m_globalState->staffId().isEmpty();
}
