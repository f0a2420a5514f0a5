/*
 * Reads the route's arguments in onInit, then lets onReady choose between two ways out: a
 * single-shot timer that ends in reloadApplication, or, over a screen, no timer and the user's own
 * call of backToScreen or reloadApplication. onInit has to run first, as onReady picks the wait
 * from the flags it sets.
 */
#include "modules/networkIssue/NetworkIssueController.h"

#include "framework/AppHost.h"

NetworkIssueController::NetworkIssueController(QObject* parent) : Controller(parent)
{
    m_leave.setSingleShot(true);
    connect(&m_leave, &QTimer::timeout, this, &NetworkIssueController::reloadApplication);
}

void NetworkIssueController::reloadApplication()
{
    if (AppHost* host = AppHost::current())
        host->router().offAllNamed(QStringLiteral("/splash"));
}

void NetworkIssueController::backToScreen()
{
    // Going back makes sense only with a screen beneath; isClosed stops a second tap from popping
    // one page more.
    if (AppHost* host = AppHost::current(); host && m_overScreen && !isClosed())
        host->router().back();
}

bool NetworkIssueController::networkIssueFrom(const QVariantMap& arguments)
{
    if (arguments.isEmpty())
        return false;
    const QVariant value = arguments.value(QStringLiteral("isNetworkIssue"));
    // So {overScreen: true} alone counts as a network issue.
    if (!value.isValid() || value.isNull())
        return true;
    return value.toBool();
}

void NetworkIssueController::onInit()
{
    m_poweredBy = QStringLiteral("Tarnfield Developers");
    emit poweredByChanged();
    const bool issue = networkIssueFrom(arguments());
    if (issue != m_isNetworkIssue) {
        m_isNetworkIssue = issue;
        emit isNetworkIssueChanged();
    }
    if (arguments().value(QStringLiteral("overScreen")).toBool()) {
        m_overScreen = true;
        emit overScreenChanged();
    }
    Controller::onInit();
}

void NetworkIssueController::onReady()
{
    if (m_overScreen)
        return;
    m_leave.start(m_isNetworkIssue ? networkIssueWaitMs : gettingReadyWaitMs);
}

void NetworkIssueController::onClose()
{
    // A page replaced before its wait ended leads nowhere.
    m_leave.stop();
}
