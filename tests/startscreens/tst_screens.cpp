// The screens outside both workspaces on the real shell and the stand-in
// service: the walkthrough's pages and its way to sign-in, the network-issue
// page's texts and its way back to the splash, the not-found page, and the
// forced app update with its width classes, versions and download link.
#include "BootStandIn.h"
#include "ScreenDriver.h"

#include "appStartup.h"
#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/storageHelper.h"
#include "modules/networkIssue/NetworkIssueController.h"
#include "modules/splash/SplashController.h"
#include "modules/walkthrough/WalkthroughController.h"
#include "routes/appPages.h"

#include <QIcon>
#include <QPointer>
#include <QDesktopServices>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The four screens and the splash as the application's table has them; the
// routes they lead to stand as placeholders.
QList<Route> routeTable()
{
    // The result keeps the order of AppPages::routes(), not the order of this list. A name that
    // the application's table doesn't have adds nothing and raises no error here, so a renamed
    // route first shows up as a screen that cannot be opened.
    const QStringList real{"/not-found", "/network-issue", "/app-update", "/splash", "/walkthrough"};
    QList<Route> table;
    for (const Route& r : AppPages::routes())
        if (real.contains(r.name()))
            table << r;
    const QString module = QStringLiteral("Quelvo.Platform");
    const QString placeholder = QStringLiteral("PlaceholderView");
    // The placeholders let a case check where a screen leads without building the real target. The
    // nested routes are children of their dashboard, not entries of their own at the top level.
    table << Route(QStringLiteral("/login")).view(module, placeholder)
          << Route(QStringLiteral("/dashboard")).view(module, placeholder).children({
                 Route(QStringLiteral("/home-page")).view(module, placeholder)})
          << Route(QStringLiteral("/v2-dashboard")).view(module, placeholder).children({
                 Route(QStringLiteral("/v2-home")).view(module, placeholder)});
    return table;
}

// Takes the place of the system's browser for the download cases. QDesktopServices calls the
// handler by its slot name, so open() has to stay a slot, keep its name and take one QUrl.
class LinkRecorder : public QObject {
    Q_OBJECT
public:
    // Repeated links are kept, so comparing the whole list also proves that a press opened the
    // link once and not twice.
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

} // namespace

