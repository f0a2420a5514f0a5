// commonUtils: the session, the edition, the progress button.
#include "lockedFiles/commonUtils.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/storageHelper.h"

#include <QPointer>
#include <QQuickWindow>
#include <QTimer>

namespace {

// Width in logical pixels from which the window counts as a desktop.
constexpr int desktopWidth = 960;
// Lets the navigation settle before a confirmation opens.
constexpr int settleMs = 600;

const QString v2Frame = QStringLiteral("/v2-dashboard");
const QString v2Home = QStringLiteral("/v2-dashboard/v2-home");

// A window exactly 960 wide counts as a desktop, one of 959 does not. Without a host or window the
// answer is false, so callers treat the screen as narrow and close the drawer.
bool isDesktopWidth()
{
    AppHost* host = AppHost::current();
    return host && host->window() && host->window()->width() >= desktopWidth;
}

void backToV2Home()
{
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(v2Home, v2Frame);
}

// Cancelling leaves the session as it was. Once confirmed, the service is told before
// localLogoutAction erases the local storage, and a request that fails with a std::exception
// changes only the closing message.
QCoro::Task<> confirmLogout()
{
    const bool ok = co_await commonWidgets::confirmDialog(QString(), QStringLiteral("Logout"), true);
    if (!ok)
        co_return;
    bool failed = false;
    try {
        json::Json body{{"skipMiddleWare", true}};
        co_await BasicApiProvider::jsonApi(QStringLiteral("auth/logOut"), QStringLiteral("POST"), body, true);
    } catch (const std::exception&) {
        failed = true; // already shown by the client
    }
    commonUtils::localLogoutAction(
        failed ? QStringLiteral("Logged out with errors") : QStringLiteral("Logged out successfully"));
}

QCoro::Task<> confirmReload()
{
    const bool ok = co_await commonWidgets::confirmDialog(QString(), QStringLiteral("Reload Application"));
    if (ok)
        commonUtils::reloadApplication();
}

} // namespace

// The edition is read once, so the flag and both addresses in the session state agree. They are a
// snapshot: after a change of edition this has to be called again. Without a session state nothing
// is stored.
void commonUtils::prepareBaseUrls()
{
    const bool v2 = AuthHelper::isV2();
    if (SessionState* state = SessionState::find()) {
        const AppSettings& settings = AppSettings::current();
        state->setIsV2(v2);
        state->setApiBaseUrl(settings.apiBaseUrl(v2));
        state->setMediaBaseUrl(settings.mediaBaseUrl(v2));
    }
}

void commonUtils::setSentryGlobalUserId()
{
    if (!AuthHelper::isLoggedIn())
        return;
    try {
        // Both values are read before the reporter is touched, so a TokenError from either one
        // cannot leave a user set without the matching tag.
        const QString id = AuthHelper::staffId();
        const QString dbName = AuthHelper::newDbName();
        crash::reporter().setUser(id);
        crash::reporter().setTag(QStringLiteral("tfdDbName"), dbName);
    } catch (const TokenError&) {
        // A stored text that is not a token names no user; the session
        // checks end such a session.
    }
}

// The closed flag set at the end turns later calls away at the top, so several requests failing
// one after another log out and show the message once. Without a session state there is no such
// guard.
void commonUtils::localLogoutAction(const QString& message)
{
    SessionState* state = SessionState::find();
    if (state && state->isSessionClosed())
        return;
    StorageHelper::eraseAll();
    prepareButtonState(QStringLiteral("idle"));
    if (AppHost* host = AppHost::current())
        host->router().offNamed(QStringLiteral("/network-issue"));
    if (state)
        state->setSyncDate(QString());
    // Must come before the session is marked closed, because myMaterialBanner shows nothing once
    // it is.
    commonWidgets::myMaterialBanner(json::Json{{"message", message.toStdString()}}, QStringLiteral("error"));
    if (state)
        state->setIsSessionClosed(true);
}

