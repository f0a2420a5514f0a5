// The v1 workspace on the real program against the stand-in service: the
// frame at each width class, the menus and their rights, the right drawer's
// notifications, the home page's requests, chart and failure, the shared
// board's looks and keys through save and reload, the generic form page and
// the PDF page.
#include "AppFixture.h"
#include "TaskRunner.h"
#include "TestData.h"
#include "ToastMoment.h"
#include "ToolbarLooks.h"
#include "V1ScreenTest.h"

#include "framework/ToastCenter.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/dynamicFiles/print/PrintController.h"
#include "v1/modules/homePage/HomePageController.h"
#include "richtext/RichTextBridge.h"

#include <QQuickWindow>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {


Json dashboardAnswer(int graphEntries)
{
    Json graph = Json::array();
    // A fixed start makes the expected figures easy to derive: entry i lies i days after 1 March
    // and counts 10 + i. Entry 1 is therefore 02 Mar with 11 visits, which is what the chart tests
    // look for as the first bar.
    const QDate first = QDate(2024, 3, 1);
    for (int i = 0; i < graphEntries; ++i)
        graph.push_back(Json{{"date", first.addDays(i).toString(Qt::ISODate).toStdString()}, {"count", 10 + i}});
    return Json{{"message", "Dashboard Data"},
        {"data", {{"allPatients", 1284}, {"allPayments", 45250.5}, {"allWaiting", 7}, {"visitGraph", graph}}}};
}

// Copies the first appointment of the fixture and changes a few patient fields, so the copies
// share the rest of their data. The three names repeat by i % 3: a fourth visit would be the first
// name again. A count of 0 gives a successful answer with an empty list, which is not the same
// case as refused().
Json visitsAnswer(int count)
{
    Json docs = Json::array();
    const Json base = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    const char* names[] = {"Gurpreet Kaur Sandhu", "Rakesh Kumar Sharma", "Simran Kaur"};
    for (int i = 0; i < count; ++i) {
        Json a = base;
        a["patient"]["memberName"] = names[i % 3];
        a["patient"]["profileImage"] = "";
        docs.push_back(a);
    }
    return Json{{"message", "Patient Appointment Info"}, {"data", {{"docs", docs}, {"hasNextPage", false}}}};
}

// A refusal that the REST client only shows as a toast.
Answer refused() { return Answer::json(Json{{"message", "NotAcceptableError: Not now"}}, 406); }

// One empty page of 200 by 200 points. The print test compares the controller's document with
// these bytes one for one, so pdfAnswer() has to take its data from here too.
QByteArray tinyPdf()
{
    return QByteArray("%PDF-1.4\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n2 0 obj\n<< /Type /Pages /Kids [3 0 R] "
                      "/Count 1 >>\nendobj\n3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>\nendobj\n"
                      "trailer\n<< /Root 1 0 R >>\n%%EOF\n");
}

Json pdfAnswer()
{
    Json bytes = Json::array();
    // The bytes travel as a list of numbers, the way a Node.js Buffer is turned into JSON; "%"
    // becomes 37. The step through quint8 keeps a byte from 0x80 up positive where char is signed:
    // 0x80 would otherwise be sent as -128.
    for (const char c : tinyPdf())
        bytes.push_back(int(quint8(c)));
    return Json{{"message", "PDF"}, {"data", {{"pdfServerBuffer", {{"type", "Buffer"}, {"data", bytes}}}}}};
}

} // namespace

class TstV1Frame : public V1ScreenTest {
    Q_OBJECT

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    // Returns the pointer as the locator finds it, whereas gc() above dereferences its own at
    // once. gc() may therefore be called only after the program has started and registered the
    // global controller.
    v1::DashboardController* frame() { return d->host().locator().find<v1::DashboardController>(); }
    // Queues an answer; the last answer of a queue stays for every later
    // request, so a test queues its sequence before the requests go out.
    void script(const QString& path, Answer answer, const QByteArray& method = "POST")
    {
        // The path is given relative to the v1 root. The method belongs to the entry as well: the
        // answers for common/updateOne are queued with PUT, because the default covers the POST
        // requests of the other paths.
        v1->service.answer(method, v1Api + path, std::move(answer));
    }
    void setWidth(int width)
    {
        d->window()->resize(width, 800);
        d->settle();
    }
    // False for an item that does not exist as well as for one that is hidden, by itself or
    // through a parent. A test that needs an entry to be missing altogether asks d->item()
    // instead, as menusFollowRights() does.
    bool visible(const QString& name)
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }

    // The program signed in to a standard clinic, on the v1 home page.
    void startSignedIn(const Json& dashboard)
    {
        // The home page asks for its figures as soon as it opens, so their answer is queued before
        // the program starts. A test that wants a different first answer, such as a refusal,
        // cannot come through here; homeFailureOffersRetry() starts the program by itself.
        script(QStringLiteral("custom/dashboardData"), Answer::json(dashboard));
        v1->signIn();
        startProgram();
        QVERIFY(d->waitForItem(QStringLiteral("homePageView")));
    }

