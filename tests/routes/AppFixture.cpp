#include "AppFixture.h"

namespace fixture {

QString yesterday()
{
    return QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
}

bool openStorage(const QTemporaryDir& dir)
{
    StorageHelper::close();
    QString error;
    const bool ok = AppStartup::openContainers(dir.path(), &error);
    if (!ok)
        qWarning().noquote() << "containers:" << error;
    return ok;
}

void quietService()
{
    static StandInService* service = [] {
        auto* s = new StandInService; // kept for the whole run
        s->start();
        s->setDefaultAnswer(StandInService::Answer::stalled());
        return s;
    }();
    AppSettings settings = AppSettings::current();
    settings.serviceHost = service->baseUrl().toString();
    // Nor does the program's own limit end the wait: on a loaded machine a
    // walk of every route outlasts it, and the timed-out request would open
    // the network-issue page over the route under test.
    settings.receiveTimeout = std::chrono::hours(1);
    AppSettings::override(settings);
}

std::unique_ptr<ScreenDriver> start(bool secondLanguage, const std::function<void(AppHost&)>& before,
    const QString& firstRoute)
{
    quietService();
    return std::make_unique<ScreenDriver>(
        [&](AppHost& h) {
            AppStartup::runMainApp(h, secondLanguage);
            if (before)
                before(h);
        },
        firstRoute);
}

void setGate(bool versionKnown, const QString& syncDate, bool signedIn)
{
    GlobalStateController* state = GlobalStateController::find();
    QVERIFY(state);
    if (versionKnown)
        state->setAppVersionInfo(AppVersionInfo{"Quelvo", "quelvo", "1.0.0", "1"});
    else
        state->setAppVersionInfo(std::nullopt);
    state->setSyncDate(syncDate);
    if (signedIn)
        StorageHelper::write(QStringLiteral("token"), "header.payload.signature");
    else
        StorageHelper::write(QStringLiteral("token"), nullptr);
}

} // namespace fixture
