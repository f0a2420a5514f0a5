// The splash on the stand-in service: the version request, the app update,
// the walkthrough, the initial load of a professional-edition session up to
// the v2 home, and every way it can fail, each of which leaves a way on.
#include "BootStandIn.h"
#include "ScreenDriver.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"
#include "modules/splash/SplashBinding.h"
#include "routes/routeGuards.h"

#include <QtTest>

using json::Json;

namespace {

// The boot shell, with the real workspace guard on the v2 frame, so that the
// home opens only once the version and the day's data are in.
void guardedShell(AppHost& host)
{
    // Comes first, so that the route table built below is the last one the router is given.
    setUpBootShell(host);
    const QString module = QStringLiteral("Quelvo.Platform");
    const QString placeholder = QStringLiteral("PlaceholderView");
    // Only the splash has its real view and binding. The other pages are placeholders, so the
    // tests judge an arrival by its route and not by what the page shows.
    QList<Route> routes{
        Route(QStringLiteral("/network-issue")).view(module, placeholder),
        Route(QStringLiteral("/app-update")).view(module, placeholder),
        Route(QStringLiteral("/splash"))
            .view<SplashController>(QStringLiteral("Quelvo"), QStringLiteral("SplashView"))
            .binding(SplashBinding{}),
        Route(QStringLiteral("/walkthrough")).view(module, placeholder),
        Route(QStringLiteral("/login")).view(module, placeholder),
        Route(QStringLiteral("/dashboard"))
            .view(module, placeholder)
            .guard(std::make_shared<EnsureAuthorizedMiddleware>())
            .children({Route(QStringLiteral("/home-page")).view(module, placeholder)}),
        Route(QStringLiteral("/v2-dashboard"))
            .view(module, placeholder)
            .guard(std::make_shared<EnsureAuthorizedMiddleware>())
            .children({Route(QStringLiteral("/v2-home")).view(module, placeholder)}),
    };
    host.router().setRoutes(routes);
}

} // namespace

// Unlike the other boot tests, these build the driver within the test and not in init, because the
// splash starts its work as soon as the program opens on it. Stored tokens, queued notices and
// changed answers have to be in place by then.
class TstBootSplash : public QObject {
    Q_OBJECT
    std::unique_ptr<BootStandIn> v2;
    // Empty until run() is called; gs(), route() and the other helpers must not be used before
    // that.
    std::unique_ptr<ScreenDriver> d;

    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }
    QString route() const { return d->router().currentRoute(); }
    bool reloadShown() const { return d->item(QStringLiteral("splashReloadButton")) != nullptr; }

    // Starts the program on the splash with what the test prepared.
    void run(const std::function<void()>& beforeSplash = {})
    {
        d = std::make_unique<ScreenDriver>(
            [&](AppHost& h) {
                guardedShell(h);
                // Runs after the shell is set up, so a test can use the shell's controller and
                // storage, and before the splash opens.
                if (beforeSplash)
                    beforeSplash();
            },
            QStringLiteral("/splash"));
        QVERIFY(d->isRunning());
    }

