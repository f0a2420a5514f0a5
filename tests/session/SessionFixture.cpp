/*
 * Sets up a running client for session tests: a local HTTP service, storage in a temporary folder,
 * settings that point at the service, and a driver with a small route table. start() has to
 * succeed before the driver or the state is used; reset() returns the same objects to a known
 * state between cases, and stop() takes the client down. signIn() stores a made-up token and has
 * the base addresses derived from it, which is how a case picks its edition.
 */
#include "TestData.h"
#include "SessionFixture.h"

#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"

namespace {

QList<Route> routes()
{
    const QString platform = QStringLiteral("Quelvo.Platform");
    const QString page = QStringLiteral("PlaceholderView");
    return {
        Route(QStringLiteral("/splash")).view(platform, page),
        Route(QStringLiteral("/network-issue")).view(platform, page),
        Route(QStringLiteral("/login")).view(platform, page),
        Route(SessionFixture::home).view(platform, page),
        Route(QStringLiteral("/button")).view(QUrl(QStringLiteral("qrc:/test/ButtonView.qml"))),
        Route(QStringLiteral("/v2-dashboard")).view(platform, page).children({
            Route(QStringLiteral("/v2-home")).view(platform, page),
            Route(QStringLiteral("/all-patients")).view(platform, page),
        }),
    };
}

} // namespace

bool SessionFixture::start()
{
    if (!m_dir.isValid() || !m_service.start())
        return false;
    QString error;
    if (!StorageHelper::open(m_dir.path(), &error))
        return false;
    AppSettings settings = AppSettings::fromBuild();
    settings.serviceHost = m_service.baseUrl().toString();
    AppSettings::override(settings);
    // The service address is already in the settings when the driver starts. Its setup callback
    // fills m_state, which the return below tests.
    m_driver = std::make_unique<ScreenDriver>(
        [this](AppHost& host) {
            host.router().setRoutes(routes());
            host.router().setFallback(QStringLiteral("/splash"));
            m_state = GlobalStateController::registerIn(host.locator());
        },
        home);
    return m_driver->isRunning() && m_state;
}

void SessionFixture::stop()
{
    // m_state was registered through the driver's host, so it is cleared once the driver is gone.
    m_driver.reset();
    m_state = nullptr;
    StorageHelper::close();
    AppSettings::reset();
}

void SessionFixture::reset()
{
    // Lets work left over from the last case finish before its traces are wiped.
    m_driver->settle();
    m_service.reset();
    BasicApiProvider::_instance().httpClient().setTimeouts({});
    StorageHelper::eraseAll(StorageHelper::mainStoreName);
    StorageHelper::eraseAll(StorageHelper::styleStoreName);
    m_state->setIsSessionClosed(false);
    m_state->setIsV2(true);
    m_state->setApiBaseUrl(AppSettings::current().apiBaseUrl(true));
    m_state->setMediaBaseUrl(AppSettings::current().mediaBaseUrl(true));
    m_state->setButtonState(QStringLiteral("idle"));
    m_driver->open(home);
    toasts().closeAll();
}

QString SessionFixture::makeToken(const json::Json& claims)
{
    return testsupport::makeToken(claims);
}

QString SessionFixture::signIn(std::optional<bool> isV2, qint64 issuedAt)
{
    json::Json claims{{"_id", "staff-7"}, {"newDbName", "clinic_db"}, {"iat", issuedAt}};
    // Without a value the claim is left out altogether, which is a different token from one saying
    // false.
    if (isV2)
        claims["isV2"] = *isV2;
    const QString token = makeToken(claims);
    StorageHelper::write(QStringLiteral("token"), token.toStdString());
    commonUtils::prepareBaseUrls();
    return token;
}

QString SessionFixture::apiPath(bool isV2, const QString& path)
{
    // For example, true and "general/getAll" give "/zorvikHubPro/_api/general/getAll".
    return QStringLiteral("/") + (isV2 ? QStringLiteral("zorvikHubPro") : QStringLiteral("zorvikHub"))
        + QStringLiteral("/_api/") + path;
}
