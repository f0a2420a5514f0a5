// The v2 workspace frame on the real program, signed in with the clinic data
// loaded: which bars, menus and outlets show in each width class, the top
// tabs and side menu, the finished-visits drawer and its request, the theme
// entries and the log-out confirmation.
#include "AppFixture.h"
#include "TestData.h"

#include "framework/RouterOutlet.h"
#include "framework/Theme.h"
#include "modules/v2Dashboard/V2DashboardController.h"
#include "modules/v2Home/V2HomeController.h"

#include <QQuickWindow>
#include <QtTest>

namespace {

// Looks the controller up on every call instead of keeping a reference, so a test always reaches
// the instance that find() returns at that moment. The result is dereferenced unchecked, so the
// controller has to exist by then.
GlobalStateController& gs()
{
    return *GlobalStateController::find();
}

// The staff member of the sample start-up answers, with the page rights given.
BizStaff staffWith(const json::Json& pageControls)
{
    json::Json data = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
    // The whole pageControls object is replaced, not merged, so no right from the sample answer
    // remains beside those the test passes in. The default empty object of openFrame() therefore
    // means that no right is stated at all.
    data["accessLevel"]["pageControls"] = pageControls;
    return singleBizStaffFromMap(json::write(data));
}

// The day's finished visits of the sample clinic, dated today.
json::Json finishedVisits(qsizetype keep = -1)
{
    // The date is put in on the text, before parsing, so the placeholder is replaced wherever it
    // stands, at any depth, without naming the fields that hold it.
    std::string text = json::write(testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")));
    const std::string today = DateTimeHandler::todayDate().toStdString();
    // The search resumes at the place of the last replacement, which ends the loop because the
    // inserted date does not contain the placeholder itself.
    for (size_t at = text.find("TODAY"); at != std::string::npos; at = text.find("TODAY", at))
        text.replace(at, 5, today);
    json::Json answer = json::parse(text);
    // A negative keep leaves the list whole, 0 empties it and 2 leaves the first two visits. The
    // value must not exceed the number of sample visits, since the iterator would then pass the
    // end.
    if (keep >= 0)
        answer["data"]["docs"].erase(answer["data"]["docs"].begin() + keep, answer["data"]["docs"].end());
    return answer;
}

} // namespace

// QtTest runs the private slots as tests, with init() and cleanup() around each test and around
// each data row, so every row gets its own program and its own service. The functions above the
// slots are helpers and are not run by themselves. A slot ending in _data supplies the rows for
// the test of the same name.
class TstV2Frame : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    // The program under test sends its requests to this service, so cleanup() ends the program
    // first and the service after it.
    std::unique_ptr<StandInService> service;
    std::unique_ptr<ScreenDriver> d;

    V2DashboardController* frame() { return V2DashboardController::to(); }
    // Looks once and does not wait. Use it after settle() or after a wait, and use waitForItem()
    // for something that has yet to appear.
    bool shown(const QString& name) { return d->item(name) != nullptr; }
    QString route() { return d->router().currentRoute(); }

    // Settling after the change lets the frame adapt to the new width before a test looks items
    // up.
    void resize(int width, int height)
    {
        d->window()->resize(width, height);
        d->settle();
    }

