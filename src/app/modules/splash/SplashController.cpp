/*
 * Runs the start-up as one chain of coroutines behind the splash and ends by replacing it with
 * another route. onReady starts the chain, checkMyVersion awaits the rest of it, and its single
 * catch turns an exception from any later step into the reload offer. The user may leave during a
 * request or the closing delay, so after such a wait the code tests a guarded pointer and isClosed
 * before it goes on. The app-wide state is checked once, in _handleVersionCheck, and the steps
 * after it rely on that.
 */
#include "modules/splash/SplashController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "theme/themeService.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QCoro/QCoroTimer>
#include <QTimer>
#include <stdexcept>

namespace {

// The home route opens this long after the initial load returned.
constexpr int homeDelayMs = 3000;

// Throws instead of returning null, so that in the start-up chain a missing host ends in
// checkMyVersion's catch like any other failure.
Router& router()
{
    AppHost* host = AppHost::current();
    if (!host)
        throw std::runtime_error("no application is running");
    return host->router();
}

} // namespace

SplashController::SplashController(QObject* parent)
    : Controller(parent), m_globalState(GlobalStateController::find())
{
}

GlobalStateController* SplashController::globalState() const
{
    return m_globalState;
}

void SplashController::setShowReload(bool value)
{
    // An unchanged value sends no signal, so the view is not updated for nothing.
    if (m_showReload == value)
        return;
    m_showReload = value;
    emit showReloadChanged();
}

namespace {
// Off unless asked for ("quelvo.startup.debug=true"): bench/startup.sh times
// the start-up to this line.
Q_LOGGING_CATEGORY(lcStartup, "quelvo.startup", QtWarningMsg)
}

void SplashController::onReady()
{
    qCDebug(lcStartup, "splash drawn");
    _initializeApp();
}

void SplashController::_initializeApp()
{
    // The theme is applied before the version request, so the splash does not wait for the network
    // to get its colours. With nothing stored the mode is 0.
    const qint64 theme
        = StorageHelper::readWhole(QStringLiteral("selectedTheme"), StorageHelper::styleStoreName).value_or(0);
    ThemeService().changeThemeMode(int(theme));
    _resetGlobalState();
    checkMyVersion(); // runs on by itself
}

void SplashController::_resetGlobalState()
{
    // A missing state is passed over here; _handleVersionCheck reports it later by throwing.
    if (m_globalState) {
        m_globalState->setSelectedSideKey(QString());
        m_globalState->setSyncDate(QString());
    }
    commonUtils::prepareButtonState(QStringLiteral("idle"));
    // A desktop window has no platform splash to take away.
}

QCoro::Task<> SplashController::checkMyVersion()
{
    // The coroutine can outlive the controller, so after the await the members may only be reached
    // once this pointer has been tested.
    QPointer<SplashController> self(this);
    try {
        const json::Json body = json::Json::object();
        const json::Json answer = co_await BasicApiProvider::jsonApi(
            QStringLiteral("general/getSoftwareVersion"), QStringLiteral("POST"), body, false);
        if (!self || self->isClosed())
            co_return;
        // An answer without a usable record is made an exception, so it shares the failure path of
        // a request that did not succeed.
        std::optional<MasterVersion> version = commonUtils::apiSingleJsonHelper(masterVersionFromMap, answer);
        if (!version)
            throw std::runtime_error("the version answer holds no version record");
        co_await _handleVersionCheck(*version, installedVersion());
    } catch (...) {
        // A failed request has been shown by the REST client already.
        if (self)
            self->setShowReload(true);
    }
}

QCoro::Task<> SplashController::_handleVersionCheck(MasterVersion version, AppVersionInfo installed)
{
    if (!m_globalState)
        throw std::runtime_error("the app-wide state is not registered");
    // The version data are stored before any route is chosen, so they are in place for whichever
    // page opens next.
    m_globalState->setSoftwareVersionData(version);
    m_globalState->setAppVersionInfo(installed);
    m_globalState->setIsLimitedDisplay(false);
    if (_isForceUpdateRequired(version, installed)) {
        // A forced update ends the chain here: no warning is queued and no initial data are
        // loaded.
        router().offAllNamed(QStringLiteral("/app-update"));
        co_return;
    }
    co_await _proceedWithNormalFlow(version);
}

