#pragma once
// The program's start-up, in the steps main() runs in order; the tests run
// the same steps against a host of their own.
//
//   const auto preload = AppStartup::preloadInBackground();
//   QString error;
//   if (!AppStartup::openContainers({}, &error)) { ... stop ... }
//   AppStartup::writeDefaults();
//   const bool hindi = AppStartup::readSecondLanguage();
//   AppStartup::initializeSentry();
//   AppStartup::initializeErrorHandling();
//   AppStartup::runMainApp(host, hindi);       // then host.load()
//   AppStartup::openFirstRoute(host);          // "/splash" after the first frame
//   commonUtils::setSentryGlobalUserId();
#include <QString>

#include <thread>

class AppHost;

class AppStartup {
public:
    AppStartup() = delete;

    // The first route, and the route of every name that the table lacks.
    static inline const QString firstRoute = QStringLiteral("/splash");

    // Loads, on a thread of its own, what the splash would otherwise load on
    // the window's thread while the window waits: the image readers (its
    // logo) and the font database (its text). Run once the application
    // exists; the thread ends by itself and is joined with the returned
    // object.
    [[nodiscard]] static std::jthread preloadInBackground();
    // Opens the main and the style container in `directory` (empty: the
    // application's data location). False, with the reason, when either
    // cannot be opened.
    static bool openContainers(const QString& directory, QString* error);
    // The style defaults where absent, then the data preferences of the main
    // container, overwritten.
    static void writeDefaults();
    // "isSecondLanguage" of the style container; false when absent or not a
    // boolean.
    static bool readSecondLanguage();
    // Configures the crash reporter of the run; the endpoint is a setting of
    // the build, and an empty one sends nothing.
    static void initializeSentry();
    // Framework errors (critical and fatal messages) and failures that escape
    // everything go to the crash reporter.
    static void initializeErrorHandling();
    // Registers the two app-wide controllers for the whole run (v1 first) and
    // sets up the application: title, first light theme, locale and
    // translations, route table and the fallback route.
    static void runMainApp(AppHost& host, bool isSecondLanguage);
    // Once the loaded window has shown its first frame (the theme's background
    // alone, drawn at once; the first route's view compiles meanwhile), opens
    // the first route, and once that is drawn, gives the window the program's
    // icon; so nothing the splash does delays the window's first paint, and
    // the icon does not delay the splash. A window that is never exposed still
    // opens the route after a short wait.
    static void openFirstRoute(AppHost& host);
};
