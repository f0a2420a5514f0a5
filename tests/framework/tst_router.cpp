// The router on the real shell, offscreen: route names, arguments and
// parameters, nested outlets, history operations, guards, fallback, and the
// lifecycle of the controllers that route bindings register.
#include "ScreenDriver.h"
#include "framework/RouterOutlet.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

namespace {
// Lines have the form "init:/a/list", with the full route name, so a test can match one route
// exactly or a whole subtree by prefix.
QStringList events;
// Counts the swapped frames of the current window; controllers copy it in their hooks, so that a
// test can tell whether a frame was drawn between two of them.
int frames = 0;
// Borrowed from TstRouter::d for the controllers and the guard, which have no access to the test
// object. It is null while the ScreenDriver is being constructed.
ScreenDriver* driver = nullptr;
const QUrl pageView(QStringLiteral("qrc:/test/PageView.qml"));
const QUrl frameView(QStringLiteral("qrc:/test/FrameView.qml"));
} // namespace

class LogCtl : public Controller {
    Q_OBJECT
public:
    int initFrame = -1;
    int readyFrame = -1;
    // Recorded inside the hook, because the view may come or go before the test gets to look.
    bool viewShownAtReady = false;

protected:
    void onInit() override
    {
        initFrame = frames;
        events << "init:" + routeName();
    }
    void onReady() override
    {
        readyFrame = frames;
        // The test views carry their route in their object name, "page:/a/home" or "frame:/a", so
        // either prefix counts as this controller's own view.
        viewShownAtReady = driver && (driver->item("page:" + routeName()) || driver->item("frame:" + routeName()));
        events << "ready:" + routeName();
    }
    void onClose() override { events << "close:" + routeName(); }
};

// One type per route, so that each is found by its own type.
class SplashCtl : public LogCtl { Q_OBJECT };
class LoginCtl : public LogCtl { Q_OBJECT };
class FrameCtl : public LogCtl { Q_OBJECT };
class HomeCtl : public LogCtl { Q_OBJECT };
class ListCtl : public LogCtl { Q_OBJECT };
class OtherCtl : public LogCtl { Q_OBJECT };
class XCtl : public LogCtl { Q_OBJECT };
class BounceCtl : public LogCtl {
    Q_OBJECT
protected:
    // The base hook runs first, so that "init:/bounce" is logged before the controller asks to
    // leave.
    void onInit() override
    {
        LogCtl::onInit();
        driver->router().offNamed(QStringLiteral("/splash"));
    }
};

// Lets everyone through while open; otherwise sends to the sign-in route with
// the requested location, and shows a toast.
class Gate : public RouteGuard {
public:
    bool open = true;
    bool loop = false;
    // The locations exactly as the guard was given them, query included, one entry per question
    // asked.
    QStringList seen;
    std::optional<QString> redirectDelegate(const QString& location) override
    {
        seen << location;
        // Both targets lie under /a, so every redirect brings the guard's next question: /a/list
        // goes to /a/other, which goes to /a/list again, without end.
        if (loop)
            return location == "/a/list" ? QStringLiteral("/a/other") : QStringLiteral("/a/list");
        if (open)
            return std::nullopt;
        driver->host().toasts().show(QStringLiteral("Syncing"), QStringLiteral("info"));
        // The location is encoded because it can hold a query of its own, whose "&" would
        // otherwise split the outer one. "/a/list" gives "/login?then=%2Fa%2Flist", and parsing
        // the parameters turns it back.
        return "/login?then=" + QString::fromUtf8(QUrl::toPercentEncoding(location));
    }
};

// A binding that registers T in the route's scope without making it; as a template, its address
// can be given to view types of every route.
template <class T> void lazy(Scope& s)
{
    s.lazyPut<T>();
}