bool SplashController::_isForceUpdateRequired(const MasterVersion& version, const AppVersionInfo& installed)
{
    // Equal texts are settled before any parsing, so this also holds for versions that are not
    // made of numbers.
    if (version.softVersion == installed.version)
        return false;
    // A build newer than the service's (or as new, written otherwise) is
    // never sent back to an older download.
    const std::optional<int> order = compareVersions(installed.version, version.softVersion);
    if (order && *order >= 0)
        return false;
    // Reached when the installed version is older, as "2.0.9" against "2.0.10", or when the two
    // cannot be compared, as with "2.1-rc". In both cases the service's flag decides.
    return version.forceUpdate;
}

std::optional<int> SplashController::compareVersions(const QString& a, const QString& b)
{
    auto parts = [](const QString& text) -> std::optional<QList<qulonglong>> {
        QList<qulonglong> out;
        for (const QString& part : text.trimmed().split(QLatin1Char('.'))) {
            bool ok = false;
            const qulonglong n = part.toULongLong(&ok);
            // An empty part, as in "2..1", makes the whole text unreadable. The test of the first
            // character also turns away a sign or a leading blank, which the number parser may
            // accept.
            if (!ok || part.isEmpty() || !part.front().isDigit())
                return std::nullopt;
            out.append(n);
        }
        return out;
    };
    const auto pa = parts(a);
    const auto pb = parts(b);
    if (!pa || !pb)
        return std::nullopt;
    const qsizetype n = std::max(pa->size(), pb->size());
    for (qsizetype i = 0; i < n; ++i) {
        // A missing part counts as 0: "2.1" against "2.1.3" is equal in the first two parts, then
        // compares 0 with 3 and gives -1.
        const qulonglong x = i < pa->size() ? pa->at(i) : 0;
        const qulonglong y = i < pb->size() ? pb->at(i) : 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QCoro::Task<> SplashController::_proceedWithNormalFlow(MasterVersion version)
{
    // The queue is filled before either way out, so the message is ready for signed-in users and
    // for those sent to the walkthrough.
    _handleWarningMessages(version);
    if (AuthHelper::isLoggedIn()) {
        co_await _handleLoggedInUser();
        co_return;
    }
    router().offNamed(QStringLiteral("/walkthrough"));
}

void SplashController::_handleWarningMessages(const MasterVersion& version)
{
    QList<SoftwareWarning> queue;
    if (!version.specialMessage.isEmpty())
        queue.append(SoftwareWarning{QStringLiteral("Information"), version.specialMessage, QStringLiteral("OK"), [] {}});
    // Set even when empty, which removes a message left by an earlier pass through the splash.
    m_globalState->setWarningQueue(std::move(queue));
}

QCoro::Task<> SplashController::_handleLoggedInUser()
{
    QPointer<SplashController> self(this);
    QPointer<GlobalStateController> state = m_globalState;
    commonUtils::prepareBaseUrls();
    // A session older than 30 days ends here (and the splash with it); the
    // load below then finds no token and fails.
    AuthHelper::tokenAge();

    bool loaded = false;
    QString home;
    // The generation picks the home route and the loader together, so a user is never sent to a
    // home whose data were not the ones loaded.
    if (state->isV2()) {
        home = QStringLiteral("/v2-dashboard/v2-home");
        loaded = co_await state->fetchInitData();
    } else {
        home = QStringLiteral("/dashboard/home-page");
        AppState* v1State = AppState::of(listQuery::Edition::V1);
        if (!v1State)
            throw std::runtime_error("the v1 app-wide state is not registered");
        loaded = co_await v1State->fetchInitData();
    }
    // If the splash closed during the load, another route has taken over and the home must not be
    // opened on top of it.
    if (!self || self->isClosed())
        co_return;
    if (!loaded) {
        // Never left on "Getting things ready." with no way on: the failure
        // was shown and reported by the load; the user may start again.
        self->setShowReload(true);
        co_return;
    }
    co_await self->_navigateToHome(home);
}

QCoro::Task<> SplashController::_navigateToHome(QString route)
{
    QPointer<SplashController> self(this);
    // The timer lives in the coroutine's frame, so it stays valid during the wait without
    // belonging to the controller.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(homeDelayMs);
    co_await timer;
    if (!self || self->isClosed())
        co_return;
    // Reported only here, after a successful load and with the splash still open, and before the
    // home replaces it.
    BasicApiProvider::startupSucceeded();
    router().offNamed(route);
    if (self)
        self->setShowReload(true);
}

void SplashController::reloadApplication()
{
    router().offNamed(QStringLiteral("/walkthrough"));
}

AppVersionInfo SplashController::installedVersion()
{
    return AppVersionInfo{QStringLiteral("Quelvo"), QCoreApplication::organizationDomain(),
        AppSettings::current().appVersion, QString()};
}
