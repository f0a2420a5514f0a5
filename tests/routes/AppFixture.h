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

QString yesterday();

// Opens both containers in `dir`; false when they could not be opened.
bool openStorage(const QTemporaryDir& dir);

// Points the program at a service that takes every request and never
// answers, so that the splash waits on its version request and leaves the
// routes to the test.
void quietService();

// Starts the application; `before` may change the host (a route table of the
// test, for instance) after the start-up steps and before the window loads.
std::unique_ptr<ScreenDriver> start(bool secondLanguage = false, const std::function<void(AppHost&)>& before = {},
    const QString& firstRoute = AppStartup::firstRoute);

// What the guard of the workspaces looks at.
void setGate(bool versionKnown, const QString& syncDate, bool signedIn);

} // namespace fixture