void commonUtils::serverLogoutAction(const QString& side)
{
    SessionState* state = SessionState::find();
    if (state) {
        state->setSelectedSideKey(QString());
        // The right drawer closes at any width, the left one only on a narrow window: at 1200
        // pixels "left" stays open and "right" closes.
        if (!isDesktopWidth() || side == QStringLiteral("right"))
            state->closeDrawer(side);
    }
    backToV2Home();
    // Returns to the caller at once; the question opens 600 ms later and the logout happens only
    // if it is confirmed. A failure that escapes the task goes to the crash reporter.
    QTimer::singleShot(settleMs, [] { crash::reportFailures(confirmLogout()); });
}

void commonUtils::confirmReloadApplication()
{
    SessionState* state = SessionState::find();
    if (state) {
        state->setSelectedSideKey(QString());
        if (!isDesktopWidth())
            state->closeDrawer(QStringLiteral("left"));
    }
    backToV2Home();
    QTimer::singleShot(settleMs, [] {
        // Looked up when the timer fires, not before, since the window may have closed during the
        // wait.
        AppHost* host = AppHost::current();
        if (host && host->window())
            crash::reportFailures(confirmReload());
    });
}

// Neither the storage nor the login is touched: only the selected side entry, the progress button
// and the sync date are reset.
void commonUtils::reloadApplication()
{
    SessionState* state = SessionState::find();
    if (state)
        state->setSelectedSideKey(QString());
    prepareButtonState(QStringLiteral("idle"));
    if (state)
        state->setSyncDate(QString());
    // Navigation comes last, so the home page opens on the state already reset above.
    if (AppHost* host = AppHost::current())
        host->router().offNamed(v2Home);
}

void commonUtils::prepareButtonState(const QString& state)
{
    static const QStringList states{
        QStringLiteral("idle"), QStringLiteral("loading"), QStringLiteral("success"), QStringLiteral("fail")};
    if (SessionState* g = SessionState::find())
        g->setButtonState(states.contains(state) ? state : QStringLiteral("idle"));
}

void commonUtils::apiFailButtonWork()
{
    SessionState* g = SessionState::find();
    if (!g)
        return;
    prepareButtonState(QStringLiteral("fail"));
    // The host is the timer's context object, so the callback is dropped if the host is destroyed
    // within the two seconds.
    QTimer::singleShot(2000, AppHost::current(), [] {
        // Only the failure face is timed: a state set meanwhile stays.
        SessionState* g = SessionState::find();
        if (g && g->buttonState() == QStringLiteral("fail"))
            g->setButtonState(QStringLiteral("idle"));
    });
}

QCoro::Task<> commonUtils::changePassword()
{
    // One change at a time: a second press while one is under way sends nothing.
    static bool underWay = false;
    // The password is copied out before the request, so nothing below depends on this pointer once
    // the coroutine has been suspended.
    const SessionState* asked = SessionState::find();
    const QString password = asked ? asked->newPassword() : QString();
    // Checked before the flag, so a short password gets its message even while another change is
    // running. Five characters are refused, six are sent.
    if (password.size() < 6) {
        commonWidgets::myMaterialBanner(
            json::Json{{"message", "Password must be at least 6 characters"}}, QStringLiteral("error"));
        co_return;
    }
    if (underWay)
        co_return;
    // Set with no suspension since the test above, so two presses on the user-interface thread
    // cannot both get past it.
    underWay = true;
    bool changed = false;
    try {
        json::Json body = json::Json::object();
        body["useModel"] = "AdminStaff";
        body["useForPassword"] = "staffPassword";
        body["useNewPassword"] = json::toStd(password);
        body["skipMiddleWare"] = true;
        body["useMessage"] = "Staff ";
        co_await BasicApiProvider::jsonApi(QStringLiteral("auth/changePassword"), QStringLiteral("POST"), body, true);
        changed = true;
    } catch (...) {
        // The REST client has shown its own toast.
    }
    // Reached after success and failure alike because the catch above takes every exception. Left
    // set, the flag would block password changes until the program restarts.
    underWay = false;
    // The sheet closes only on success; after a failure it stays open for another try.
    if (changed) {
        // Found again: the state may have gone while the request ran.
        if (SessionState* state = SessionState::find())
            state->closeChangePasswordSheet();
        commonWidgets::myMaterialBanner(json::Json{{"message", "Password Changed Successfully"}});
    } else {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to change password"}}, QStringLiteral("error"));
    }
}
