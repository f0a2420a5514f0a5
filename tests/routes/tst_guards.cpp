// The guards of the route table and the nesting of workspace screens: every
// branch of the workspace guard, the sign-in routes open for everyone, full
// names of nested routes, and screens shared below several lists.
#include "AppFixture.h"
#include "modules/v2Dashboard/V2DashboardController.h"
#include "framework/RouterOutlet.h"
#include "modules/common/PlaceholderScreenController.h"
#include "routes/appPages.h"
#include "routes/appRoutes.h"
#include "routes/routeGuards.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"

#include <QPointer>
#include <QSignalSpy>

namespace {

// Drives the running application through its route table and checks where each request ends.
// Placeholder screens stand below the frames so that nested routes can be opened, and the
// routeName property of a controller tells which route it was built for. Tests that open a route
// set the gate (version, sync date, token) first, because the guards decide by it when the route
// is opened. Others look at the table itself or at the text of the sign-in address.
Route screen(const QString& name)
{
    return Route(name)
        .view<PlaceholderScreenController>(QStringLiteral("Quelvo"), QStringLiteral("PlaceholderScreen"))
        .binding(PlaceholderScreenBinding{});
}

// The real table, with a few workspace screens below the frames: two v2
// lists share one child list, as the patient actions do.
QList<Route> tableWithScreens()
{
    // Child names are relative to the parent: /booking-manager below /all-bookings is opened as
    // /v2-dashboard/all-bookings/booking-manager, and below /all-patients under that list's name.
    const QList<Route> shared{screen("/booking-manager"), screen("/patient-media")};
    // A copy, since routes() hands out a reference to the one table that all callers share.
    QList<Route> table = AppPages::routes();
    for (Route& r : table) {
        if (r.name() == "/v2-dashboard")
            r.children({screen("/v2-home"), screen("/all-patients").children(shared),
                screen("/all-bookings").children(shared)});
        if (r.name() == "/dashboard")
            r.children({screen("/home-page"), screen("/register-enquiry")});
    }
    return table;
}

} // namespace

// QtTest calls init and cleanup around each test function and each data row, so every row gets a
// freshly started application. The temporary folder belongs to the object and stays the same
// throughout, which is why stored values such as the token are set anew by the tests that depend
// on them.
class TstGuards : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ScreenDriver> d;

    // The controller of the screen shown in an outlet.
    QObject* shownController(const QString& outlet)
    {
        // Gives null when the outlet is not found, is of another type or shows nothing.
        auto* o = qobject_cast<RouterOutlet*>(d->item(outlet));
        return o && o->currentItem() ? o->currentItem()->property("controller").value<QObject*>() : nullptr;
    }