// The guard is shared with the test object, so a test can open or close it after the table has
// been handed to the router.
QList<Route> table(const std::shared_ptr<Gate>& gate)
{
    // One route value placed under both /list and /other. It yields /a/list/x and /a/other/x with
    // the same controller type, which the tests use to check that each parent gets its own XCtl.
    const Route x = Route("/x").view<XCtl>(pageView).binding(&lazy<XCtl>);
    // Children are named relative to their parent, so "/home" under "/a" is opened as "/a/home".
    // The outlet name on /a picks the child shown when /a is opened alone.
    return {
        Route("/splash").view<SplashCtl>(pageView).binding(&lazy<SplashCtl>),
        Route("/login").view<LoginCtl>(pageView).binding(&lazy<LoginCtl>).children({
            Route("/sign-up").view<XCtl>(pageView).binding(&lazy<XCtl>),
        }),
        Route("/bounce").view<BounceCtl>(pageView).binding(&lazy<BounceCtl>),
        Route("/a")
            .view<FrameCtl>(frameView)
            .binding([](Scope& s) { s.put(new FrameCtl); })
            .guard(gate)
            .outlet("/home")
            .children({
                Route("/home").view<HomeCtl>(pageView).binding(&lazy<HomeCtl>),
                Route("/list").view<ListCtl>(pageView).binding(&lazy<ListCtl>).children({x}),
                Route("/other").view<OtherCtl>(pageView).binding(&lazy<OtherCtl>).children({x}),
            }),
    };
}

class TstRouter : public QObject {
    Q_OBJECT

    std::shared_ptr<Gate> gate;
    std::unique_ptr<ScreenDriver> d;

    // Searches the whole locator, not one route's scope, so with several live controllers of a
    // type the newest registration answers; null when there is none.
    template <class T> T* find() { return d->host().locator().find<T>(); }
    QStringList history() { return d->router().history(); }
    // Gives an empty string when the outlet is missing, is of another type or holds nothing, so a
    // comparison fails with a readable message instead of a crash.
    QString shownIn(const QString& outletName)
    {
        auto* outlet = qobject_cast<RouterOutlet*>(d->item(outletName));
        return outlet && outlet->currentItem() ? outlet->currentItem()->objectName() : QString();
    }

private slots:
    // The order matters: the routes are set while the host is being set up, then the global driver
    // and the frame counter are put in place, and only then is /splash opened, since its
    // controller uses both.
    void init()
    {
        events.clear();
        frames = 0;
        gate = std::make_shared<Gate>();
        d = std::make_unique<ScreenDriver>([this](AppHost& h) {
            h.router().setRoutes(table(gate));
            h.router().setFallback("/splash");
        });
        driver = d.get();
        QVERIFY(d->isRunning());
        // A direct connection counts the swap as it happens; a queued one would lag behind the
        // hooks that read the counter.
        connect(d->window(), &QQuickWindow::frameSwapped, this, [] { ++frames; }, Qt::DirectConnection);
        d->open("/splash");
    }

    void cleanup()
    {
        // Runs before the reset because the warnings are kept in the driver. A test that provokes
        // one on purpose must call clearWarnings() before it ends.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        driver = nullptr;
    }

    void queryParameters()
    {
        QString path;
        QVariantMap p = Router::parseQuery("/login?then=%2Fdashboard", &path);
        QCOMPARE(path, QStringLiteral("/login"));
        QCOMPARE(p, (QVariantMap{{"then", "/dashboard"}}));
        // Covers the odd forms at once: the slash before "?" is dropped, "b" without "=" gets an
        // empty value, "%20+d" becomes two spaces and a d, the empty piece in "&&" is skipped, and
        // of the two values for "a" the last, 2, wins.
        p = Router::parseQuery("/x/?a=1&b&c=%20+d&&a=2", &path);
        QCOMPARE(path, QStringLiteral("/x"));
        QCOMPARE(p, (QVariantMap{{"a", "2"}, {"b", ""}, {"c", "  d"}}));
        QVERIFY(Router::parseQuery("/x", &path).isEmpty());
    }

