// A standard-edition session from the splash: the v1 state loads its data
// and the v1 home opens behind the workspace guard; a load that fails part
// way leaves the splash with its way on instead of a frame that never stops
// loading.
#include "ScreenDriver.h"
#include "V1StandIn.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/dateTimeHandler.h"
#include "modules/splash/SplashBinding.h"
#include "routes/routeGuards.h"
#include "v1/dynamicFiles/globalController.h"

#include <QtTest>

namespace {

// The start-up screens around the real splash; the workspaces are
// placeholders behind the real guard.
void splashShell(AppHost& host)
{
    setUpV1Shell(host);
    const QString module = QStringLiteral("Quelvo.Platform");
    const QString placeholder = QStringLiteral("PlaceholderView");
    auto guard = std::make_shared<EnsureAuthorizedMiddleware>();
    host.router().setRoutes({
        Route(QStringLiteral("/network-issue")).view(module, placeholder),
        Route(QStringLiteral("/app-update")).view(module, placeholder),
        Route(QStringLiteral("/splash"))
            .view<SplashController>(QStringLiteral("Quelvo"), QStringLiteral("SplashView"))
            .binding(SplashBinding{}),
        Route(QStringLiteral("/walkthrough")).view(module, placeholder),
        Route(QStringLiteral("/login")).view(module, placeholder),
        Route(QStringLiteral("/dashboard"))
            .view(module, placeholder)
            .guard(guard)
            .children({Route(QStringLiteral("/home-page")).view(module, placeholder)}),
        Route(QStringLiteral("/v2-dashboard"))
            .view(module, placeholder)
            .guard(guard)
            .children({Route(QStringLiteral("/v2-home")).view(module, placeholder)}),
    });
}

} // namespace

class TstV1Splash : public QObject {
    Q_OBJECT
    std::unique_ptr<V1StandIn> v1;
    std::unique_ptr<ScreenDriver> d;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }
    QString route() const { return d->router().currentRoute(); }

    void run()
    {
        d = std::make_unique<ScreenDriver>(
            [&](AppHost& h) {
                splashShell(h);
                v1->signIn();
            },
            QStringLiteral("/splash"));
        QVERIFY(d->isRunning());
    }

private slots:
    void init()
    {
        v1 = std::make_unique<V1StandIn>();
        QVERIFY(v1->start());
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v1.reset();
    }

    void standardEditionTokenReachesTheV1Home()
    {
        run();
        QVERIFY(d->waitFor([&] { return route() == QLatin1String("/dashboard/home-page"); }, 10000));
        QCOMPARE(d->router().history(), QStringList{"/dashboard/home-page"});

        // The requests of the pass, in order: version, staff member, then the
        // shared lists and the business record (asked for together).
        const auto all = v1->service.requests();
        QCOMPARE(all.size(), 4);
        QCOMPARE(all.at(0).path, QStringLiteral("/zorvikHubPro/_api/general/getSoftwareVersion"));
        QCOMPARE(all.at(1).path, QStringLiteral("/zorvikHub/_api/common/getOne"));
        QVERIFY(all.at(1).bodyText().contains("AdminStaff"));
        QCOMPARE(v1->requests("common/getMultipleAll").size(), 1);
        QCOMPARE(v1->getOneBodies("BusinessInfo").size(), 1);

        QVERIFY(!gs().isV2());
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
        QVERIFY(!gc().isLoading());
        QCOMPARE(gc().currentStaff()->id, V1StandIn::staffId);
        QCOMPARE(gc().topMenu().size(), 5);
    }

    // One shared list does not read: the frame would never stop loading, so
    // the splash keeps the user and offers "Reload Application".
    void partLoadedStateStaysOnTheSplashWithItsWayOn()
    {
        v1->listDocs(0)[0].erase("methodName");
        run();
        QVERIFY(d->waitForItem(QStringLiteral("splashReloadButton"), 8000));
        QVERIFY(!d->waitFor([&] { return route() != QLatin1String("/splash"); }, 4000));
        QVERIFY(gc().isLoading());
        QVERIFY(d->host().toasts().texts().contains(QStringLiteral("Failed to fetch data")));
        QVERIFY(d->click(QStringLiteral("splashReloadButton")));
        QVERIFY(d->waitFor([&] { return route() == QLatin1String("/walkthrough"); }));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Splash)
#include "tst_v1_splash.moc"