private slots:
    void init()
    {
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start());
    }

    void cleanup()
    {
        // d is null when a test ended before it reached run().
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v2.reset();
    }

    void professionalSessionReachesTheHome()
    {
        run([&] {
            v2->signIn();
            StorageHelper::write(QStringLiteral("selectedTheme"), 1, StorageHelper::styleStoreName);
        });
        QVERIFY(d->item(QStringLiteral("splashStatusText")));
        QTRY_VERIFY(d->host().theme().dark()); // the stored theme, applied by the splash
        // Four requests: the version, the staff member, the master lists and the business record.
        QVERIFY(d->waitFor([&] { return v2->sequence().size() == 4; }, 5000));
        // The load has returned; the home follows 3 seconds later.
        QTest::qWait(2000);
        // Two of the three seconds have passed, so a home that opened straight after the load
        // would be noticed here.
        QCOMPARE(route(), QStringLiteral("/splash"));
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/v2-home"); }));
        // The home is the only entry: the splash is replaced and cannot be returned to.
        QCOMPARE(d->router().history(), QStringList{"/v2-dashboard/v2-home"});

        const QStringList seq = v2->sequence();
        QCOMPARE(seq.mid(0, 2), QStringList({"general/getSoftwareVersion", "general/getOne BizStaff"}));
        // The last two requests may arrive in either order. The wait for exactly four entries
        // above leaves no room for a double one.
        QCOMPARE(QSet<QString>(seq.begin() + 2, seq.end()),
            (QSet<QString>{"customize/initialRecords", "general/getOne BizInfo"}));
        const auto version = v2->requests(QStringLiteral("general/getSoftwareVersion")).first();
        QCOMPARE(version.path, QStringLiteral("/zorvikHubPro/_api/general/getSoftwareVersion"));
        QCOMPARE(version.method, QByteArray("POST"));
        QCOMPARE(version.bodyText(), QStringLiteral("{}"));
        // The version is asked without the token although one is stored; the staff request after
        // it carries the header.
        QVERIFY(!version.header("authorization"));
        QVERIFY(v2->requests(QStringLiteral("general/getOne")).first().header("authorization"));

        QCOMPARE(gs().appVersionInfo()->version, QStringLiteral("1.0.0"));
        QCOMPARE(gs().softwareVersionData().softVersion, QStringLiteral("1.0.0"));
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
        QVERIFY(gs().isV2());
        QVERIFY(gs().apiBaseUrl().endsWith(QStringLiteral("zorvikHubPro/_api/")));
        QCOMPARE(gs().currentStaff()->id, BootStandIn::staffId);
        QVERIFY(gs().warningQueue().isEmpty());
    }

    void withoutTokenTheWalkthrough_data()
    {
        QTest::addColumn<QString>("specialMessage");
        QTest::newRow("no special message") << "";
        QTest::newRow("a special message") << "Clinic software maintenance on Sunday";
    }

    void withoutTokenTheWalkthrough()
    {
        QFETCH(QString, specialMessage);
        // Written for both rows, so that the row without a message does not depend on the
        // fixture's text.
        v2->version["data"]["specialMessage"] = specialMessage.toStdString();
        // The controller is found through its static find() because d is not assigned yet while
        // run() builds the driver. The old notice shows that the splash replaces the queue: with a
        // message one notice is left, not two, and without a message none.
        run([&] {
            GlobalStateController::find()->setWarningQueue(
                {SoftwareWarning{QStringLiteral("Old"), QStringLiteral("left from before"), QStringLiteral("OK"), {}}});
        });
        QTRY_COMPARE(route(), QStringLiteral("/walkthrough"));
        // Without a token the splash stops after the version; no staff member, list or record is
        // asked for.
        QCOMPARE(v2->sequence(), QStringList{"general/getSoftwareVersion"});
        if (specialMessage.isEmpty()) {
            QVERIFY(gs().warningQueue().isEmpty());
        } else {
            QCOMPARE(gs().warningQueue().size(), 1);
            const SoftwareWarning& notice = gs().warningQueue().first();
            QCOMPARE(notice.title, QStringLiteral("Information"));
            QCOMPARE(notice.message, specialMessage);
            QCOMPARE(notice.actionText, QStringLiteral("OK"));
        }
    }

    // Only an installed build older than the service's is sent to the app
    // update, and only when the service forces it.
    void appUpdate_data()
    {
        QTest::addColumn<QString>("installed");
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("expected");
        const QString update = QStringLiteral("/app-update");
        const QString walkthrough = QStringLiteral("/walkthrough");
        QTest::newRow("older, forced") << "1.0.0" << "1.0.1" << true << update;
        // The parts are compared as numbers: 9 is below 10, while as text "1.2.10" would sort
        // before "1.2.9" and the update would be missed.
        QTest::newRow("older by a two-digit part") << "1.2.9" << "1.2.10" << true << update;
        QTest::newRow("older, not forced") << "1.0.0" << "1.0.1" << false << walkthrough;
        QTest::newRow("same, forced") << "1.0.0" << "1.0.0" << true << walkthrough;
        // A missing part counts as zero, so "1.0" equals "1.0.0" and even a forced update is not
        // shown.
        QTest::newRow("same, written shorter") << "1.0" << "1.0.0" << true << walkthrough;
        // The two-digit row turned round: the installed 10 is above the service's 9, so the force
        // flag has no effect.
        QTest::newRow("newer build, forced") << "1.2.10" << "1.2.9" << true << walkthrough;
        // "1.0.1-beta" has a part that is no plain number, so older or newer cannot be told; that
        // the two texts differ is enough for a forced update.
        QTest::newRow("not numbers, differ, forced") << "1.0.0" << "1.0.1-beta" << true << update;
    }

    void appUpdate()
    {
        QFETCH(QString, installed);
        QFETCH(QString, service);
        QFETCH(bool, force);
        QFETCH(QString, expected);
        v2.reset();
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start(installed));
        v2->version["data"]["softVersion"] = service.toStdString();
        v2->version["data"]["forceUpdate"] = force;
        // Gives the splash a message it could queue; otherwise the empty queue checked after the
        // app update would prove nothing.
        v2->version["data"]["specialMessage"] = "Read me";
        // No token is stored, so a row that needs no update ends on the walkthrough.
        run();
        QTRY_COMPARE(route(), expected);
        if (expected == QLatin1String("/app-update")) {
            QCOMPARE(d->router().history(), QStringList{"/app-update"});
            QVERIFY(gs().warningQueue().isEmpty()); // nothing queued
        }
        QCOMPARE(gs().appVersionInfo()->version, installed);
    }

    // A failed version request leaves the splash with "Reload Application"
    // (or, for failures other than a refusal, on the network page that
    // brings the splash back).
    void versionFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused") << 406 << R"({"message": "NotAcceptableError: Service paused"})" << "/splash";
        // The status is 200, but the answer has no version data, and that counts as a failure like
        // the refusal.
        QTest::newRow("no version record") << 200 << R"({"message": "Software Version"})" << "/splash";
        QTest::newRow("server error") << 500 << R"({"message": "Internal error"})" << "/network-issue";
    }

    void versionFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        // Set before run(), because the version is the first thing the splash asks for.
        v2->failures.insert(QStringLiteral("general/getSoftwareVersion"),
            StandInService::Answer::json(json::parse(answer.toUtf8()), status));
        run([&] { v2->signIn(); });
        if (expected == QLatin1String("/splash")) {
            QVERIFY(d->waitForItem(QStringLiteral("splashReloadButton")));
            QCOMPARE(route(), QStringLiteral("/splash"));
            QVERIFY(!gs().appVersionInfo()); // the workspaces stay closed
            QVERIFY(d->click(QStringLiteral("splashReloadButton")));
            // The button leads to the walkthrough although a session is signed in. The sequence
            // checked at the end still holds one request, so it neither asks for the version again
            // nor starts the load.
            QTRY_COMPARE(route(), QStringLiteral("/walkthrough"));
        } else {
            QTRY_COMPARE(route(), expected);
        }
        QCOMPARE(v2->sequence(), QStringList{"general/getSoftwareVersion"});
    }

    void sessionOlderThanThirtyDaysEnds()
    {
        ReportLog reports;
        // The argument is the age of the session in days. 31 is the first age that ends it; the
        // next test shows that 30 still goes on.
        run([&] { v2->signIn(31); });
        QTRY_COMPARE(route(), QStringLiteral("/network-issue"));
        QTRY_VERIFY(d->host().toasts().texts().contains(QStringLiteral("Login Session Expired")));
        QTRY_COMPARE(reports.count("message", "Error fetching initial data"), 1);
        // The age is checked before the staff request, so the old token is not sent to the
        // service.
        QCOMPARE(v2->sequence(), QStringList{"general/getSoftwareVersion"});
        // The expired token is also erased from the storage, so a later start finds no session.
        QVERIFY(!StorageHelper::readText(QStringLiteral("token")));
    }

    void sessionOfThirtyDaysGoesOn()
    {
        run([&] { v2->signIn(30); });
        // Waits longer than the five seconds a QTRY check has by default, since the home opens
        // only three seconds after the load has returned.
        QTRY_VERIFY_WITH_TIMEOUT(route() == QStringLiteral("/v2-dashboard/v2-home"), 10000);
    }

    // The load refused without the network page: the splash offers
    // "Reload Application" instead of staying on its spinner.
    void refusedLoadOffersReload()
    {
        // Status 406 is the refusal; the load then stays on the splash, while an expired session
        // goes to the network page.
        v2->failures.insert(
            QStringLiteral("general/getOne"), StandInService::Answer::json(Json{{"message", "NotAcceptableError: Blocked"}}, 406));
        run([&] { v2->signIn(); });
        QVERIFY(d->waitForItem(QStringLiteral("splashReloadButton"), 5000));
        // Passes only when the wait runs out with the route unchanged. Four seconds outlast the
        // three-second delay before the home, so a navigation still pending from the load would be
        // caught.
        QVERIFY(!d->waitFor([&] { return route() != QStringLiteral("/splash"); }, 4000));
        // Made only now, it is still the round button at the page's corner.
        QQuickItem* button = d->item(QStringLiteral("splashReloadButton"));
        // The size is checked first because the corner below is worked out from it. mapToScene
        // turns the button's lower right corner into window coordinates: in a window 400 wide its
        // x has to be 384, which leaves a margin of 16.
        QCOMPARE(button->width(), 56.0);
        const QPointF corner = button->mapToScene(QPointF(button->width(), button->height()));
        QCOMPARE(corner.x(), d->window()->width() - 16.0);
        // Only the lower half of the window is asked for, not an exact height; the message prints
        // the y that was found.
        QVERIFY2(corner.y() > d->window()->height() / 2.0, qPrintable(QString::number(corner.y())));
    }

    void undecodableTokenOffersReload()
    {
        // Some token is stored, so the splash does not take the way to the walkthrough, but it
        // cannot be decoded. The load fails before a request is made with it, and the version
        // stays the only one sent.
        run([&] { StorageHelper::write(QStringLiteral("token"), "not-a-token"); });
        QVERIFY(d->waitForItem(QStringLiteral("splashReloadButton"), 5000));
        QCOMPARE(v2->sequence(), QStringList{"general/getSoftwareVersion"});
    }

    void standardEditionLoadsTheV1State()
    {
        // A new session, with the second argument choosing the standard edition.
        run([&] { v2->signIn(0, false); });
        // Waits for the second request only; what the standard load asks for after it is not
        // checked here.
        QVERIFY(d->waitFor([&] { return v2->service.requests().size() >= 2; }, 5000));
        QVERIFY(!gs().isV2());
        const auto second = v2->service.requests().at(1);
        // The standard edition has its own base path and its own call, common/getOne, where the
        // professional one sends general/getOne below zorvikHubPro.
        QCOMPARE(second.path, QStringLiteral("/zorvikHub/_api/common/getOne"));
        QVERIFY(second.bodyText().contains(QStringLiteral("AdminStaff")));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstBootSplash)
#include "tst_boot_splash.moc"