    void fullNamesArgumentsAndParametersReachTheController()
    {
        QSignalSpy changed(&d->router(), &Router::routeChanged);
        d->open("/a/list?tab=2&q=a%2Fb+c", {{"k", 1}});
        // One navigation gives one signal, even though it opens two routes, the frame and the
        // list.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/a/list"));
        QCOMPARE(d->router().openRoutes(), (QStringList{"/a", "/a/list"}));
        const QVariantMap params{{"tab", "2"}, {"q", "a/b c"}};
        QCOMPARE(d->router().parameters(), params);
        ListCtl* list = find<ListCtl>();
        QVERIFY(list);
        QCOMPARE(list->routeName(), QStringLiteral("/a/list"));
        QCOMPARE(list->arguments(), (QVariantMap{{"k", 1}}));
        QCOMPARE(list->parameters(), params);
        // The frame has neither: they belong to the route opened.
        QVERIFY(find<FrameCtl>()->arguments().isEmpty());
        // The views nest: the root outlet holds the frame, and the frame's own outlet holds the
        // page.
        QCOMPARE(shownIn("rootOutlet"), QStringLiteral("frame:/a"));
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/list"));
        QVERIFY(!d->item("page:/splash"));
    }

    void framesStayWhileTheirChildrenChange()
    {
        d->open("/a");
        // /a is never the current route by itself: its outlet name sends the opening on to
        // /a/home.
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/a/home"));
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/home"));
        QPointer<FrameCtl> frame = find<FrameCtl>();
        QPointer<HomeCtl> home = find<HomeCtl>();

        d->go("/a/list");
        QPointer<ListCtl> list = find<ListCtl>();
        QCOMPARE(find<FrameCtl>(), frame.data());
        QCOMPARE(history(), (QStringList{"/a/home", "/a/list"}));
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/list"));
        QVERIFY(home && !home->isClosed());  // below in the history
        // Only the view of a covered page is dropped; its controller lives on with the history
        // entry.
        QVERIFY(!d->item("page:/a/home"));

        d->router().offNamed("/a/other");
        d->settle();
        // offNamed() swaps the top entry only, so /a/home below keeps its place and its
        // controller.
        QCOMPARE(history(), (QStringList{"/a/home", "/a/other"}));
        QVERIFY(list.isNull());
        QVERIFY(!d->host().locator().isRegistered<ListCtl>());
        QCOMPARE(find<FrameCtl>(), frame.data());

        d->router().back();
        d->settle();
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/home"));
        QCOMPARE(find<HomeCtl>(), home.data());
        QVERIFY(!d->host().locator().isRegistered<OtherCtl>());
        // count() compares whole strings, so "init:/a/home" and the like are not counted as the
        // frame.
        QCOMPARE(events.count("init:/a"), 1);  // the frame was made once
        // filter() matches substrings; the trailing slash leaves out the frame's own "close:/a",
        // and home is still open here.
        QCOMPARE(events.filter("close:/a/").size(), 2);    // list, other
    }

    void eachVisitAndEachParentGetsANewController()
    {
        d->open("/a/list");
        QPointer<ListCtl> list = find<ListCtl>();
        d->go("/a/list/x");
        QPointer<XCtl> x1 = find<XCtl>();
        QCOMPARE(x1->routeName(), QStringLiteral("/a/list/x"));
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/list/x"));
        // The list below its child stays registered with the same controller.
        QCOMPARE(find<ListCtl>(), list.data());
        QVERIFY(!list->isClosed());

        // Replaces the /a/list/x entry, although the new route has another parent. The /a/list
        // entry beneath is untouched, which is why its controller is still found at the end.
        d->router().offNamed("/a/other/x");
        d->settle();
        QPointer<XCtl> x2 = find<XCtl>();
        QVERIFY(x2 && x2 != x1);
        QCOMPARE(x2->routeName(), QStringLiteral("/a/other/x"));
        QVERIFY(x1.isNull());

        // Replacing a route by itself is a new visit: the old controller goes and another is made,
        // rather than the call being ignored.
        d->router().offNamed("/a/other/x");
        d->settle();
        QPointer<XCtl> x3 = find<XCtl>();
        QVERIFY(x3 && x3 != x2);
        QVERIFY(x2.isNull());
        QCOMPARE(find<ListCtl>(), list.data());
    }