    // Signed in, data loaded today, the frame open on the home.
    void openFrame(const json::Json& pageControls = json::Json::object())
    {
        // An exception from reading or converting the sample data becomes a test failure that
        // carries its text.
        try {
            loadState(pageControls);
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        d->open(QStringLiteral("/v2-dashboard"));
        // Only the frame's own route is opened above; the frame moves on to its home by itself,
        // and that is the route to wait for.
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/v2-home"); }));
        QVERIFY(d->waitForItem(QStringLiteral("customAppBar")));
        // The home's first load ends by selecting the home tab; a tab clicked
        // before that would be moved back under the test.
        QVERIFY(d->waitFor([&] {
            // All three conditions are needed. The controller may not exist yet, and isLoading()
            // alone could be false because the load has not begun; the recorded request proves
            // that it has.
            auto* home = d->host().locator().find<V2HomeController>();
            return home && service->lastRequest(QStringLiteral("/zorvikHubPro/_api/customize/dashboardData")) && !home->isLoading();
        }));
    }

    // Puts the global state where sign-in and the initial load would leave it, without running
    // either. Staff, prescriber flag and appointment types are set before prepareMenu(), because
    // the menu depends on the staff member's page rights.
    void loadState(const json::Json& pageControls)
    {
        gs().setCurrentStaff(staffWith(pageControls));
        gs().setIsPrescriber(true);
        gs().setAppointmentTypeList(appointmentTypeFromMap(json::write(
            testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")).at("data").at("appointmentType"))));
        gs().prepareMenu();
        // As after the initial load: every part loaded.
        gs().setIsLoadingStaff(false);
        gs().setIsLoadingRecords(false);
        gs().setIsLoadingBusiness(false);
        // This is the flag that whileLoadingOnlyTheSpinnerShows() uses to swap the spinner for the
        // frame, so it is cleared last, when the rest of the state is in place.
        gs().setIsLoading(false);
    }

private slots:
    void init()
    {
        // Storage is opened before the program starts and stays open until the end of cleanup(),
        // since init() writes the token to it and the program keeps its style settings there.
        QVERIFY(fixture::openStorage(dir));
        d = fixture::start();
        QVERIFY(d->isRunning());
        service = std::make_unique<StandInService>();
        QVERIFY(service->start());
        // Answers the requests for which a test has set no answer of its own, so a test only has
        // to describe the paths it is about.
        service->setDefaultAnswer(StandInService::Answer::json(json::Json{{"message", "ok"}}));
        // A copy of the current settings is changed in the host alone and then put in force;
        // cleanup() takes the override back with AppSettings::reset().
        AppSettings settings = AppSettings::current();
        settings.serviceHost = service->baseUrl().toString();
        AppSettings::override(settings);
        fixture::setGate(true, DateTimeHandler::todayDate(), true);
        // A token of the professional edition as sign-in stores it.
        json::Json claims = json::Json::object();
        claims["_id"] = "65e0aa11bb22cc33dd44ef10";
        claims["newDbName"] = "clinic_sanjeevani_01";
        claims["isV2"] = true;
        // Issued one hour ago, in seconds since the epoch, so the token's issue time lies in the
        // past.
        claims["iat"] = QDateTime::currentSecsSinceEpoch() - 3600;
        StorageHelper::write(QStringLiteral("token"), testsupport::makeToken(claims).toStdString());
        // Has to follow the override above, because the base address is derived from the settings
        // in force at this call.
        gs().setApiBaseUrl(AppSettings::current().apiBaseUrl(true));
        // Each test starts in the widest class of the width table, where the inline menu and the
        // tabs of the top bar are present. Tests about narrower layouts resize later.
        resize(1600, 1000);
    }

    void cleanup()
    {
        // The check for warnings needs the running program, so it comes before the reset; the
        // condition covers a start that left no driver.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        service.reset();
        AppSettings::reset();
        StorageHelper::close();
    }

    void whileLoadingOnlyTheSpinnerShows()
    {
        // The home's totals stay under way, so the home changes no flag.
        service->answer("POST", QStringLiteral("/zorvikHubPro/_api/customize/dashboardData"),
            StandInService::Answer::stalled());
        // Set before the frame is opened, so the frame finds the loading state from its first
        // moment and has no chance to show its bars.
        gs().setIsLoading(true);
        gs().prepareMenu();
        d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(d->waitForItem(QStringLiteral("v2FrameSpinner")));
        QVERIFY(!shown(QStringLiteral("customAppBar")));
        QVERIFY(!shown(QStringLiteral("inlineSideBar")));
        QVERIFY(!shown(QStringLiteral("v2HomeView")));
        // The whole frame appears when loading ends, without a new navigation.
        gs().setIsLoading(false);
        // No second open() is made here: clearing the flag alone has to bring up the bar and the
        // home.
        QVERIFY(d->waitForItem(QStringLiteral("customAppBar")));
        QVERIFY(!shown(QStringLiteral("v2FrameSpinner")));
        QVERIFY(d->waitForItem(QStringLiteral("v2HomeView")));
        QCOMPARE(route(), QStringLiteral("/v2-dashboard/v2-home"));
    }

    // The rows 576 and 575 stand on the two sides of one limit: the inline menu goes away at 575
    // and is back at 339. In each row either the bar tabs or the bottom tabs show, not both, and
    // the date box goes with the bar tabs.
    void widthClasses_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("inlineMenu");
        QTest::addColumn<bool>("barTabs");
        QTest::addColumn<bool>("bottomTabs");
        QTest::addColumn<bool>("dateBox");
        QTest::addColumn<bool>("logo");
        QTest::addColumn<int>("logoWidth");
        QTest::newRow("desktop 1600") << 1600 << true << true << false << true << true << 150;
        QTest::newRow("desktop 960") << 960 << true << true << false << true << true << 150;
        QTest::newRow("tablet 800") << 800 << true << true << false << true << true << 120;
        // From here down to 575 the expected logo width equals a quarter of the window width
        // without its fraction: 700 gives 175, 576 gives 144, and 575 gives 143.75, so 143.
        QTest::newRow("mobile 700") << 700 << true << false << true << false << true << 175;
        QTest::newRow("mobile 576") << 576 << true << false << true << false << true << 144;
        QTest::newRow("small 575") << 575 << false << false << true << false << true << 143;
        // The logo is absent at this width, so its 0 is a filler that the test does not compare.
        QTest::newRow("mini 339") << 339 << true << false << true << false << false << 0;
    }

    void widthClasses()
    {
        QFETCH(int, width);
        QFETCH(bool, inlineMenu);
        QFETCH(bool, barTabs);
        QFETCH(bool, bottomTabs);
        QFETCH(bool, dateBox);
        QFETCH(bool, logo);
        QFETCH(int, logoWidth);
        openFrame();
        // The frame is opened at 1600 and resized afterwards, so the test also covers an open
        // frame changing from one width class to another.
        resize(width, 700);
        QCOMPARE(shown(QStringLiteral("inlineSideBar")), inlineMenu);
        QCOMPARE(shown(QStringLiteral("appBarTabs")), barTabs);
        QCOMPARE(shown(QStringLiteral("bottomTabBar")), bottomTabs);
        QCOMPARE(shown(QStringLiteral("dateBox")), dateBox);
        QCOMPARE(shown(QStringLiteral("appBarLogo")), logo);
        if (logo)
            QCOMPARE(int(d->item(QStringLiteral("appBarLogo"))->width()), logoWidth);
        QVERIFY(shown(QStringLiteral("v2DashboardOutlet")));
        QVERIFY(shown(QStringLiteral("prescriberMark")));
        // The switch off removes the inline menu at once.
        gs().setShowDesktopSideBar(false);
        d->settle();
        QVERIFY(!shown(QStringLiteral("inlineSideBar")));
    }

    void menuButtonTogglesTheMenuOnDesktopAndOpensTheDrawerBelow()
    {
        openFrame();
        QVERIFY(d->click(QStringLiteral("menuButton")));
        QVERIFY(!gs().showDesktopSideBar());
        // The fallback is the opposite of the expected value, so a setting that was not stored
        // fails the comparison as well.
        QCOMPARE(StorageHelper::readBool(QStringLiteral("showDesktopSideBar"), StorageHelper::styleStoreName).value_or(true), false);
        QVERIFY(!shown(QStringLiteral("inlineSideBar")));
        QVERIFY(d->click(QStringLiteral("menuButton")));
        QVERIFY(gs().showDesktopSideBar());

        // At 700 the inline menu still shows, as the width table says, yet the button now opens
        // the drawer and must leave the desktop switch as it was.
        resize(700, 700);
        QVERIFY(d->click(QStringLiteral("menuButton")));
        QVERIFY(gs().showDesktopSideBar());
        QVERIFY(d->waitForItem(QStringLiteral("drawerMenu_clipboards")));
        // A tap in the drawer opens the screen and closes the drawer.
        QVERIFY(d->click(QStringLiteral("drawerMenu_clipboards")));
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/clipboards"); }));
        QVERIFY(d->waitFor([&] { return !shown(QStringLiteral("drawerMenu_clipboards")); }));
    }

    void menuEntriesOpenTheirRoutesAndMoveTheTopTabToHome()
    {
        openFrame();
        // Starts from a tab other than the first, so that the later return to index 0 is a visible
        // change.
        QVERIFY(d->click(QStringLiteral("topTab2")));
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/all-bookings"); }));
        QCOMPARE(frame()->tabControllerMainBar()->index(), 2);

        // Every side entry and every "Master" entry opens its screen.
        for (const QVariant& v : gs().sideMenuVariant()) {
            // An entry with children stands only for its group: the children are clicked in its
            // place. An entry without children is clicked itself.
            const QVariantMap entry = v.toMap();
            QList<QVariantMap> entries;
            if (entry.value("children").toList().isEmpty())
                entries << entry;
            for (const QVariant& c : entry.value("children").toList())
                entries << c.toMap();
            for (const QVariantMap& e : entries) {
                // Moved away before every click, so index 0 afterwards can only come from that
                // click. Without this line the index would already be 0 from the second entry on.
                frame()->tabControllerMainBar()->animateTo(3);
                const QString key = e.value("key").toString();
                QVERIFY2(d->click(QStringLiteral("inlineMenu_") + key), qPrintable(key));
                const QString expected = QStringLiteral("/v2-dashboard") + e.value("route").toString();
                QVERIFY2(d->waitFor([&] { return route() == expected; }), qPrintable(key + " " + route()));
                QCOMPARE(gs().selectedSideKey(), key);
                QCOMPARE(frame()->tabControllerMainBar()->index(), 0);
                // Built screens show themselves; the others their placeholder.
                if (key == QLatin1String("masterSetting")) {
                    QVERIFY(d->waitForItem(QStringLiteral("businessSettingView")));
                    continue;
                }
                // Routes as the menu holds them, without the frame's prefix. For these only the
                // navigation and the selection are checked. A route that gets a real screen
                // belongs in this list, because the wait for the placeholder below would otherwise
                // fail.
                static const QStringList built{QStringLiteral("/master-appointment-payment"),
                    QStringLiteral("/master-medicine-tags"), QStringLiteral("/master-staff-manager"),
                    QStringLiteral("/master-clinic-schedule"), QStringLiteral("/master-patient-series"),
                    QStringLiteral("/all-payments"), QStringLiteral("/cabin-waiting"), QStringLiteral("/all-confirmed"),
                    QStringLiteral("/all-tentative"), QStringLiteral("/all-prints"), QStringLiteral("/all-pending-payment"),
                    QStringLiteral("/clipboards"), QStringLiteral("/quick-notes")};
                if (built.contains(e.value("route").toString()))
                    continue;
                auto* name = d->waitForItem(QStringLiteral("placeholderRouteName"));
                QVERIFY(name);
                QCOMPARE(name->property("text").toString(), expected);
            }
        }
        // A top tab clears the side selection.
        QVERIFY(d->click(QStringLiteral("topTab1")));
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/all-patients"); }));
        QVERIFY(gs().selectedSideKey().isEmpty());
    }

    void aDisabledTabMovesTheSelectionButOpensNothing()
    {
        openFrame(json::Json{{"allBookings", false}, {"v2Master", true}});
        // Entry 2 is the bookings tab clicked below; the refused right shows in the menu data as
        // this icon.
        QCOMPARE(gs().topMenuIconsVariant().at(2).toMap().value("name").toString(),
            QStringLiteral("no_encryption_gmailerrorred"));
        // A side entry is selected first, so that the empty key at the end proves that the click
        // cleared it.
        gs().setSelectedSideKey(QStringLiteral("clipboards"));
        QVERIFY(d->click(QStringLiteral("topTab2")));
        // Nothing is expected to happen, so there is no condition to wait for; settling gives a
        // mistaken navigation the chance to show before the route is compared.
        d->settle();
        QCOMPARE(route(), QStringLiteral("/v2-dashboard/v2-home"));
        QCOMPARE(frame()->tabControllerMainBar()->index(), 2);
        QVERIFY(gs().selectedSideKey().isEmpty());
    }

    void finishedVisitsRequestAndRows()
    {
        openFrame();
        // The answer is set before the click, since opening the drawer sends the request at once.
        service->answer("POST", QStringLiteral("/zorvikHubPro/_api/general/getAll"),
            StandInService::Answer::json(finishedVisits()));
        QVERIFY(d->click(QStringLiteral("notifyButton")));
        QVERIFY(d->waitFor([&] { return service->lastRequest(QStringLiteral("/zorvikHubPro/_api/general/getAll")).has_value(); }));
        const QString today = DateTimeHandler::todayDate();
        // Compared as text, so the order of the keys counts as well as their values. The place
        // marker takes today's date.
        QCOMPARE(service->lastRequest(QStringLiteral("/zorvikHubPro/_api/general/getAll"))->bodyText(),
            QStringLiteral(R"({"useModel":"Prescription","useWhere":{"appDate":"%1","appStatus":"CHECKOUT","status":1},)"
                           R"("useSort":{"cabinOut":-1},"useMessage":"Patient Appointment Info"})").arg(today));
        QVERIFY(d->waitFor([&] { return frame()->sideBarTab1Data()->count() == 5; }));
        // Rows are numbered from 0, so row 4 is the last of the five visits.
        QVERIFY(d->waitForItem(QStringLiteral("notificationRow4")));
        QCOMPARE(frame()->sideBarTab1Title(), QStringLiteral("Prescribed"));
        // Type name; "B: " and the booking channel for a type the clinic no longer has or none.
        QCOMPARE(frame()->sideBarBookingText(0), QStringLiteral("Consultation"));
        QCOMPARE(frame()->sideBarBookingText(1), QStringLiteral("B: PHONE-CALL"));
        QCOMPARE(frame()->sideBarBookingText(3), QStringLiteral("B: RECEPTION"));
        // Booked through the app: the file number is framed.
        const QList<QQuickItem*> frames = d->items(QStringLiteral("notificationRegNoFrame"));
        // Every row has the frame item, and only its border width tells the two cases apart: 2 for
        // the visit booked through the app, 0 for the other one checked.
        QCOMPARE(frames.size(), 5);
        QCOMPARE(frames.at(2)->property("border").value<QObject*>()->property("width").toInt(), 2);
        QCOMPARE(frames.at(0)->property("border").value<QObject*>()->property("width").toInt(), 0);
    }

    void reopeningReplacesTheListWithTheNewestAnswer()
    {
        openFrame();
        // The answers for one path are used up in the order in which they are set: the first
        // request gets five visits after 800 ms, the second gets two at once, the third gets none.
        // The differing counts show which answer the list holds.
        const QString path = QStringLiteral("/zorvikHubPro/_api/general/getAll");
        // The first answer is overtaken by the second request and must not show.
        service->answer("POST", path,
            StandInService::Answer::json(finishedVisits(5)).after(std::chrono::milliseconds(800)));
        service->answer("POST", path, StandInService::Answer::json(finishedVisits(2)));
        // Then a day without finished visits.
        service->answer("POST", path, StandInService::Answer::json(finishedVisits(0)));
        // Both calls are made without waiting in between, so the second request leaves while the
        // delayed first answer is still under way.
        frame()->openMainEndDrawer(QStringLiteral("notify"));
        frame()->openMainEndDrawer(QStringLiteral("notify"));
        QVERIFY(d->waitFor([&] { return service->requests(path).size() == 2; }));
        QVERIFY(d->waitFor([&] { return !frame()->isLoadingSideBarTab1(); }));
        QCOMPARE(frame()->sideBarTab1Data()->count(), 2);
        QVERIFY(d->waitForAnswers()); // the overtaken answer has come and been dropped
        // The same count is checked again on purpose: the check above ran before the late answer,
        // and this one proves that its five visits did not replace the two.
        QCOMPARE(frame()->sideBarTab1Data()->count(), 2);
        // The tab reloads; an empty day shows the empty panel.
        QVERIFY(d->click(QStringLiteral("notificationTab0")));
        QVERIFY(d->waitForItem(QStringLiteral("notificationsEmpty")));
        QCOMPARE(frame()->sideBarTab1Data()->count(), 0);
    }

    void profileFaceShowsTheStaffMember()
    {
        openFrame();
        QVERIFY(d->click(QStringLiteral("settingsButton")));
        auto* name = d->waitForItem(QStringLiteral("staffName"));
        QVERIFY(name);
        QCOMPARE(name->property("text").toString(), QStringLiteral("Dr. Meera Kapoor"));
        QCOMPARE(d->item(QStringLiteral("staffAccessName"))->property("text").toString(), QStringLiteral("Administrator"));
        QVERIFY(shown(QStringLiteral("staffPicture")));
        QVERIFY(!shown(QStringLiteral("staffInitials")));
        // Without a picture: the initials of the name.
        BizStaff staff = staffWith(json::Json::object());
        staff.profileImage.clear();
        // The drawer stays open while the staff member is replaced, so the change from picture to
        // initials has to follow the state without reopening.
        gs().setCurrentStaff(staff);
        QVERIFY(d->waitForItem(QStringLiteral("staffInitials")));
        QVERIFY(!shown(QStringLiteral("staffPicture")));
    }

    void themeEntriesSwitchTheTheme_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1") << 0 << "Theme 1 (L)" << false;
        QTest::newRow("2") << 1 << "Theme 2 (D)" << true;
        QTest::newRow("3") << 2 << "Theme 3 (L)" << false;
        QTest::newRow("4") << 3 << "Theme 4 (D)" << true;
    }

    void themeEntriesSwitchTheTheme()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(bool, dark);
        openFrame();
        // Starts from the opposite brightness, so the comparison after the click holds only if the
        // entry really switched it. For "Theme 1 (L)" the test begins in the dark theme.
        d->host().theme().setDark(!dark);
        QVERIFY(d->click(QStringLiteral("inlineThemeButton")));
        const QString entry = QStringLiteral("inlineThemeEntry") + QString::number(index);
        QVERIFY(d->waitForItem(entry));
        QCOMPARE(d->item(entry)->property("text").toString(), label);
        QVERIFY(d->click(entry));
        QCOMPARE(d->host().theme().dark(), dark);
        // The fallbacks here and in the next line are values that cannot match, so a choice that
        // was applied but not stored fails too.
        QCOMPARE(StorageHelper::readWhole(QStringLiteral("selectedTheme"), StorageHelper::styleStoreName).value_or(-1), qint64(index));
        QCOMPARE(StorageHelper::readBool(QStringLiteral("isDarkMode"), StorageHelper::styleStoreName).value_or(!dark), dark);
    }

    void escapeClosesTheThemeChooser()
    {
        openFrame();
        QVERIFY(d->click(QStringLiteral("inlineThemeButton")));
        // The chooser is fetched as a plain object, not as an item, and its state is read through
        // its properties.
        QObject* chooser = d->object(QStringLiteral("inlineThemeOptions"));
        QVERIFY(chooser);
        // Escape is sent only once the chooser reports itself opened, so the key is not lost while
        // it is still coming up.
        QVERIFY(d->waitFor([&] { return chooser->property("opened").toBool(); }));
        d->key(Qt::Key_Escape);
        QVERIFY(d->waitFor([&] { return !chooser->property("visible").toBool(); }));
    }

    // The keyboard alone: Tab walks the entries, Enter picks one.
    void themeChooserByKeyboard()
    {
        openFrame();
        // Begins light because the entry picked below, index 1, is the dark "Theme 2 (D)"; turning
        // dark then proves that Enter reached it.
        d->host().theme().setDark(false);
        QVERIFY(d->click(QStringLiteral("inlineThemeButton")));
        QObject* chooser = d->object(QStringLiteral("inlineThemeOptions"));
        QVERIFY(chooser);
        QVERIFY(d->waitFor([&] { return chooser->property("opened").toBool(); }));
        d->key(Qt::Key_Tab);
        // Focus is awaited after each Tab, so the next key goes to the entry it is meant for. The
        // first Tab lands on entry 0, the second on entry 1.
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("inlineThemeEntry0"))->hasActiveFocus(); }));
        d->key(Qt::Key_Tab);
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("inlineThemeEntry1"))->hasActiveFocus(); }));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return d->host().theme().dark(); }));
        QVERIFY(d->waitFor([&] { return !chooser->property("visible").toBool(); }));
    }

    void logoutGoesThroughTheConfirmation()
    {
        openFrame();
        const QString logOut = QStringLiteral("/zorvikHubPro/_api/auth/logOut");
        // Leaves the home first, so that the return to it before the question can be seen.
        QVERIFY(d->click(QStringLiteral("inlineMenu_clipboards")));
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/clipboards"); }));
        QVERIFY(d->click(QStringLiteral("inlineLogoutButton")));
        // Back on the home first, then the question.
        QVERIFY(d->waitFor([&] { return route() == QStringLiteral("/v2-dashboard/v2-home"); }));
        QVERIFY(d->waitForItem(QStringLiteral("confirmOkButton")));
        QVERIFY(d->click(QStringLiteral("confirmCancelButton")));
        // Gives a log-out request that cancelling should not send the time to reach the service,
        // before its absence is checked.
        d->settle();
        QVERIFY(!service->lastRequest(logOut));
        QCOMPARE(route(), QStringLiteral("/v2-dashboard/v2-home"));

        QVERIFY(d->click(QStringLiteral("inlineLogoutButton")));
        QVERIFY(d->waitForItem(QStringLiteral("confirmOkButton")));
        QVERIFY(d->click(QStringLiteral("confirmOkButton")));
        QVERIFY(d->waitFor([&] { return service->lastRequest(logOut).has_value(); }));
        QCOMPARE(service->lastRequest(logOut)->bodyText(), QStringLiteral(R"({"skipMiddleWare":true})"));
        // The session closes some time after the request has gone out, so this is waited for
        // separately. The log-out gets the service's default answer, as no other is set for its
        // path.
        QVERIFY(d->waitFor([&] { return gs().isSessionClosed(); }));
    }
};

#include "TestMain.h"
// The class is declared in this source file and uses Q_OBJECT, so the moc output is included
// below, after the class, to supply the code behind its slots.
QUELVO_TEST_MAIN(TstV2Frame)
#include "tst_v2frame.moc"
