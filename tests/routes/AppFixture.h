#pragma once
// The application as the program starts it (app-wide controllers, theme,
// locale, route table), with both containers in a temporary folder.
#include "ScreenDriver.h"
#include "StandInService.h"
#include "appStartup.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

namespace fixture {

inline QString yesterday()
{
    return QDate::currentDate().addDays(-1).toString(QStringLiteral("yyyy-MM-dd"));
}

// Opens both containers in `dir`; false when they could not be opened.
inline bool openStorage(const QTemporaryDir& dir)
{
    StorageHelper::close();
    QString error;
    const bool ok = AppStartup::openContainers(dir.path(), &error);
    if (!ok)
        qWarning().noquote() << "containers:" << error;
    return ok;
}

// Points the program at a service that takes every request and never
// answers, so that the splash waits on its version request and leaves the
// routes to the test.
inline void quietService()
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

// Starts the application; `before` may change the host (a route table of the
// test, for instance) after the start-up steps and before the window loads.
inline std::unique_ptr<ScreenDriver> start(bool secondLanguage = false,
    const std::function<void(AppHost&)>& before = {}, const QString& firstRoute = AppStartup::firstRoute)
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

// What the guard of the workspaces looks at.
inline void setGate(bool versionKnown, const QString& syncDate, bool signedIn)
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