    void pushReplaceBackAndClear()
    {
        d->open("/login");
        QPointer<LoginCtl> login = find<LoginCtl>();
        d->go("/login/sign-up");
        QCOMPARE(history(), (QStringList{"/login", "/login/sign-up"}));
        QCOMPARE(shownIn("rootOutlet"), QStringLiteral("page:/login/sign-up"));
        QCOMPARE(find<LoginCtl>(), login.data());

        // Replacing by the route below goes back to its entry and opens it anew.
        d->router().offNamed("/login");
        d->settle();
        QCOMPARE(history(), QStringList{"/login"});
        QPointer<LoginCtl> second = find<LoginCtl>();
        QVERIFY(second && second != login);
        QVERIFY(login.isNull());
        QCOMPARE(shownIn("rootOutlet"), QStringLiteral("page:/login"));
        // Follows the new controller from here on, so the check after the next open() is about the
        // one that is live now.
        login = second;

        d->router().back();  // the last entry stays
        d->settle();
        QCOMPARE(history(), QStringList{"/login"});

        // open() starts the history over, while go() pushes: /login is gone from the list compared
        // below.
        d->open("/a/home");
        QVERIFY(login.isNull());
        QPointer<FrameCtl> frame = find<FrameCtl>();
        d->go("/a/list");
        d->go("/a/list/x");
        // Drops entries from the top until the named route is the current one: of /a/home, /a/list
        // and /a/list/x the last goes.
        d->router().backUntil("/a/list");
        d->settle();
        QCOMPARE(history(), (QStringList{"/a/home", "/a/list"}));
        QVERIFY(!d->host().locator().isRegistered<XCtl>());

        d->go("/a/list/x");
        // The second name is the frame, which has no entry of its own. All three entries give way
        // to a single /a/home, yet the frame's controller survives because the new route lies in
        // the same frame.
        d->router().offNamedUntil("/a/home", "/a");
        d->settle();
        QCOMPARE(history(), QStringList{"/a/home"});
        QCOMPARE(find<FrameCtl>(), frame.data());
        QVERIFY(!d->host().locator().isRegistered<ListCtl>());
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/home"));

        // A top-level page over the frame hides it; going back until the frame shows it again.
        d->go("/login");
        QVERIFY(!d->item("frame:/a"));
        // The frame lost its view but not its controller, since its entry is still in the history
        // beneath /login.
        QVERIFY(frame);
        // A frame's name matches an entry opened inside it, so going back stops at /a/home.
        d->router().backUntil("/a");
        d->settle();
        QCOMPARE(history(), QStringList{"/a/home"});
        QVERIFY(d->item("frame:/a"));

        d->open("/splash");
        QVERIFY(frame.isNull());
        QVERIFY(!d->host().locator().isRegistered<FrameCtl>());
        QVERIFY(!d->host().locator().isRegistered<HomeCtl>());
        QCOMPARE(d->router().openRoutes(), QStringList{"/splash"});
    }