private slots:
    void init()
    {
        // The containers must be open first, because the application and setGate both work with
        // the stored token.
        QVERIFY(fixture::openStorage(dir));
        // The table is swapped in the before hook, after the start-up steps and ahead of the
        // window, so that the window starts with the test's table.
        d = fixture::start(false, [](AppHost& h) { h.router().setRoutes(tableWithScreens()); });
        QVERIFY(d->isRunning());
    }

    void cleanup()
    {
        // The warnings are read while the driver still exists; d is null when init stopped at the
        // storage.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        // The application goes before its storage closes, so nothing still running reads a closed
        // container.
        d.reset();
        StorageHelper::close();
    }

    void loginThenEncodesTheRouteAsQueryComponent()
    {
        QCOMPARE(Routes::LOGIN_THEN("/v2-dashboard/all-patients"),
            QStringLiteral("/login?then=%2Fv2-dashboard%2Fall-patients"));
        // As a query component a space becomes + and a real + becomes %2B, so a b+c turns into
        // a+b%2Bc. The & has to be %26, or q would become a parameter of /login and be lost from
        // then.
        QCOMPARE(Routes::LOGIN_THEN("/dashboard/cabin?tab=2&q=a b+c"),
            QStringLiteral("/login?then=%2Fdashboard%2Fcabin%3Ftab%3D2%26q%3Da+b%2Bc"));
        // The router reads back exactly what was requested.
        QCOMPARE(Router::parseQuery(Routes::LOGIN_THEN("/dashboard/cabin?tab=2&q=a b+c")).value("then"),
            QVariant("/dashboard/cabin?tab=2&q=a b+c"));
        QVERIFY(isV2DashboardRoute("/v2-dashboard"));
        QVERIFY(!isV2DashboardRoute("/v2-dashboard/v2-home"));
        QVERIFY(!isV2DashboardRoute("/dashboard"));
    }

    void workspaceGuard_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("versionKnown");
        QTest::addColumn<QString>("syncDate");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<QString>("expectedRoute");
        QTest::addColumn<QString>("expectedThen");
        QTest::addColumn<bool>("syncToast");

        const QString today = DateTimeHandler::todayDate();
        const QString yesterday = fixture::yesterday();
        const QString net = "/network-issue";
        // Before the splash has the version: everyone waits at the network page, silently.
        QTest::newRow("no version, v2 screen") << "/v2-dashboard/v2-home" << false << today << true << net << "" << false;
        QTest::newRow("no version, v2 frame") << "/v2-dashboard" << false << today << true << net << "" << false;
        // Fails all three conditions and still ends at the network page: the version is looked at
        // before the sign-in.
        QTest::newRow("no version, v1, signed out") << "/dashboard/home-page" << false << "" << false << net << "" << false;
        // Loaded today: signed-in users pass, the frame itself like its screens.
        QTest::newRow("today, v2 frame") << "/v2-dashboard" << true << today << true << "/v2-dashboard/v2-home" << "" << false;
        QTest::newRow("today, v2 list") << "/v2-dashboard/all-patients" << true << today << true
                                        << "/v2-dashboard/all-patients" << "" << false;
        QTest::newRow("today, v2 nested") << "/v2-dashboard/all-bookings/booking-manager" << true << today << true
                                          << "/v2-dashboard/all-bookings/booking-manager" << "" << false;
        QTest::newRow("today, v1 frame") << "/dashboard" << true << today << true << "/dashboard/home-page" << "" << false;
        // Loaded today but nobody signed in: to sign-in with the requested route.
        QTest::newRow("today, signed out, v2 list") << "/v2-dashboard/all-patients" << true << today << false << "/login"
                                                    << "/v2-dashboard/all-patients" << false;
        QTest::newRow("today, signed out, query kept") << "/v2-dashboard/all-patients?tab=2" << true << today << false
                                                       << "/login" << "/v2-dashboard/all-patients?tab=2" << false;
        QTest::newRow("today, signed out, v1 frame") << "/dashboard" << true << today << false << "/login" << "/dashboard"
                                                     << false;
        // Not loaded today (after midnight, or cleared): reload through the network page.
        QTest::newRow("yesterday, signed in") << "/dashboard/home-page" << true << yesterday << true << net << "" << true;
        QTest::newRow("cleared, signed in") << "/v2-dashboard/all-patients" << true << "" << true << net << "" << true;
        // A stale date wins over the missing sign-in: the visitor gets the network page, not
        // /login, and no toast, which is expected for signed-in users only.
        QTest::newRow("yesterday, signed out") << "/v2-dashboard" << true << yesterday << false << net << "" << false;
    }

    void workspaceGuard()
    {
        QFETCH(QString, location);
        QFETCH(bool, versionKnown);
        QFETCH(QString, syncDate);
        QFETCH(bool, signedIn);
        QFETCH(QString, expectedRoute);
        QFETCH(QString, expectedThen);
        QFETCH(bool, syncToast);

        fixture::setGate(versionKnown, syncDate, signedIn);
        d->host().toasts().closeAll();
        // The spy starts after the old toasts are closed, so it counts only what opening this
        // location shows.
        QSignalSpy toasts(&d->host().toasts(), &ToastCenter::shown);
        d->open(location);

        QCOMPARE(d->router().currentRoute(), expectedRoute);
        QCOMPARE(d->router().parameters().value("then").toString(), expectedThen);
        if (syncToast) {
            QCOMPARE(toasts.count(), 1);
            QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("Syncing Clinic Data"));
            QCOMPARE(toasts.at(0).at(2).toString(), QStringLiteral("info"));
        } else {
            QCOMPARE(toasts.count(), 0);
        }
        // A redirected visitor gets no workspace controller.
        const bool passed = expectedRoute.startsWith(location.section('?', 0, 0));
        // To find passed, the location is cut at its query and compared with the start of the
        // final route: /v2-dashboard matches /v2-dashboard/v2-home, while
        // /v2-dashboard/all-patients?tab=2 becomes /v2-dashboard/all-patients and does not match
        // /login.
        QCOMPARE(d->host().locator().isRegistered<V2DashboardController>()
                || d->host().locator().isRegistered<v1::DashboardController>(),
            passed);
        // Asks the guard directly as well, without the router: the answer must be the full sign-in
        // address with the location encoded in it.
        if (!expectedThen.isEmpty())
            QCOMPARE(EnsureAuthorizedMiddleware().redirectDelegate(location), Routes::LOGIN_THEN(location));
    }

    void signInRoutesOpenForEveryone_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("versionKnown");
        QTest::newRow("signed in, loaded today") << true << true;
        // With neither version nor token a workspace would send the visitor to the network page;
        // the sign-in routes still have to open.
        QTest::newRow("signed out, before the version") << false << false;
    }

    void signInRoutesOpenForEveryone()
    {
        QFETCH(bool, signedIn);
        QFETCH(bool, versionKnown);
        // A code requested: the later screens of the flows stay only then.
        GlobalStateController::find()->setStaffId(QStringLiteral("65e0aa11bb22cc33dd44ef10"));
        const QStringList names{"/walkthrough", "/login", "/login/sign-up-init", "/login/sign-up-init/sign-up-otp",
            "/login/sign-up-init/sign-up-otp/sign-up-form", "/login/forget-init", "/login/forget-init/forget-otp",
            "/login/forget-init/forget-otp/forget-form"};
        for (const QString& name : names) {
            // Again for each: the sign-in screen removes the stored token.
            fixture::setGate(versionKnown, DateTimeHandler::todayDate(), signedIn);
            d->open(name);
            QCOMPARE(d->router().currentRoute(), name);
            // The route's own screen shows, whether built or still a placeholder.
            QObject* shown = shownController("rootOutlet");
            QVERIFY2(shown, qPrintable(name));
            QCOMPARE(shown->property("routeName").toString(), name);
            // Getting the requested name back means the guard leaves the route as it is.
            QCOMPARE(NotAuthorizedMiddleware().redirectDelegate(name), std::optional<QString>(name));
        }
    }

    void screensBelowTwoListsGetTheirOwnController()
    {
        fixture::setGate(true, DateTimeHandler::todayDate(), true);
        // The frame shows its outlet once the clinic data are loaded.
        GlobalStateController::find()->setIsLoading(false);
        d->open("/v2-dashboard/all-bookings");
        // QPointer turns null when its object is destroyed, so these handles can show below what
        // was closed and what lived on.
        QPointer<QObject> frame = d->host().locator().find<V2DashboardController>();
        QVERIFY(frame);
        QPointer<QObject> list = shownController("v2DashboardOutlet");
        QVERIFY(list);

        d->go("/v2-dashboard/all-bookings/booking-manager");
        // The list stays open below its child, so going back can return to the same list
        // controller.
        QCOMPARE(d->router().openRoutes(), (QStringList{"/v2-dashboard", "/v2-dashboard/all-bookings",
                                               "/v2-dashboard/all-bookings/booking-manager"}));
        QPointer<QObject> first = shownController("v2DashboardOutlet");
        QVERIFY(first && first != list);
        QCOMPARE(first->property("routeName").toString(), QStringLiteral("/v2-dashboard/all-bookings/booking-manager"));
        QCOMPARE(d->item("placeholderRouteName")->property("text").toString(),
            QStringLiteral("/v2-dashboard/all-bookings/booking-manager"));
        QCOMPARE(d->host().locator().find<V2DashboardController>(), frame.data());

        // Closing the screen closes its controller and drops its registration.
        QSignalSpy gone(first.data(), &QObject::destroyed);
        d->router().back();
        d->settle();
        // The controller may be gone by the time settle() returns or a little later. wait() would
        // miss a signal already sent, so the count is tested first.
        QVERIFY(gone.count() == 1 || gone.wait(2000));
        QVERIFY(first.isNull());
        QVERIFY(!d->router().openRoutes().contains("/v2-dashboard/all-bookings/booking-manager"));
        QCOMPARE(shownController("v2DashboardOutlet"), list.data());

        // The same screen below another list: a new controller, its own name.
        d->go("/v2-dashboard/all-patients/booking-manager");
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/v2-dashboard/all-patients/booking-manager"));
        QPointer<QObject> second = shownController("v2DashboardOutlet");
        QVERIFY(second);
        // Both lists hold the same shared child, yet each opening takes its name from the full
        // path.
        QCOMPARE(second->property("routeName").toString(), QStringLiteral("/v2-dashboard/all-patients/booking-manager"));
        QCOMPARE(d->host().locator().find<V2DashboardController>(), frame.data());

        // Leaving the workspace closes the frame with everything below it.
        d->open("/splash");
        // Destruction may come after open() returns, so the test waits if the frame is still
        // there; the screens below it must be gone by then.
        QVERIFY(frame.isNull() || d->waitFor([&] { return frame.isNull(); }));
        QVERIFY(second.isNull());
        QVERIFY(list.isNull());
        QVERIFY(!d->host().locator().isRegistered<V2DashboardController>());
    }

    void framesShowTheirScreensInTheirOutlet()
    {
        fixture::setGate(true, DateTimeHandler::todayDate(), true);
        d->open("/dashboard/register-enquiry");
        QVERIFY(d->item("dashboardView"));
        QVERIFY(d->host().locator().find<v1::DashboardController>());
        // The v1 state is not loaded here: the frame shows its progress indicator.
        QVERIFY(d->waitForItem("dashboardLoading"));
        // The outlet holds its screen even while the frame shows progress, so loading does not put
        // off building the route.
        auto* outlet = qobject_cast<RouterOutlet*>(d->object("dashboardOutlet"));
        QVERIFY(outlet && outlet->currentItem());
        QCOMPARE(outlet->currentItem()->objectName(), QStringLiteral("placeholderScreen"));
        QVERIFY(!d->item("v2DashboardView"));
    }

    void tableNamesAndOrder()
    {
        const QList<Route>& table = AppPages::routes();
        QStringList top;
        for (const Route& r : table)
            top << r.name();
        QCOMPARE(top, (QStringList{"/not-found", "/network-issue", "/app-update", "/splash", "/walkthrough", "/login",
                          "/dashboard", "/v2-dashboard"}));
        // Built once.
        QCOMPARE(&AppPages::routes(), &table);
        for (const Route& r : table) {
            const bool workspace = r.name() == "/dashboard" || r.name() == "/v2-dashboard";
            const bool signIn = r.name() == "/walkthrough" || r.name() == "/login";
            QCOMPARE(r.guards().size(), (workspace || signIn) ? 1 : 0);
            if (workspace)
                QVERIFY(std::dynamic_pointer_cast<EnsureAuthorizedMiddleware>(r.guards().first()));
            if (signIn)
                QVERIFY(std::dynamic_pointer_cast<NotAuthorizedMiddleware>(r.guards().first()));
            // The sign-in routes have no outlet of their own, so their nested screens appear in
            // rootOutlet, where signInRoutesOpenForEveryone looks for them.
            QCOMPARE(r.hasOutlet(), workspace);
        }
        // Index 5 rests on the order proved above, where /login is the sixth name.
        const Route& login = table.at(5);
        QStringList children;
        for (const Route& c : login.childRoutes()) {
            children << c.name();
            QCOMPARE(c.guards().size(), 1);
        }
        QCOMPARE(children, (QStringList{"/sign-up-init", "/forget-init"}));
        // Asks the running router, which knows routes by their full names; the table itself lists
        // children by relative ones.
        for (const char* full : {"/login/sign-up-init/sign-up-otp/sign-up-form", "/login/forget-init/forget-otp/forget-form"})
            QVERIFY2(d->router().hasRoute(full), qPrintable(full));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstGuards)
#include "tst_guards.moc"