private slots:
    void init()
    {
        QVERIFY(begin());
    }

    void cleanup()
    {
        // Everything is released before the check, so that a failure here
        // leaves nothing behind for the next test.
        const QStringList warnings = end();
        // A test that expects a warning has to call d->clearWarnings() before it ends, as the
        // notification and print tests do; what is left over counts as a failure even when the
        // test's own checks passed.
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- frame ----

    void widthClasses_data()
    {
        // The rows stand in pairs on both sides of a limit. The side bar is there from 960 (959
        // has none), the tabs in the bar and the date from 768 (767 has the tabs at the bottom),
        // and the logo from 340 (339 drops it). A changed limit breaks one row of its pair.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("tabsInBar");  // else at the bottom
        QTest::addColumn<bool>("dateShown");
        QTest::addColumn<bool>("logoShown");
        QTest::addColumn<bool>("sideBarShown");
        QTest::newRow("desktop 1280") << 1280 << true << true << true << true;
        QTest::newRow("desktop edge 960") << 960 << true << true << true << true;
        QTest::newRow("tablet 959") << 959 << true << true << true << false;
        QTest::newRow("tablet edge 768") << 768 << true << true << true << false;
        QTest::newRow("mobile 767") << 767 << false << false << true << false;
        QTest::newRow("small 340") << 340 << false << false << true << false;
        QTest::newRow("mini 339") << 339 << false << false << false << false;
    }

    void widthClasses()
    {
        QFETCH(int, width);
        QFETCH(bool, tabsInBar);
        QFETCH(bool, dateShown);
        QFETCH(bool, logoShown);
        QFETCH(bool, sideBarShown);
        startSignedIn(dashboardAnswer(8));
        setWidth(width);
        QCOMPARE(visible(QStringLiteral("appBarTabBar")), tabsInBar);
        QCOMPARE(visible(QStringLiteral("bottomTabStrip")), !tabsInBar);
        QCOMPARE(visible(QStringLiteral("appBarDate")), dateShown);
        QCOMPARE(visible(QStringLiteral("appBarLogo")), logoShown);
        QCOMPARE(visible(QStringLiteral("desktopSideBar")), sideBarShown);
        // The prescriber of the sample sees the cabin mark.
        QVERIFY(visible(QStringLiteral("cabinButton")));
        // Every side entry, the grouped ones too, keeps within the side bar
        // (a long title wraps rather than running under its edge).
        if (sideBarShown) {
            const qreal barWidth = d->item(QStringLiteral("desktopSideBar"))->width();
            for (const char* key : {"cabin", "chronicSeries", "medicinePatient", "packPayments"}) {
                QQuickItem* option = d->item(QStringLiteral("leftMenu_") + QLatin1String(key));
                QVERIFY2(option && option->width() <= barWidth, key);
            }
        }

        // The menu button: the side bar on desktops (stored), the drawer below.
        QVERIFY(d->click(QStringLiteral("menuButton")));
        // The same limit as for the side bar above: from 960 the button hides or shows the bar and
        // stores the choice, below it the button opens the drawer and the bar stays away.
        if (width >= 960) {
            QVERIFY(d->waitFor([&] { return !visible(QStringLiteral("desktopSideBar")); }));
            // Compared as an optional, so a value that was never stored fails as well; a plain
            // bool could not tell "stored as false" from "not stored".
            QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName),
                std::optional<bool>(false));
            QVERIFY(d->click(QStringLiteral("menuButton")));
            QVERIFY(d->waitFor([&] { return visible(QStringLiteral("desktopSideBar")); }));
            QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName),
                std::optional<bool>(true));
        } else {
            // Looked up as an object and not as an item, since a Qt Quick drawer is a popup and
            // popups are not QQuickItems. "opened" becomes true only once the opening has
            // finished, hence the wait.
            QVERIFY(d->waitFor([&] { return d->object(QStringLiteral("leftDrawer"))->property("opened").toBool(); }));
            QVERIFY(!visible(QStringLiteral("desktopSideBar")));
        }
    }

    // The settings launcher's box: half the window on a desktop (the side
    // bar beside it), nine tenths on a tablet, the whole window below; never
    // wider than its page (-1: the page's width).
    void settingsLauncherBox_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<qreal>("boxWidth");
        QTest::newRow("desktop 1600") << 1600 << 800.0;
        QTest::newRow("desktop 1024") << 1024 << 512.0;
        QTest::newRow("tablet 900") << 900 << -1.0;
        QTest::newRow("mobile 700") << 700 << 700.0;
    }

    void settingsLauncherBox()
    {
        QFETCH(int, width);
        QFETCH(qreal, boxWidth);
        startSignedIn(dashboardAnswer(8));
        setWidth(width);
        d->go(QStringLiteral("/dashboard/biz-settings"));
        QVERIFY(d->waitForItem(QStringLiteral("settingsBox")));
        // The page's width depends on the layout around it, so for -1 it is read from the open
        // view instead of standing in the table. At 1600 the table's own 800 is used. The
        // comparison is retried because the box may take its final width a little after the page
        // has opened.
        const qreal expected = boxWidth < 0 ? d->item(QStringLiteral("bizSettingsView"))->width() : boxWidth;
        QTRY_COMPARE(d->item(QStringLiteral("settingsBox"))->width(), expected);
    }

    void menusFollowRights()
    {
        // Changed before the sign-in, so that the menus are built with these rights. Two of the
        // refused pages are side entries and one is a top tab, and the two kinds behave
        // differently: the entries are gone, while the tab is still there to be clicked.
        v1->pageControls() = Json{{"clinicPharmacy", false}, {"cabin", false}, {"loginControls", false}};
        startSignedIn(dashboardAnswer(8));
        // The refused side entries are missing; "Master" keeps four children.
        QVERIFY(!d->item(QStringLiteral("leftMenu_cabin")));
        QVERIFY(!d->item(QStringLiteral("leftMenu_loginControls")));
        for (const char* key : {"clinicPrint", "opdRegister", "chronicSeries", "bizSettings"})
            QVERIFY2(d->item(QStringLiteral("leftMenu_") + key), key);

        // A left-menu entry opens its screen and is highlighted; a top tab
        // clears the highlight. (The lists ask for their visits.)
        for (int i = 0; i < 3; ++i)
            script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        QVERIFY(d->click(QStringLiteral("leftMenu_clinicPrint")));
        QVERIFY(reach(QStringLiteral("/dashboard/clinic-print")));
        QCOMPARE(gc().selectedSideKey(), QStringLiteral("clinicPrint"));
        QVERIFY(d->waitForItem(QStringLiteral("clinicPrintView")));
        // A side entry leaves the top tab index at 0, and a top tab empties the side key, as the
        // next step shows with index 3. The two selections are checked together so that a change
        // to one does not leave the other lit.
        QCOMPARE(frame()->mainTabIndex(), 0);

        QVERIFY(d->click(QStringLiteral("topTab_clinicPayment")));
        QVERIFY(reach(QStringLiteral("/dashboard/clinic-payment")));
        QCOMPARE(gc().selectedSideKey(), QString());
        QCOMPARE(frame()->mainTabIndex(), 3);

        // A refused tab clears the selection and goes nowhere.
        QVERIFY(d->click(QStringLiteral("leftMenu_clinicPrint")));
        QVERIFY(reach(QStringLiteral("/dashboard/clinic-print")));
        QVERIFY(d->click(QStringLiteral("topTab_clinicPharmacy")));
        // There is no change of route to wait for, so the program is given time to settle before
        // the test checks that it stayed where it was. The side key is expected to be empty even
        // though the clinic print screen is still open.
        d->settle();
        QCOMPARE(route(), QStringLiteral("/dashboard/clinic-print"));
        QCOMPARE(gc().selectedSideKey(), QString());
    }

    void everyChildRouteOpensItsScreen()
    {
        startSignedIn(dashboardAnswer(8));
        // Screens built so far open their own views.
        for (int i = 0; i < 3; ++i)
            script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        // Pairs the end of a route with the object name of its view. The test waits for the view
        // and not just for the route, since a route can be reached without its screen being built.
        for (const auto& [child, view] : {std::pair{"/clinic-payment", "clinicPaymentView"},
                 std::pair{"/clinic-pharmacy", "clinicPharmacyView"}, std::pair{"/clinic-print", "clinicPrintView"},
                 std::pair{"/register-enquiry", "registerEnquiryView"},
                 std::pair{"/patient-enquiry", "patientEnquiryView"}, std::pair{"/cabin", "cabinView"}}) {
            d->go(QStringLiteral("/dashboard") + QString::fromLatin1(child));
            QVERIFY2(d->waitForItem(QString::fromLatin1(view)), child);
        }
        // The form and PDF pages without arguments go back to the home page.
        for (const char* page : {"/dashboard/common-area", "/dashboard/clinic-print/print", "/dashboard/cabin/common-area",
                 "/dashboard/register-enquiry/print", "/dashboard/register-enquiry/member-profile",
                 "/dashboard/cabin/member-accounts", "/dashboard/prescription", "/dashboard/cabin/edit-prescription"}) {
            d->go(QString::fromLatin1(page));
            QVERIFY2(reach(QStringLiteral("/dashboard/home-page")), page);
        }
    }

    void notificationDrawer()
    {
        startSignedIn(dashboardAnswer(8));
        // Used up in this order: the first press of the bell gets three visits, the second none,
        // and the direct fetch further down gets the refusal. Another request to the same path in
        // between would shift the answers.
        script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(3)));
        script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        script(QStringLiteral("common/getAll"), refused());
        QVERIFY(d->click(QStringLiteral("bellButton")));
        QVERIFY(d->waitFor([&] { return d->items(QStringLiteral("notifyRow")).size() == 3; }));
        QCOMPARE(frame()->drawerMode(), QStringLiteral("notify"));
        QCOMPARE(frame()->sideBarTab1Title(), QStringLiteral("Prescribed"));
        const QList<Json> sent = bodies(QStringLiteral("common/getAll"));
        QCOMPARE(sent.size(), 1);
        // Compared as text, so the order of the keys counts as well as the values. The filter asks
        // for today's visits with status CHECKOUT, and -1 sorts them by cabinOut in descending
        // order.
        const std::string expected = "{\"useModel\":\"Appointment\",\"useWhere\":{\"$and\":[{\"appointDate\":\""
            + DateTimeHandler::todayDate().toStdString()
            + "\"},{\"appStatus\":\"CHECKOUT\"},{\"status\":1}]},\"useSort\":{\"cabinOut\":-1},\"useMessage\":\"Patient Appointment Info\"}";
        QCOMPARE(json::write(sent.first()), expected);

        // Pressed again: a fresh request; no visit today shows the empty panel.
        frame()->closeDrawers();
        // closeDrawers() returns before the drawer is gone. The bell is clicked again only when
        // the drawer is no longer visible, so that the click meets the button and not the closing
        // drawer.
        QVERIFY(d->waitFor([&] { return !d->object(QStringLiteral("endDrawer"))->property("visible").toBool(); }));
        QVERIFY(d->click(QStringLiteral("bellButton")));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/getAll")).size() == 2; }));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("emptyFailureNoInternetView")); }));
        // A failed request keeps the list it had and ends the loading.
        frame()->fetchDataSideBarTab1();
        QVERIFY(d->waitFor([&] { return !frame()->isLoadingSideBarTab1(); }));
        // The second answer had already emptied the list, so 0 is the kept state here. That the
        // failure was handled shows in the loading flag, which has to come down after a refusal
        // too.
        QCOMPARE(frame()->sideBarTab1Data().size(), 0);

        // The gear shows the profile panel of the signed-in staff member.
        frame()->closeDrawers();
        QVERIFY(d->waitFor([&] { return !d->object(QStringLiteral("endDrawer"))->property("visible").toBool(); }));
        frame()->openMainEndDrawer(QStringLiteral("setting")); // the failure's toast covers the gear
        QCOMPARE(frame()->drawerMode(), QStringLiteral("setting"));
        QQuickItem* staffName = d->waitForItem(QStringLiteral("staffName"));
        QVERIFY(staffName);
        QCOMPARE(staffName->property("text").toString(), QStringLiteral("Dr. Anil Mehra"));
        QCOMPARE(d->item(QStringLiteral("staffAccessName"))->property("text").toString(), QStringLiteral("Administrator"));
        d->clearWarnings(); // the sample photo is not served by this stand-in
    }

    // ---- home page ----

    void homeRequestsAndFigures()
    {
        startSignedIn(dashboardAnswer(8));
        auto* home = d->host().locator().find<v1::HomePageController>();
        QVERIFY(home);
        QVERIFY(d->waitFor([&] { return home->hasData() && !home->isLoading(); }));
        QCOMPARE(json::write(bodies(QStringLiteral("custom/dashboardData")).first()), std::string("{}"));
        // The payment figure arrives as 45250.5 and is shown with the rupee sign, a grouping comma
        // and two decimals. The number of patients gets no grouping: 1284 stays 1284.
        QCOMPARE(home->allPayments(), QStringLiteral("₹45,250.50"));
        QCOMPARE(home->allPatients(), QStringLiteral("1284"));
        const QVariantList bars = home->property("chartEntries").toList();
        // Eight entries give seven bars, because the one at position 0 is left out. The first bar
        // is therefore 2 March and not 1 March, and its day is written with two digits.
        QCOMPARE(bars.size(), 7);
        QCOMPARE(bars.first().toMap().value("day").toString(), QStringLiteral("02"));
        QCOMPARE(bars.first().toMap().value("month").toString(), QStringLiteral("Mar"));
        // After the load: busy flag lowered, the business record loaded again for the home.
        QVERIFY(d->waitFor([&] { return v1->getOneBodies(QStringLiteral("BusinessInfo")).size() == 2; }));
        QVERIFY(!gc().isSaving());
        QVERIFY(d->waitFor([&] { return gc().isSharedBoardEnabled(); }));
        QVERIFY(visible(QStringLiteral("sharedBoard")));
        QVERIFY(!visible(QStringLiteral("boardToolbar")));
    }

    // The chart takes positions 1 to 7 of what it gets. Five entries leave positions 1 to 4, so
    // four bars; ten are cut after position 7; one entry has nothing behind position 0 and gives
    // no bar. The first bar counts 10 + 1 = 11 wherever there is one.
    void chartEntries_data()
    {
        QTest::addColumn<int>("graphEntries");
        QTest::addColumn<int>("bars");
        QTest::addColumn<qint64>("firstCount");
        QTest::newRow("eight: positions 1 to 7") << 8 << 7 << qint64(11);
        QTest::newRow("ten: still seven") << 10 << 7 << qint64(11);
        QTest::newRow("five: what there is") << 5 << 4 << qint64(11);
        QTest::newRow("one: nothing") << 1 << 0 << qint64(0);
        QTest::newRow("none") << 0 << 0 << qint64(0);
    }

    void chartEntries()
    {
        QFETCH(int, graphEntries);
        QFETCH(int, bars);
        QFETCH(qint64, firstCount);
        QList<v1::VisitGraph> graph;
        // The same dates and counts as in dashboardAnswer(), but handed straight to the static
        // function, so this test needs neither a sign-in nor a running program.
        for (int i = 0; i < graphEntries; ++i)
            graph.append(v1::VisitGraph{DateTime::local(QDate(2024, 3, 1).addDays(i)), 10 + i});
        const auto entries = v1::HomePageController::chartEntries(graph);
        QCOMPARE(entries.size(), bars);
        // first() must not be called on an empty list, which is what the last two rows produce.
        if (bars > 0) {
            QCOMPARE(entries.first().count, firstCount);
            QCOMPARE(entries.first().day, QStringLiteral("02"));
        }
    }

    void homeFailureOffersRetry()
    {
        // The first load is refused and the retry gets three entries, so two bars at the end prove
        // that the second answer reached the chart.
        script(QStringLiteral("custom/dashboardData"), refused());
        script(QStringLiteral("custom/dashboardData"), Answer::json(dashboardAnswer(3)));
        v1->signIn();
        // Started by hand, because startSignedIn() would queue an answer of its own. The route
        // gets up to 20 seconds here, as the whole start of the program lies within this wait.
        d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("homeLoadFailed")); }));
        QVERIFY(!gc().isSaving()); // the common end of the load ran
        QVERIFY(d->click(QStringLiteral("emptyViewAction")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("homeScroller")); }));
        QCOMPARE(d->host().locator().find<v1::HomePageController>()->property("chartEntries").toList().size(), 2);
    }

    void boardSaveSendsTheWholeDocument()
    {
        startSignedIn(dashboardAnswer(8));
        QVERIFY(d->waitFor([&] { return gc().isSharedBoardEnabled(); }));
        auto* home = d->host().locator().find<v1::HomePageController>();
        // One button does both jobs: a click outside editing opens the editor, and a click while
        // editing saves. The later clicks on it in this test are therefore saves.
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QVERIFY(home->isEditingBoard());
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("boardToolbar")); }));

        // A failed save keeps editing; a second one goes through.
        script(QStringLiteral("common/updateOne"), refused(), "PUT");
        script(QStringLiteral("common/updateOne"), Answer::json(Json{{"message", "Info updated"}}), "PUT");
        QVERIFY(d->click(QStringLiteral("boardButton")));
        // Waits for the request and for the flag together. The request alone is counted before its
        // refusal has been handled, and the check that editing goes on would then come too early.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne")).size() == 1 && !home->isSavingBoard(); }));
        QVERIFY(home->isEditingBoard());
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QVERIFY(d->waitFor([&] { return !home->isEditingBoard(); }));
        const QList<Json> sent = bodies(QStringLiteral("common/updateOne"));
        QCOMPARE(sent.size(), 2);
        Json expected = Json::object();
        expected["useModel"] = "BusinessInfo";
        expected["useWhere"] = Json{{"status", 1}};
        expected["useMessage"] = "Info";
        // The text was not changed, yet it is sent in full as a Delta document with its closing
        // line break, not as a difference. The two sides are compared as written JSON, so the
        // fields are added in the order in which the request carries them.
        expected["useData"] = Json{{"sharedBoard", "[{\"insert\":\"Stock check on Monday\\n\"}]"}};
        expected["useUpdateWhere"] = "65a1f0c2e4b0a1b2c3d4e5f6";
        QCOMPARE(json::write(sent.last()), json::write(expected));
    }

    // Each look of the board's editor, from the toolbar or its key, on the
    // board's first line, saved, then the home opened again and painted: the
    // editor shows what was saved.
    void boardLooksSurviveSaveAndReload_data() { addToolbarLookRows(); }

    // A row's command is either one letter, pressed together with Ctrl, or the object name of a
    // toolbar button. The look is checked twice: in the text that is sent to the service, and in
    // the editor after the home page has read that text again.
    void boardLooksSurviveSaveAndReload()
    {
        QFETCH(QString, command);
        QFETCH(QString, attributes);
        QFETCH(bool, onLine);
        // Looks the editor up on each call instead of keeping a pointer, since the home page is
        // opened a second time below and may come with a new editor. It gives null while there is
        // none, which is why the waits test board() before they use it.
        const auto board = [&]() -> RichTextBridge* {
            QQuickItem* editor = d->item(QStringLiteral("richTextEditor"));
            return editor ? editor->property("bridge").value<RichTextBridge*>() : nullptr;
        };
        startSignedIn(dashboardAnswer(8));
        QVERIFY(d->waitFor([&] { return gc().isSharedBoardEnabled() && board(); }));
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("boardToolbar")); }));
        QVERIFY(d->click(QStringLiteral("richTextArea")));
        d->key(Qt::Key_A, Qt::ControlModifier);
        // "Stock check on Monday" has 21 characters; the line break that closes the document is
        // not part of the selection. Without this wait the look could be applied before the text
        // is selected.
        QVERIFY(d->waitFor([&] { return board()->selectionEnd() - board()->selectionStart() == 21; }));
        if (command.size() == 1) {
            // The Qt key code of a letter equals the code of its capital, so "B" (66) gives
            // Qt::Key_B. A single-letter command in the table has to be a capital for this cast to
            // hit the right key.
            d->key(Qt::Key(command.at(0).unicode()), Qt::ControlModifier);
        } else {
            QVERIFY(d->click(command));
            // A link needs an address before it can be applied, so this command takes more than
            // one click. The popup has to be gone before the board button is clicked to save.
            if (command == QLatin1String("richTextLink")) {
                QVERIFY(d->type(QStringLiteral("richTextLinkAddress"), QStringLiteral("https://clinic.example.in")));
                QVERIFY(d->click(QStringLiteral("richTextLinkApply")));
                QVERIFY(d->waitFor([&] { return !d->object(QStringLiteral("richTextLinkPopup"))->property("visible").toBool(); }));
            }
        }
        d->settle();
        const QString saved = lineWithLook(QStringLiteral("Stock check on Monday"), attributes, onLine);
        script(QStringLiteral("common/updateOne"), Answer::json(Json{{"message", "Info updated"}}), "PUT");
        auto* home = d->host().locator().find<v1::HomePageController>();
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QVERIFY(d->waitFor([&] { return !home->isEditingBoard(); }));
        QCOMPARE(QString::fromStdString(bodies(QStringLiteral("common/updateOne")).last().at("useData").at("sharedBoard").get<std::string>()),
            saved);

        // The service keeps it; the home opened again reads it and shows it.
        v1->business["data"]["sharedBoard"] = saved.toStdString();
        d->open(QStringLiteral("/dashboard/home-page"));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("sharedBoard")) && board() && board()->delta() == saved; }));
        d->settle();
        // Grabbing the window makes the scene render, so the look is really painted once. The text
        // is compared again afterwards to show that laying out and painting did not alter the
        // document.
        QVERIFY(d->window()->grabWindow().width() > 0);
        QCOMPARE(board()->delta(), saved);
    }

    // ---- form page ----

    void formPageArguments_data()
    {
        // The title begins with "Edit" for the mode EDIT and with "New" for any other, so VIEW
        // counts as new. The delete button needs both EDIT and showDelete. The return route is the
        // callBack up to its "?", and the part after "=" becomes the tab:
        // "/dashboard/clinic-print?tab=1" gives "/dashboard/clinic-print" with tab "1".
        QTest::addColumn<QString>("callBack");
        QTest::addColumn<QVariantMap>("parentCallback");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("showDelete");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("deleteShown");
        QTest::addColumn<QString>("returnRoute");
        QTest::addColumn<QVariantMap>("returnArguments");
        const QVariantMap none;
        QTest::newRow("new with tab") << "/dashboard/general-notes?tab=0" << none << "NEW" << true << "New Note Info"
                                      << false << "/dashboard/general-notes" << QVariantMap{{"tab", "0"}};
        QTest::newRow("edit with delete") << "/dashboard/clinic-print?tab=1" << none << "EDIT" << true
                                          << "Edit Note Info" << true << "/dashboard/clinic-print"
                                          << QVariantMap{{"tab", "1"}};
        QTest::newRow("edit without delete") << "/dashboard/general-notes?tab=2" << none << "EDIT" << false
                                             << "Edit Note Info" << false << "/dashboard/general-notes"
                                             << QVariantMap{{"tab", "2"}};
        QTest::newRow("other mode counts as new") << "/dashboard/general-notes?tab=0" << none << "VIEW" << true
                                                  << "New Note Info" << false << "/dashboard/general-notes"
                                                  << QVariantMap{{"tab", "0"}};
        // With no "=" to split at, the whole text ends up as the tab, so the route appears both as
        // the target and as its argument.
        QTest::newRow("callBack without =") << "/dashboard/general-notes" << none << "NEW" << false << "New Note Info"
                                            << false << "/dashboard/general-notes"
                                            << QVariantMap{{"tab", "/dashboard/general-notes"}};
        // A parentCallback that is given goes back unchanged and takes the place of the tab
        // argument, which is then not derived from callBack.
        const QVariantMap parent{{"parentBase", "/dashboard/cabin"}, {"parentTab", "1"}};
        QTest::newRow("parentCallback kept") << "/dashboard/cabin/member-profile" << parent << "EDIT" << true
                                             << "Edit Note Info" << true << "/dashboard/cabin/member-profile" << parent;
    }

    void formPageArguments()
    {
        QFETCH(QString, callBack);
        QFETCH(QVariantMap, parentCallback);
        QFETCH(QString, mode);
        QFETCH(bool, showDelete);
        QFETCH(QString, title);
        QFETCH(bool, deleteShown);
        QFETCH(QString, returnRoute);
        QFETCH(QVariantMap, returnArguments);
        startSignedIn(dashboardAnswer(8));
        FormModel form;
        form.add({.name = QStringLiteral("noteTitle"), .label = QStringLiteral("Title"), .value = QStringLiteral("Diet")});
        FormPageArguments args;
        args.callBack = callBack;
        // Set only when the row has one, so that the page sees a missing parentCallback and not an
        // empty map in the other rows.
        if (!parentCallback.isEmpty())
            args.parentCallback = parentCallback;
        args.formTitle = QStringLiteral("Note Info");
        args.formMode = mode;
        args.formFields = &form;
        args.showDelete = showDelete;
        args.formEditReference = QStringLiteral("65a1f0c2e4b0a1b2c3d47777");
        d->go(QStringLiteral("/dashboard/common-area"), args.toRouteArguments());
        auto* page = d->host().locator().find<v1::CommonAreaController>();
        QVERIFY(page);
        QVERIFY(d->waitFor([&] { return !page->isLoading(); }));
        QCOMPARE(page->pageTitle(), title);
        QCOMPARE(page->showsDelete(), deleteShown);
        QVERIFY(d->waitForItem(QStringLiteral("noteTitle")));
        QCOMPARE(visible(QStringLiteral("formDeleteButton")), deleteShown);
        QCOMPARE(page->callBack(), returnRoute);
        QCOMPARE(page->parentCallback(), returnArguments);
        QVERIFY(!gc().isSaving());
    }

    void formPageSaveAndDelete()
    {
        startSignedIn(dashboardAnswer(8));
        // The notes list under the form page finds no notes.
        script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        // The list is opened first, so the form page has a screen beneath it, as in real use, and
        // the delete at the end can lead back there.
        d->go(QStringLiteral("/dashboard/general-notes"));
        QVERIFY(reach(QStringLiteral("/dashboard/general-notes")));
        FormModel form;
        form.add({.name = QStringLiteral("noteTitle"), .label = QStringLiteral("Title"), .value = QStringLiteral("Diet")});
        int saves = 0;
        FormAction save([&] { ++saves; });
        FormPageArguments args;
        args.callBack = QStringLiteral("/dashboard/general-notes?tab=0");
        args.formTitle = QStringLiteral("Note Info");
        args.formMode = QStringLiteral("EDIT");
        args.formFields = &form;
        args.saveButtonTrigger = &save;
        args.showDelete = true;
        // The query of the list from which the record was opened. The delete request repeats these
        // fields in the same order and appends its own, so a change here has to be made in the
        // expected body below as well.
        args.fetchTab = Json{{"useModel", "GeneralNote"}, {"useWhere", Json::object()}, {"useSort", "noteTitle"},
            {"useLimit", 50}, {"usePage", 1}, {"useMessage", "Note Info"}};
        args.formEditReference = QStringLiteral("65a1f0c2e4b0a1b2c3d47777");
        d->go(QStringLiteral("/dashboard/common-area"), args.toRouteArguments());
        QVERIFY(d->waitForItem(QStringLiteral("formSaveButton")));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("formDeleteButton")); }));

        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QCOMPARE(saves, 1);
        // While busy: no back arrow, no delete, no second save.
        gc().setIsSaving(true);
        d->settle();
        QVERIFY(!visible(QStringLiteral("formBackButton")));
        QVERIFY(!visible(QStringLiteral("formDeleteButton")));
        // Calls the controller directly and so tests its own guard while the busy flag is up, not
        // just the state of the button. The counter has to stay at 1.
        d->host().locator().find<v1::CommonAreaController>()->commonButtonClick();
        QCOMPARE(saves, 1);
        gc().setIsSaving(false);
        d->settle();

        // Delete, cancelled: nothing sent.
        QVERIFY(d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(confirm(false));
        d->settle();
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);

        // Delete, refused by the service: the page stays, the flag comes down.
        script(QStringLiteral("common/updateOne"), refused(), "PUT");
        script(QStringLiteral("common/updateOne"), Answer::json(Json{{"message", "Note Info deleted successfully"}}), "PUT");
        QVERIFY(d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(confirm(true));
        // The request is counted before its refusal has been dealt with, so the wait also asks for
        // the flag to come down; only then does the route check mean that the page stayed open.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/updateOne")).size() == 1 && !gc().isSaving(); }));
        QCOMPARE(route(), QStringLiteral("/dashboard/common-area"));

        // Delete, done: the soft-delete body, the message, back on the list's tab.
        QVERIFY(d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(confirm(true));
        QVERIFY(reach(QStringLiteral("/dashboard/general-notes")));
        QCOMPARE(d->router().arguments().value("tab").toString(), QStringLiteral("0"));
        // The list's query comes first, followed by the additions of the delete: status 0 marks
        // the record as deleted instead of removing it, and useUpdateWhere names it by the
        // formEditReference given above.
        QCOMPARE(json::write(bodies(QStringLiteral("common/updateOne")).last()),
            std::string("{\"useModel\":\"GeneralNote\",\"useWhere\":{},\"useSort\":\"noteTitle\",\"useLimit\":50,\"usePage\":1,\"useMessage\":\"Note Info\",\"useData\":{\"status\":0},\"useUpdateWhere\":\"65a1f0c2e4b0a1b2c3d47777\",\"skipMiddleWare\":true,\"isDelete\":true}"));
        QVERIFY(toasts.contains(QStringLiteral("Note Info deleted successfully")));
        QVERIFY(!gc().isSaving());
    }

    void formPageDeleteNeedsTheRight()
    {
        // Taken away before the sign-in. The button is still shown, since the page looks only at
        // the mode and showDelete; the right is checked on the click, which ends in a toast with
        // no confirmation dialog and no request.
        v1->activityControls() = Json{{"delete_data", false}};
        startSignedIn(dashboardAnswer(8));
        FormModel form;
        form.add({.name = QStringLiteral("noteTitle"), .label = QStringLiteral("Title")});
        FormPageArguments args;
        args.callBack = QStringLiteral("/dashboard/general-notes?tab=0");
        args.formTitle = QStringLiteral("Note Info");
        args.formMode = QStringLiteral("EDIT");
        args.formFields = &form;
        args.showDelete = true;
        args.formEditReference = QStringLiteral("65a1f0c2e4b0a1b2c3d47777");
        d->go(QStringLiteral("/dashboard/common-area"), args.toRouteArguments());
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("formDeleteButton")); }));
        QVERIFY(d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Limited Access!")); }));
        QVERIFY(!d->item(QStringLiteral("confirmOkButton")));
        QCOMPARE(bodies(QStringLiteral("common/updateOne")).size(), 0);
    }

    // ---- PDF page ----

    void printPageFetchesPreviewsAndEmails()
    {
        startSignedIn(dashboardAnswer(8));
        script(QStringLiteral("share/getPdf"), Answer::json(pdfAnswer()));
        // The answer to the e-mail request is held back by 300 ms. That leaves a gap in which a
        // toast shown too early, on sending instead of on the answer, would be noticed.
        script(QStringLiteral("share/getPdf"), Answer::json(pdfAnswer()).after(std::chrono::milliseconds(300)));
        // A QVariantMap keeps its keys sorted, and the page sends the map as it is. That is why
        // the expected body below begins with appId and callBack, although selectedType stands
        // first here.
        const QVariantMap args{{"selectedType", "medicineSlip"}, {"selectedId", "65a1f0c2e4b0a1b2c3d51001"},
            {"appId", "65a1f0c2e4b0a1b2c3d61001"}, {"nowBalance", 0}, {"useEmail", "harpreet.gill@example.in"},
            {"callBack", "/dashboard/clinic-print?tab=1"}};
        // The print list under the page asks for its visits first.
        script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        d->go(QStringLiteral("/dashboard/clinic-print"));
        d->go(QStringLiteral("/dashboard/clinic-print/print"), args);
        auto* page = d->host().locator().find<v1::PrintController>();
        QVERIFY(page);
        QVERIFY(d->waitFor([&] { return !page->isLoading(); }));
        QVERIFY(!page->loadFailed());
        // The file name is the selected type with ".pdf" behind it; the failure test gets
        // transaction.pdf in the same way.
        QCOMPARE(page->fileName(), QStringLiteral("medicineSlip.pdf"));
        QCOMPARE(page->generatePdf(), tinyPdf());
        QCOMPARE(json::write(bodies(QStringLiteral("share/getPdf")).first()),
            std::string("{\"appId\":\"65a1f0c2e4b0a1b2c3d61001\",\"callBack\":\"/dashboard/clinic-print?tab=1\",\"nowBalance\":0,\"selectedId\":\"65a1f0c2e4b0a1b2c3d51001\",\"selectedType\":\"medicineSlip\",\"useEmail\":\"harpreet.gill@example.in\"}"));
        QVERIFY(d->waitForItem(QStringLiteral("printPreview")));

        // E-mail: an invalid address keeps the dialog; a valid one is sent.
        QVERIFY(d->click(QStringLiteral("emailButton")));
        QVERIFY(d->waitForItem(QStringLiteral("useEmail")));
        page->emailForm()->setValue(QStringLiteral("useEmail"), QStringLiteral("not an address"));
        QVERIFY(d->click(QStringLiteral("sendEmailButton")));
        d->settle();
        QVERIFY(d->object(QStringLiteral("emailDialog"))->property("visible").toBool());
        // The one request counted here is the fetch of the document, so the invalid address was
        // stopped before it was sent.
        QCOMPARE(bodies(QStringLiteral("share/getPdf")).size(), 1);
        page->emailForm()->setValue(QStringLiteral("useEmail"), QStringLiteral("gill.family@example.in"));
        // The toast comes only once the service answered.
        const ToastMoment sent(d->host().toasts(), QStringLiteral("Email Sent"),
            [&] { return bodies(QStringLiteral("share/getPdf")).size() == 2 && !StandInService::anyAnswerUnderWay(); });
        QVERIFY(d->click(QStringLiteral("sendEmailButton")));
        QVERIFY(d->waitFor([&] { return !d->object(QStringLiteral("emailDialog"))->property("visible").toBool(); }));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Email Sent")); }));
        QCOMPARE(sent.heldAtShow(), std::optional<bool>(true));
        const Json mail = bodies(QStringLiteral("share/getPdf")).last();
        // The typed address travels in a field of its own, useThisEmail, with sendEmail set; the
        // type of the document goes along unchanged.
        QCOMPARE(mail.at("useThisEmail"), Json("gill.family@example.in"));
        QCOMPARE(mail.at("sendEmail"), Json(true));
        QCOMPARE(mail.at("selectedType"), Json("medicineSlip"));
        QVERIFY(!page->isLoading());

        // Back: to the print list on its tab.
        QVERIFY(d->click(QStringLiteral("printBackButton")));
        QVERIFY(reach(QStringLiteral("/dashboard/clinic-print")));
        QCOMPARE(d->router().arguments().value("tab").toString(), QStringLiteral("1"));
        // QtPdf's harmless warning when a document source is set.
        QStringList rest;
        // Keeps the other warnings for the check at the end, so they still fail the test. The list
        // is then cleared, because cleanup() would otherwise stumble over the expected one.
        for (const QString& w : d->warnings())
            if (!w.contains(QStringLiteral("Unexpected null receiver")))
                rest << w;
        d->clearWarnings();
        QVERIFY2(rest.isEmpty(), qPrintable(rest.join('\n')));
    }

    void printPageFailureOffersAWayBack()
    {
        startSignedIn(dashboardAnswer(8));
        script(QStringLiteral("share/getPdf"), refused());
        script(QStringLiteral("share/getPdf"), Answer::json(pdfAnswer()));
        const QVariantMap args{{"selectedType", "transaction"}, {"transactionId", "65a1f0c2e4b0a1b2c3d71001"},
            {"callBack", "/dashboard/clinic-print?tab=1"}};
        // The print list under the page asks for its visits first.
        script(QStringLiteral("common/getAll"), Answer::json(visitsAnswer(0)));
        d->go(QStringLiteral("/dashboard/clinic-print"));
        d->go(QStringLiteral("/dashboard/clinic-print/print"), args);
        auto* page = d->host().locator().find<v1::PrintController>();
        QVERIFY(d->waitFor([&] { return page->loadFailed(); }));
        QVERIFY(!page->isLoading());
        QCOMPARE(page->fileName(), QStringLiteral("transaction.pdf"));
        QVERIFY(d->waitFor([&] { return visible(QStringLiteral("printFailed")); }));
        QVERIFY(visible(QStringLiteral("printBackButton")));
        // Retry: the document arrives.
        page->layoutHelper();
        QVERIFY(d->waitFor([&] { return !page->isLoading() && !page->loadFailed(); }));
        QVERIFY(d->click(QStringLiteral("printBackButton")));
        QVERIFY(reach(QStringLiteral("/dashboard/clinic-print")));
        d->clearWarnings(); // QtPdf's note on setting a document source
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Frame)
#include "tst_v1_frame.moc"