    // Leaving a list for a child or a sibling and coming back, by replace or
    // by push, returns to the list's entry with the new arguments: the
    // history stays as it was after the first round, and every page left
    // behind is closed with its controller and view.
    void comingBackReturnsToTheEntry()
    {
        d->open("/a/home");
        d->go("/a/list");
        // What the history must look like after every round; any growth would mean that coming
        // back had stacked a second list entry.
        const QStringList once{"/a/home", "/a/list"};
        const QStringList open = d->router().openRoutes();
        QPointer<FrameCtl> frame = find<FrameCtl>();
        QPointer<HomeCtl> home = find<HomeCtl>();
        // Even rounds leave for the child and odd ones for the sibling; rounds 2 and 5 come back
        // by push, the others by replace. Six rounds therefore cover all four combinations.
        for (int round = 0; round < 6; ++round) {
            QPointer<ListCtl> list = find<ListCtl>();
            // The view is tracked apart from its controller, because each could outlive the other.
            QPointer<QQuickItem> listView = d->item("page:/a/list");
            QVERIFY(list && listView);
            const bool child = round % 2 == 0;
            d->go(child ? "/a/list/x" : "/a/other");
            QPointer<XCtl> x = find<XCtl>();
            QPointer<OtherCtl> other = find<OtherCtl>();
            QVERIFY(child ? bool(x) : bool(other));
            const QVariantMap arguments{{"round", round}};
            if (round % 3 == 2)
                d->go("/a/list", arguments);
            else
                d->router().offNamed("/a/list?tab=" + QString::number(round), arguments);
            d->settle();
            QCOMPARE(history(), once);
            QCOMPARE(d->router().openRoutes(), open);
            // The arguments are those of the latest visit, not the ones the entry was first opened
            // with.
            QCOMPARE(d->router().arguments(), arguments);
            QVERIFY(list.isNull() && listView.isNull() && x.isNull() && other.isNull());
            QVERIFY(find<ListCtl>());
            QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/list"));
        }
        QCOMPARE(find<FrameCtl>(), frame.data());
        QCOMPARE(find<HomeCtl>(), home.data());
        QCOMPARE(events.count("init:/a"), 1);

        // Pushing the route of an older entry goes back to it as well.
        d->go("/a/home");
        QCOMPARE(history(), QStringList{"/a/home"});
        // Returning to an entry by name opens it anew, unlike back(), which finds the old
        // controller again.
        QVERIFY(home.isNull());
        QVERIFY(!d->host().locator().isRegistered<ListCtl>());
        QCOMPARE(find<FrameCtl>(), frame.data());
    }

    // A page handing one of its objects (its form) to a route that an older
    // entry shows: the page stays, with the object, and only the older entry
    // closes, so the route opens on top of it.
    void handedObjectsKeepTheirPage()
    {
        d->open("/a/home");
        d->go("/a/list");
        QPointer<ListCtl> oldList = find<ListCtl>();
        d->go("/a/other");
        QPointer<OtherCtl> other = find<OtherCtl>();
        QVERIFY(oldList && other);
        // The form is a child of the controller, so closing /a/other would delete it and leave the
        // next page with a dangling argument. This ownership is why the page has to stay.
        QPointer<QObject> form = new QObject(other);
        // Without an object among the arguments, the same call would return to the older /a/list
        // entry and close /a/other.
        d->go("/a/list", {{"form", QVariant::fromValue<QObject*>(form.data())}});
        d->settle();
        QCOMPARE(history(), (QStringList{"/a/home", "/a/other", "/a/list"}));
        QVERIFY(oldList.isNull());
        QVERIFY(other && form);
        QCOMPARE(d->router().arguments().value("form").value<QObject*>(), form.data());
        QVERIFY(find<ListCtl>());
        // Going back to it without objects returns to its entry as before.
        d->go("/a/other");
        QCOMPARE(history(), (QStringList{"/a/home", "/a/other"}));
    }

    void guardsOfAncestorsRedirect()
    {
        gate->open = false;
        d->open("/a/list");
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/login"));
        QCOMPARE(d->router().parameters().value("then").toString(), QStringLiteral("/a/list"));
        // The guard sits on /a but is given the full location asked for, once; /login lies outside
        // the frame, so the redirect itself raises no second question.
        QCOMPARE(gate->seen, QStringList{"/a/list"});
        QCOMPARE(d->host().toasts().texts(), QStringList{"Syncing"});
        QVERIFY(!events.contains("init:/a"));  // the frame was never opened

        gate->open = true;
        // The parameter arrives decoded and can be used as a location directly, which completes
        // the round trip through sign-in.
        d->go(d->router().parameters().value("then").toString());
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/a/list"));

        d->go("/a/other/x?y=1");
        QCOMPARE(gate->seen.last(), QStringLiteral("/a/other/x?y=1"));
        d->go("/login");
        // The three are /a/list while closed, /a/list after sign-in, and /a/other/x?y=1.
        QCOMPARE(gate->seen.size(), 3);  // routes outside the frame are not guarded by it
    }