// Every case runs between init() and cleanup(): init() prepares storage and service, the case
// builds the shell, usually through start(), and cleanup() takes it all down again. The storage
// directory is shared by the cases, while service and driver are made anew for each.
class TstScreens : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Declared before the driver, so that even when the members are destroyed without cleanup()
    // the driver goes first and its requests are aborted while the service still exists.
    std::unique_ptr<BootStandIn> service;
    // Null until a case calls start() or makes a driver itself. route(), text(), shown() and
    // press() use it unchecked, so they may only be called after that.
    std::unique_ptr<ScreenDriver> d;
    // Filled by the connection made in start(). Screens that move on by themselves are looked for
    // here, because polling the current route could miss them.
    QStringList visited; // every route shown, in order

    GlobalStateController& gs() { return *GlobalStateController::find(); }
    QString route() const { return d->router().currentRoute(); }
    // A missing item gives a marker text instead of an empty string, so a failed comparison names
    // the item that was not there. Hidden items count as missing, as item() finds visible ones
    // only.
    QString text(const char* name) const
    {
        QQuickItem* item = d->item(QString::fromLatin1(name));
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // False both for an item that does not exist and for one that is hidden. That lets the cases
    // check a button's absence without knowing which of the two the page uses.
    bool shown(const char* name) const { return d->item(QString::fromLatin1(name)) != nullptr; }

    // Builds the shell with the test's route table and opens `first`. The setup function runs
    // inside the driver's constructor, before the window is loaded. The driver gets an empty first
    // route and so opens nothing itself; the page is opened at the end, where its arguments can be
    // passed along.
    void start(const QString& first, const QVariantMap& arguments = {}, const std::function<void()>& before = {})
    {
        d = std::make_unique<ScreenDriver>(
            [&](AppHost& h) {
                AppStartup::runMainApp(h, false);
                // Set before anything is opened, so the first navigation already finds the
                // placeholders.
                h.router().setRoutes(routeTable());
                if (before)
                    before();
                // Connected before open() below, so `first` itself is also recorded. Route changes
                // caused by `before` are not, since it has run by then.
                connect(&h.router(), &Router::routeChanged, this, [this](const QString& r) { visited << r; });
            },
            QString());
        QVERIFY(d->isRunning());
        d->open(first, arguments);
    }

    // Lets a press run: the window needs a frame between the views' changes.
    bool press(const char* name)
    {
        d->settle();
        return d->click(QString::fromLatin1(name));
    }

private slots:
    void init()
    {
        // The stores must be open before they can be erased, and the defaults come last or the
        // erasing would take them too. Erasing matters because the directory outlives a case: the
        // theme that the walkthrough case stores would otherwise still be there for the next one.
        StorageHelper::close();
        QString error;
        QVERIFY2(AppStartup::openContainers(dir.path(), &error), qPrintable(error));
        StorageHelper::eraseAll(StorageHelper::mainStoreName);
        StorageHelper::eraseAll(StorageHelper::styleStoreName);
        AppStartup::writeDefaults();
        // A new service per case, so sequence() lists the requests of this case alone.
        service = std::make_unique<BootStandIn>();
        QVERIFY(service->start());
        visited.clear();
    }

    // The order counts. The warnings are read while the driver lives, because its recorder is
    // destroyed with it. The driver then ends the program and aborts its requests before the
    // service goes, and the storage is closed last. The driver is null when init() failed or the
    // case made none.
    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        service.reset();
        StorageHelper::close();
    }

    // ---- start-up ----

    // The window's first frame shows the theme's background alone; the splash
    // opens after it, the window's overlays (toasts, focus ring) once the
    // splash is drawn and told so, and the program's icon once it is drawn.
    void splashAfterTheFirstFrameOverlaysAndIconAfterTheSplash()
    {
        // The icon belongs to the whole process and may be left from an earlier case. Without
        // clearing it the check that it comes late would say nothing about this start.
        QGuiApplication::setWindowIcon(QIcon());
        // start() is not used here: it would swap in the test's route table and open a page
        // itself, while this case needs the application's own table and its own way to the first
        // route.
        d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, QString());
        QVERIFY(d->isRunning());
        // object() also finds hidden items, which item() would pass over.
        auto* overlays = qobject_cast<QQuickItem*>(d->object("windowOverlays"));
        QVERIFY(overlays);
        QString firstRoute;
        // Both flags begin as true, the failing value, so the checks below cannot pass merely
        // because no route was ever shown.
        bool iconWithTheSplash = true;
        bool overlaysWithTheSplash = true;
        // Empty means that no overlay has been seen yet, which is different from an overlay that
        // came too early (false).
        std::optional<bool> splashReadyBeforeOverlays;
        QObject watching; // ends the watch with this test, whatever its outcome
        connect(&d->router(), &Router::routeChanged, &watching, [&](const QString& r) {
            // Only the first route is judged; the splash leads on by itself and would overwrite
            // what was noted.
            if (!firstRoute.isEmpty())
                return;
            firstRoute = r;
            iconWithTheSplash = !QGuiApplication::windowIcon().isNull();
            overlaysWithTheSplash = overlays->property("active").toBool();
        });
        connect(overlays, &QQuickItem::childrenChanged, &watching, [&] {
            // The signal can come several times. The first moment with a child decides, and later
            // changes leave the noted value alone.
            if (splashReadyBeforeOverlays || overlays->childItems().isEmpty())
                return;
            // Read at the very moment the first overlay appears. Asking after the wait would prove
            // nothing, as the splash is ready by then in either order.
            auto* splash = d->host().locator().find<SplashController>();
            splashReadyBeforeOverlays = splash && splash->isReady();
        });
        AppStartup::openFirstRoute(d->host());
        // Opening the first route only schedules it: right after the call no route has changed
        // yet, and the wait below lets the event loop get there.
        QVERIFY(firstRoute.isEmpty());
        QTRY_COMPARE(firstRoute, AppStartup::firstRoute);
        QVERIFY(!iconWithTheSplash);
        QVERIFY(!overlaysWithTheSplash);
        QTRY_VERIFY(d->object("toastOverlay"));
        // If no overlay was noted at all, the empty value counts as a failure.
        QVERIFY(splashReadyBeforeOverlays.value_or(false));
        QTRY_VERIFY(!QGuiApplication::windowIcon().isNull());
    }

    // ---- walkthrough ----

    void walkthroughPagesAndTheWayToSignIn()
    {
        // Theme and button state are both set to something other than what a fresh start gives.
        // Only then do the dark theme and the idle button below show that the stored theme was
        // applied and the button reset.
        StorageHelper::write(QStringLiteral("selectedTheme"), 1, StorageHelper::styleStoreName);
        start(QStringLiteral("/walkthrough"), {}, [] { GlobalStateController::find()->setButtonState("success"); });
        auto* controller = d->host().locator().find<WalkthroughController>();
        QVERIFY(controller);
        // Ready: the stored theme and an idle button.
        QTRY_VERIFY(d->host().theme().dark());
        QTRY_COMPARE(gs().buttonState(), QStringLiteral("idle"));

        QCOMPARE(controller->currentPage(), 0);
        QCOMPARE(text("walkthroughTitle0"), QStringLiteral("Very User\nfriendly"));
        QCOMPARE(d->item("walkthroughImage0")->property("status").toInt(), 1 /* Image.Ready */);
        // The dot of the current page is 9 wide and the others 6. The wait is for the current dot;
        // the other one is then compared at once.
        QTRY_COMPARE(d->item("walkthroughDot0")->width(), 9.0);
        QCOMPARE(d->item("walkthroughDot1")->width(), 6.0);
        QVERIFY(shown("walkthroughNextButton"));
        QVERIFY(!shown("getStartedButton"));

        // The arrow moves on page by page; the last page has "Get Started".
        QVERIFY(press("walkthroughNextButton"));
        QTRY_COMPARE(controller->currentPage(), 1);
        QCOMPARE(text("walkthroughTitle1"), QStringLiteral("Monthly report\non hand"));
        QVERIFY(press("walkthroughNextButton"));
        QTRY_COMPARE(controller->currentPage(), 2);
        QCOMPARE(text("walkthroughTitle2"), QStringLiteral("Management made easy"));
        QTRY_COMPARE(d->item("walkthroughDot2")->width(), 9.0);
        QTRY_VERIFY(!shown("walkthroughNextButton"));
        QVERIFY(shown("getStartedButton"));
        // On this page the button spans the whole window, with no upper limit to its width.
        QCOMPARE(d->item("getStartedButton")->width(), d->window()->width());

        // Swiping back to page 1 brings the arrow back; forward again, "Get Started".
        auto swipe = [&](int dx) {
            // Drags from the middle of the pages in ten small moves, as a single jump would not
            // look like a swipe. Multiplying before dividing makes the last move land exactly on
            // dx: with dx = 305 the first step is 30 and the tenth 305. A positive dx pulls the
            // previous page in, a negative one the next.
            QQuickItem* pages = d->item("walkthroughPages");
            const QPoint from = pages->mapToScene(QPointF(pages->width() / 2, pages->height() / 2)).toPoint();
            QTest::mousePress(d->window(), Qt::LeftButton, {}, from);
            for (int i = 1; i <= 10; ++i)
                QTest::mouseMove(d->window(), from + QPoint(dx * i / 10, 0), 10);
            QTest::mouseRelease(d->window(), Qt::LeftButton, {}, from + QPoint(dx, 0), 10);
        };
        // A third of the window's width is enough to turn one page.
        swipe(d->window()->width() / 3);
        QTRY_COMPARE(controller->currentPage(), 1);
        QTRY_VERIFY(shown("walkthroughNextButton"));
        QVERIFY(!shown("getStartedButton"));
        swipe(-d->window()->width() / 3);
        QTRY_COMPARE(controller->currentPage(), 2);
        QTRY_VERIFY(shown("getStartedButton"));

        // Only an idle button leads on, replacing the walkthrough.
        for (const char* busy : {"loading", "success", "fail"}) {
            gs().setButtonState(QString::fromLatin1(busy));
            // The press itself succeeds in these states, since the button stays visible and can be
            // clicked. What must not happen is the change of route.
            QVERIFY(press("getStartedButton"));
            d->settle();
            QCOMPARE(route(), QStringLiteral("/walkthrough"));
        }
        gs().setButtonState(QStringLiteral("idle"));
        QVERIFY(press("getStartedButton"));
        QTRY_COMPARE(route(), QStringLiteral("/login"));
        // A history with sign-in alone means the walkthrough was replaced, so there is no way back
        // to it.
        QCOMPARE(d->router().history(), QStringList{"/login"});
    }

    // Keyboard alone: Right and Left turn the pages, Enter goes on and, on
    // the last page, does what "Get Started" does.
    void walkthroughWorksWithTheKeyboard()
    {
        start(QStringLiteral("/walkthrough"));
        auto* controller = d->host().locator().find<WalkthroughController>();
        QVERIFY(controller);
        // Keys go to the item with the active focus, so the first key could be lost if it were
        // sent before the view has it.
        QTRY_VERIFY(d->item("walkthroughView")->hasActiveFocus());
        d->key(Qt::Key_Right);
        QTRY_COMPARE(controller->currentPage(), 1);
        d->key(Qt::Key_Left);
        QTRY_COMPARE(controller->currentPage(), 0);
        // Left on the first page neither goes below 0 nor wraps round to the last page.
        d->key(Qt::Key_Left);
        d->settle();
        QCOMPARE(controller->currentPage(), 0);
        // Keys pressed faster than the pages turn: each counts.
        d->key(Qt::Key_Right);
        d->key(Qt::Key_Left);
        d->key(Qt::Key_Right);
        d->key(Qt::Key_Right);
        d->key(Qt::Key_Left);
        d->settle();
        // From page 0 the five keys give 1, 0, 1, 2, 1. A key dropped during a turn would end the
        // count elsewhere.
        QCOMPARE(controller->currentPage(), 1);
        // The pages lie side by side, so page 1 begins one page width in. This checks that the
        // view has followed the controller's count.
        QTRY_COMPARE(d->item("walkthroughPages")->property("contentX").toDouble(), d->item("walkthroughPages")->width());
        d->key(Qt::Key_Left);
        QTRY_COMPARE(controller->currentPage(), 0);
        d->key(Qt::Key_Return);
        QTRY_COMPARE(controller->currentPage(), 1);
        d->key(Qt::Key_Return);
        QTRY_COMPARE(controller->currentPage(), 2);
        // Enter on the last page leads on only while the button is idle, so the case waits for
        // that before the key.
        QTRY_COMPARE(gs().buttonState(), QStringLiteral("idle"));
        d->key(Qt::Key_Return);
        QTRY_COMPARE(route(), QStringLiteral("/login"));
    }

    // Opening the route again makes the page afresh, so the controller is looked up anew instead
    // of keeping a pointer to the first one. Controller and view are both checked, as either could
    // hold on to the old page.
    void walkthroughStartsOnTheFirstPageEachTime()
    {
        start(QStringLiteral("/walkthrough"));
        QVERIFY(press("walkthroughNextButton"));
        QTRY_COMPARE(d->host().locator().find<WalkthroughController>()->currentPage(), 1);
        d->open(QStringLiteral("/walkthrough"));
        QCOMPARE(d->host().locator().find<WalkthroughController>()->currentPage(), 0);
        QVERIFY(shown("walkthroughNextButton"));
        QCOMPARE(d->item("walkthroughPages")->property("currentIndex").toInt(), 0);
    }

    // ---- network issue ----

    void networkIssueTextsAndTheWayBack_data()
    {
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("networkIssue");
        QTest::newRow("network issue") << QVariantMap{{"isNetworkIssue", true}} << true;
        QTest::newRow("no network issue") << QVariantMap{{"isNetworkIssue", false}} << false;
        // Having no arguments at all differs from having arguments without the key: an empty map
        // means "getting ready", while a map that lacks the key, or has it without a value, counts
        // as a network issue.
        QTest::newRow("no arguments") << QVariantMap{} << false;
        QTest::newRow("arguments without the key") << QVariantMap{{"tab", 1}} << true;
        QTest::newRow("key without a value") << QVariantMap{{"isNetworkIssue", QVariant()}} << true;
    }

    void networkIssueTextsAndTheWayBack()
    {
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, networkIssue);
        start(QStringLiteral("/network-issue"), arguments);
        auto* controller = d->host().locator().find<NetworkIssueController>();
        QVERIFY(controller);
        QCOMPARE(controller->isNetworkIssue(), networkIssue);
        QCOMPARE(text("poweredByText"), QStringLiteral("Tarnfield Developers"));
        QVERIFY(shown("networkIssueImage"));
        // The expected colours come from the running theme, so the case tests which role is used
        // and not a fixed shade.
        const QVariantMap roles = d->host().theme().colors();
        const QColor colour = d->item("networkIssueText")->property("color").value<QColor>();
        if (networkIssue) {
            QCOMPARE(text("networkIssueText"),
                QStringLiteral("Network issue detected. Please try again using a different network connection."));
            QCOMPARE(colour, roles.value("error").value<QColor>());
            // The longer wait: still here once the short one is over.
            QTest::qWait(NetworkIssueController::gettingReadyWaitMs + 500);
            QCOMPARE(route(), QStringLiteral("/network-issue"));
        } else {
            QCOMPARE(text("networkIssueText"), QStringLiteral("Getting things ready."));
            // The secondary tone, readable on the page (the container tone
            // nearly vanishes on its background).
            QCOMPARE(colour, roles.value("secondary").value<QColor>());
        }
        // Then the splash replaces everything, checks the version and (nobody
        // signed in) goes on to the walkthrough.
        QTRY_VERIFY_WITH_TIMEOUT(visited.contains(QStringLiteral("/splash")), 8000);
        // The splash was looked for among the visited routes, because it moves on by itself and
        // may be gone between two polls. The walkthrough is where the way ends, so the current
        // route can be polled.
        QTRY_COMPARE(route(), QStringLiteral("/walkthrough"));
        QCOMPARE(d->router().history(), QStringList{"/walkthrough"});
        // The whole sequence is compared, so a second version request or any other call on the way
        // would fail the case.
        QCOMPARE(service->sequence(), QStringList{"general/getSoftwareVersion"});
    }

    void aReplacedNetworkIssuePageLeadsNowhere()
    {
        // Without arguments the page takes the shorter wait, which is the one outlasted below.
        start(QStringLiteral("/network-issue"));
        d->open(QStringLiteral("/not-found"));
        QTest::qWait(NetworkIssueController::gettingReadyWaitMs + 500);
        QCOMPARE(route(), QStringLiteral("/not-found"));
        // Checked besides the route, since a late timer could have opened the splash and moved on
        // again.
        QVERIFY(!visited.contains(QStringLiteral("/splash")));
    }

    // Over a screen where a request failed, the page waits for the user:
    // "Back" finds the screen as it was left, "Reload Application" takes the
    // way through the splash.
    void networkIssueOverAScreen()
    {
        start(QStringLiteral("/not-found"));
        // Tracked with a QPointer, which turns null when the screen is destroyed. It serves twice:
        // to prove that the same item is still there after "Back", and that it is gone after the
        // reload.
        QPointer<QQuickItem> screen = d->waitForItem(QStringLiteral("notFoundView"));
        QVERIFY(screen);
        const QVariantMap over{{"isNetworkIssue", true}, {"overScreen", true}};
        // toNamed() puts the page on top and keeps the screen below. The driver's open() would
        // clear the stack and leave nothing to go back to.
        d->router().toNamed(QStringLiteral("/network-issue"), over);
        QVERIFY(d->waitFor([&] { return shown("networkIssueBack") && shown("networkIssueReload"); }));
        QVERIFY(d->host().locator().find<NetworkIssueController>()->overScreen());
        QVERIFY(d->click(QStringLiteral("networkIssueBack")));
        QVERIFY(d->waitFor([&] { return route() == QLatin1String("/not-found"); }));
        // The same object, not merely another one of that name: the screen was kept and not built
        // again.
        QCOMPARE(d->item(QStringLiteral("notFoundView")), screen.data());
        QCOMPARE(d->router().history(), QStringList{"/not-found"});

        d->router().toNamed(QStringLiteral("/network-issue"), over);
        QVERIFY(d->waitForItem(QStringLiteral("networkIssueReload")));
        QVERIFY(d->click(QStringLiteral("networkIssueReload")));
        QTRY_VERIFY(visited.contains(QStringLiteral("/splash")));
        QTRY_COMPARE(route(), QStringLiteral("/walkthrough"));
        // Waits, because items are deleted later through the event loop and not at the moment the
        // route changes.
        QTRY_VERIFY(!screen);
    }

    // Opened on the way in (no screen under it) it has no buttons.
    void networkIssueAloneHasNoButtons()
    {
        // The "overScreen" argument is left out, which is what makes the page stand alone.
        start(QStringLiteral("/network-issue"), {{"isNetworkIssue", false}});
        QVERIFY(d->waitForItem(QStringLiteral("networkIssueText")));
        QVERIFY(!shown("networkIssueBack"));
        QVERIFY(!shown("networkIssueReload"));
    }

    // ---- not found ----

    void notFoundLeadsToTheSplash()
    {
        start(QStringLiteral("/not-found"));
        QCOMPARE(text("notFoundTitle"), QStringLiteral("Well, this is awkward...Page Not Found"));
        QCOMPARE(d->item("notFoundImage")->property("status").toInt(), 1 /* Image.Ready */);
        QQuickItem* button = d->item("notFoundHomeButton");
        QCOMPARE(button->property("text").toString(), QStringLiteral("Let's Head back - Home Page"));
        // Half the window, but no button wider than 420.
        QCOMPARE(button->width(), qMin(d->window()->width() / 2, 420));
        QVERIFY(press("notFoundHomeButton"));
        QTRY_VERIFY(visited.contains(QStringLiteral("/splash")));
        QTRY_COMPARE(route(), QStringLiteral("/walkthrough"));
        QCOMPARE(d->router().history(), QStringList{"/walkthrough"});
    }

    // ---- app update ----

    void appUpdateShowsBothVersionsAtEveryWidth()
    {
        // The service from init() is replaced, because the installed version is handed over when
        // it starts. The old one is ended before the new one is made, so the two never exist
        // together.
        service.reset();
        service = std::make_unique<BootStandIn>();
        QVERIFY(service->start(QStringLiteral("1.0.3")));
        // The answer has to be changed before start(), as the splash asks for the version as soon
        // as it is opened.
        service->version["data"]["softVersion"] = "1.2.0";
        service->version["data"]["forceUpdate"] = true;
        start(QStringLiteral("/splash"));
        QTRY_COMPARE(route(), QStringLiteral("/app-update"));
        QCOMPARE(d->router().history(), QStringList{"/app-update"});
        QVERIFY(d->waitForItem("appUpdateView"));
        QCOMPARE(text("appUpdateServiceVersion"), QStringLiteral("V1.2.0"));
        QCOMPARE(text("appUpdateMessage"), QStringLiteral("To use this app, download the latest version"));
        QCOMPARE(text("appUpdateInstalledVersion"), QStringLiteral("1.0.3"));
        QVERIFY(shown("appUpdateImage"));

        // Desktop 60%, tablet 90%, anything narrower the whole width.
        const QList<QPair<int, qreal>> widths{{1280, 768}, {960, 576}, {800, 720}, {900, 810}, {767, 767}, {420, 420}};
        // The pairs sit near the borders of the width classes: 960 already counts as desktop (60%
        // is 576), 900 and 800 are tablet (90% is 810 and 720), and 767 gets the whole width.
        for (const auto& [window, content] : widths) {
            d->window()->resize(window, 800);
            // A resize takes effect through the window system, so the new width is awaited before
            // the layout is settled and measured.
            QTRY_COMPARE(d->window()->width(), window);
            d->settle();
            QTRY_COMPARE(d->item("appUpdateContent")->width(), content);
            // The button spans the column up to 420.
            QCOMPARE(d->item("appUpdateNowButton")->width(), qMin(content, qreal(420)));
        }
        // The installed version's button does nothing.
        QVERIFY(press("appUpdateInstalledVersion"));
        d->settle();
        QCOMPARE(route(), QStringLiteral("/app-update"));
    }

    void updateNowOpensTheDownload_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<QString>("opened"); // empty: refused and reported
        QTest::newRow("download host") << "https://downloads.example.com/builds/"
                                       << "https://downloads.example.com/builds/win/clinic_quelvo.zip";
        // The missing slash between host and file is added, while in the row above the one already
        // there is not doubled and the path "builds" is kept.
        QTest::newRow("host without slash") << "https://downloads.example.com"
                                            << "https://downloads.example.com/win/clinic_quelvo.zip";
        QTest::newRow("no download host") << "" << "";
    }

    void updateNowOpensTheDownload()
    {
        QFETCH(QString, host);
        QFETCH(QString, opened);
        // A changed copy of the current settings, so all but the download host stays as it was. It
        // is put in place before the page opens.
        AppSettings settings = AppSettings::current();
        settings.downloadHost = host;
        AppSettings::override(settings);
        LinkRecorder links;
        // Both schemes are caught, so that no press in this case can start a real browser.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &links, "open");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &links, "open");
        // The reporter serves the whole process and may hold reports of earlier cases, so only the
        // growth is compared.
        const qsizetype reports = crash::reporter().lastReports().size();

        start(QStringLiteral("/app-update"));
        QVERIFY(press("appUpdateNowButton"));
        d->settle();
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));

        if (opened.isEmpty()) {
            QVERIFY(links.opened.isEmpty());
            // Exactly one report for one press, and no link opened.
            QCOMPARE(crash::reporter().lastReports().size(), reports + 1);
            const std::string report = crash::reporter().lastReports().last().dump();
            QVERIFY2(report.find("Could not launch win/clinic_quelvo.zip") != std::string::npos, report.c_str());
        } else {
            QCOMPARE(links.opened, QList<QUrl>{QUrl(opened)});
            QCOMPARE(crash::reporter().lastReports().size(), reports);
        }
        QCOMPARE(route(), QStringLiteral("/app-update"));
    }
};

#include "TestMain.h"
// The classes with Q_OBJECT are declared in this source file, so their moc output has to be
// included here, after them.
QUELVO_TEST_MAIN(TstScreens)
#include "tst_screens.moc"
