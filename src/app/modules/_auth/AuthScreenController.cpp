#include "modules/_auth/AuthScreenController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"

#include <QQuickItem>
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

void AuthScreenController::replaceWith(const QString& route, const QVariantMap& arguments)
{
    if (AppHost* host = AppHost::current())
        host->router().offNamed(route, arguments);
}

void AuthScreenController::unfocusKeyboard()
{
    AppHost* host = AppHost::current();
    QQuickWindow* window = host ? host->window() : nullptr;
    if (window && window->activeFocusItem() && window->activeFocusItem() != window->contentItem())
        window->contentItem()->forceActiveFocus();
}

bool AuthScreenController::noSignUpUnderWay() const
{
    return !m_globalState || m_globalState->staffId().isEmpty();
}