    void endlessRedirectsStop()
    {
        d->open("/login");
        gate->loop = true;
        d->go("/a/list");
        // A navigation that is given up leaves the history as it was, so the user stays on the
        // page they had.
        QCOMPARE(history(), QStringList{"/login"});
        QVERIFY(d->warnings().join(' ').contains("too many redirects"));
        d->clearWarnings();
    }

    void unknownNamesGoToTheFallback()
    {
        d->open("/a/home");
        d->go("/nowhere?x=1", {{"k", 1}});
        // The fallback is pushed like any other route, so the page before it stays in the history;
        // the arguments meant for the unknown name are not passed on.
        QCOMPARE(history(), (QStringList{"/a/home", "/splash"}));
        QVERIFY(d->router().arguments().isEmpty());

        // With no fallback, an unknown name changes nothing and only leaves a warning.
        d->router().setFallback({});
        d->go("/nowhere");
        QCOMPARE(history(), (QStringList{"/a/home", "/splash"}));
        QVERIFY(d->warnings().join(' ').contains("no route"));
        d->clearWarnings();
    }

    void readyComesAfterTheFirstFrame()
    {
        d->open("/a/home");
        auto* frame = find<FrameCtl>();
        auto* home = find<HomeCtl>();
        QTRY_VERIFY(frame->isReady() && home->isReady());
        // Strictly greater: at least one frame must have been swapped between the two hooks.
        QVERIFY(home->readyFrame > home->initFrame);
        QVERIFY(frame->readyFrame > frame->initFrame);
        QVERIFY(home->viewShownAtReady);
        QVERIFY(frame->viewShownAtReady);
        QVERIFY(events.indexOf("init:/a") < events.indexOf("init:/a/home"));
        QVERIFY(events.indexOf("init:/a/home") < events.indexOf("ready:/a/home"));
        d->open("/splash");
        // Closing runs from the inside out, the reverse of the order in which the controllers were
        // initialised, so a page can still rely on its frame while closing.
        QVERIFY(events.indexOf("close:/a/home") < events.indexOf("close:/a"));
    }

    // A view prepared ahead opens even while its load is still under way (the
    // open waits for that load); preparing a name the table lacks, or a view
    // already made (the page view), does nothing.
    void preparedViewsOpenBeforeTheirLoadEnds()
    {
        d->router().prepareView("/nowhere");
        d->router().prepareView("/a");
        d->router().prepareView("/a/home");
        d->open("/a/home");
        QVERIFY(d->item("frame:/a"));
        QVERIFY(d->item("page:/a/home"));
        QCOMPARE(shownIn("frameOutlet"), QStringLiteral("page:/a/home"));
    }

    void navigationFromQml()
    {
        d->open("/a/home");
        QVERIFY(d->click("toListButton"));
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/a/list"));
        // The button in the test page passes both kinds of data: "from" travels as an argument and
        // "tab" in the query, and each must arrive in its own map.
        QCOMPARE(d->router().arguments(), (QVariantMap{{"from", "qml"}}));
        QCOMPARE(find<ListCtl>()->parameters(), (QVariantMap{{"tab", "3"}}));
        QVERIFY(d->item("frameBar")->property("text").toString().endsWith("/a/list"));
        QVERIFY(d->click("backButton"));
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/a/home"));
    }

    // A controller that navigates while it is being made: the navigation runs
    // once the current one has finished.
    void navigationDuringANavigationRunsAfterIt()
    {
        d->open("/bounce");
        // The request made in onInit waits until /bounce has its entry and then replaces it. Run
        // at once, it would have acted on a history without that entry.
        QCOMPARE(history(), QStringList{"/splash"});
        QVERIFY(events.contains("init:/bounce"));
        QVERIFY(events.contains("close:/bounce"));
        QVERIFY(d->item("page:/splash"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstRouter)
#include "tst_router.moc"
