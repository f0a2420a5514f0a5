#include "appStartup.h"
#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/storageHelper.h"

#include <QApplication>
#include <QMessageBox>
#include <QQuickWindow>
#include <QScreen>

#include <cstdio>

namespace {

// Without its local data the program cannot start: say so and stop.
int refuseToStart(const QString& reason)
{
    const QString text = QStringLiteral("Quelvo cannot open its local data, so it cannot start.\n\n%1").arg(reason);
    std::fprintf(stderr, "%s\n", qPrintable(text));
    QMessageBox::critical(nullptr, QStringLiteral("Quelvo"), text);
    return 2;
}

// The window opens within the screen's free area (less its frame, or room for
// a title bar before the window manager has framed it), centred there.
void fitToScreen(QQuickWindow* window)
{
    QScreen* screen = window ? window->screen() : nullptr;
    if (!screen)
        return;
    const QRect free = screen->availableGeometry();
    QMargins frame = window->frameMargins();
    if (frame.isNull())
        frame = QMargins(0, 32, 0, 0);
    const QSize room(free.width() - frame.left() - frame.right(), free.height() - frame.top() - frame.bottom());
    const QSize size = window->size().boundedTo(room).expandedTo(window->minimumSize());
    window->resize(size);
    window->setPosition(free.left() + frame.left() + qMax(0, (room.width() - size.width()) / 2),
        free.top() + frame.top() + qMax(0, (room.height() - size.height()) / 2));
}

int run(QApplication& app)
{
    const std::jthread preload = AppStartup::preloadInBackground();
    QString error;
    if (!AppStartup::openContainers({}, &error))
        return refuseToStart(error);
    AppStartup::writeDefaults();
    const bool isSecondLanguage = AppStartup::readSecondLanguage();

    AppStartup::initializeSentry();
    AppStartup::initializeErrorHandling();
    int code = 1;
    {
        AppHost host;
        AppStartup::runMainApp(host, isSecondLanguage);
        commonUtils::setSentryGlobalUserId();
        if (host.load()) {
            fitToScreen(host.window());
            AppStartup::openFirstRoute(host);
            code = app.exec();
        }
    }
    // What the controllers wrote while closing reaches the disk too.
    StorageHelper::close();
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // QtCharts needs a QApplication rather than a QGuiApplication.
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quelvo"));
    QApplication::setApplicationName(QStringLiteral("Quelvo"));
    // Whatever escapes the start-up or the event loop is reported before the
    // program ends.
    try {
        return run(app);
    } catch (...) {
        crash::reporter().captureCurrentException();
        return 1;
    }
}
