#include "appStartup.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"
#include "routes/appPages.h"
#include "theme/appThemes.h"
#include "theme/translationMeta.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <memory>

std::jthread AppStartup::preloadInBackground()
{
    // Both are guarded by Qt for use from any thread; the first user on the
    // window's thread then finds them loaded (or waits for the rest).
    return std::jthread([] {
        QImageReader::supportedImageFormats();
        QFontDatabase::families();
    });
}

bool AppStartup::openContainers(const QString& directory, QString* error)
{
    return StorageHelper::open(directory, error);
}

void AppStartup::writeDefaults()
{
    commonUtils::setupDefaultStyleStorage();
    v1::dynamicUtils::setupDefaultStorage();
}

bool AppStartup::readSecondLanguage()
{
    return StorageHelper::readBool(QStringLiteral("isSecondLanguage"), StorageHelper::styleStoreName).value_or(false);
}

void AppStartup::initializeSentry()
{
    crash::Options options;
    options.endpoint = QUrl(AppSettings::current().crashEndpoint);
    options.errorSampleRate = 1.0;
    options.tracesSampleRate = 0.1;
    options.profilesSampleRate = 0.1;
    options.maxBreadcrumbs = 50;
    options.release = AppSettings::current().appVersion;
    crash::reporter().setOptions(options);
}

void AppStartup::initializeErrorHandling()
{
    crash::installMessageHandler();
    crash::installTerminateHandler();
}

void AppStartup::runMainApp(AppHost& host, bool isSecondLanguage)
{
    host.locator().put(new v1::GlobalController);
    GlobalStateController::registerIn(host.locator());

    QGuiApplication::setApplicationDisplayName(QStringLiteral("Quelvo"));
    AppThemes::lightTheme().applyTo(host.theme());

    const QLocale locale(isSecondLanguage ? QStringLiteral("hi_IN") : QStringLiteral("en_US"));
    QLocale::setDefault(locale);
    host.engine().setUiLanguage(locale.name());
    // One translator for the run; a second start-up (tests) replaces it.
    static QPointer<TranslationMeta> translator;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator.data();
    }
    translator = new TranslationMeta(locale, QCoreApplication::instance());
    QCoreApplication::installTranslator(translator);

    host.router().setRoutes(AppPages::routes());
    host.router().setFallback(firstRoute);
}

namespace {

// Runs `step` once, on this thread, after the window's next drawn frame (or
// after a second for a window that draws nothing, or at once without one).
void afterNextFrame(QQuickWindow* window, QObject* context, std::function<void()> step)
{
    if (!window) {
        step();
        return;
    }
    struct Pending {
        bool done = false;
        QMetaObject::Connection onFrame;
    };
    auto pending = std::make_shared<Pending>();
    const auto once = [pending, step = std::move(step)] {
        if (pending->done)
            return;
        pending->done = true;
        QObject::disconnect(pending->onFrame);
        step();
    };
    // The render thread reports the frame; the step runs on this thread.
    pending->onFrame = QObject::connect(window, &QQuickWindow::frameSwapped, context, once, Qt::QueuedConnection);
    QTimer::singleShot(1000, context, once);
}

} // namespace

void AppStartup::openFirstRoute(AppHost& host)
{
    QPointer<AppHost> alive(&host);
    // The splash's file compiles while the first frame is drawn.
    host.router().prepareView(firstRoute);
    afterNextFrame(host.window(), &host, [alive] {
        if (!alive)
            return;
        alive->router().offAllNamed(firstRoute);
        // Reading the icon loads the image and icon plugins: the splash is
        // drawn first.
        afterNextFrame(alive->window(), alive, [] {
            QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/assets/icons/app.png")));
        });
    });
}
