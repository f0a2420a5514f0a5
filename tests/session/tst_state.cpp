// The app-wide v2 state, the containers and the session: initial values and
// constant lists, the token's claims and age, the local and server log-outs
// with their toasts and confirmations, the reload, the progress button and
// the device description.
#include "SessionFixture.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/dynamicUtils.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/deviceInfoService.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/storageHelper.h"
#include "storage/Container.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QtTest>

#include <memory>

using Answer = StandInService::Answer;

// Drives one running session through a shared fixture and checks what the app state, the storage
// containers, the toasts and the router hold after a call. Qt Test runs the slots in declaration
// order, and the one fixture outlives them all, so what a test leaves in the state can reach the
// next unless init() or the test puts it back. The log-out and reload tests follow one path: sign
// in, act, wait for the event loop, then compare state, route, toasts and recorded requests. Slots
// ending in _data supply the rows for the slot of the same name.
class TstState : public QObject {
    Q_OBJECT
    SessionFixture f;

    // Looked up afresh on each call, so no pointer is kept across a change of page.
    QQuickItem* button() { return f.driver().item(QStringLiteral("rmButton")); }
    // Needs the /button route open, because the item found is dereferenced without a null check.
    int presses() { return f.driver().item(QStringLiteral("buttonView"))->property("presses").toInt(); }

private slots:
    // When this check fails, Qt Test skips the test functions, so the others may take a started
    // session for granted.
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase()
    {
        // The warnings are read through the driver, so this comes before the fixture is stopped.
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }

    // Runs before init() touches anything: the state as start-up made it.
    void initialValues()
    {
        GlobalStateController& s = f.state();
        const QString today = DateTimeHandler::todayDate();
        QVERIFY(s.isSaving());
        QVERIFY(s.isLoading() && s.isLoadingStaff() && s.isLoadingBusiness() && s.isLoadingRecords());
        QCOMPARE(s.connectionStatus(), 1);
        QVERIFY(s.isV2());
        QVERIFY(!s.isSessionClosed());
        QCOMPARE(s.buttonState(), QStringLiteral("idle"));
        // The date starts as today; a log-out or a reload later empties it.
        QCOMPARE(s.syncDate(), today);
        QCOMPARE(s.apiBaseUrl(), f.service().baseUrl().toString() + "zorvikHubPro/_api/");
        QCOMPARE(s.mediaBaseUrl(), f.service().baseUrl().toString() + "zorvikHubPro/_media/");
        QCOMPARE(s.mediaEntryType(), QStringLiteral("Writing"));
        // The dates are read by property name, as a view would read them. A name that is not a
        // property gives an invalid value, whose text is empty, so a renamed property fails here
        // too.
        for (const char* name : {"patientsFromDate", "patientsToDate", "bookingsDate", "paymentsFromDate",
                 "paymentsToDate", "printsFromDate", "printsToDate", "tentativeFromDate", "tentativeToDate"})
            QCOMPARE(s.property(name).toString(), today);
        QVERIFY(!s.formKey().isEmpty());
        // The optional records start unset, so code that runs before they are loaded must test
        // them first.
        QVERIFY(!s.appVersionInfo() && !s.currentStaff() && !s.bizInfo());
        QVERIFY(!s.hasSoftwareVersionData());
        // Reading the version data before it is there throws instead of returning an empty record;
        // hasSoftwareVersionData() is the test to make first.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, s.softwareVersionData());
        // The same kind of absence reaches views as an empty map, since a binding cannot catch an
        // exception.
        QVERIFY(s.property("appVersionInfo").toMap().isEmpty());
        QVERIFY(s.bizStaffList().isEmpty() && s.topMenu().isEmpty() && s.warningQueue().isEmpty());
        QVERIFY(s.audioPlayer() && s.sharedBoardController() && s.noteEditorController() && s.connectivity());
        // The two controllers must be separate objects, or drawing on the shared board would also
        // change the note editor.
        QVERIFY(s.sharedBoardController() != s.noteEditorController());
    }

    void constantLists()
    {
        GlobalStateController& s = f.state();
        QCOMPARE(s.stateDropdown().size(), 38);
        QCOMPARE(s.stateDropdown().first().text, QStringLiteral("Andaman and Nicobar Islands"));
        QCOMPARE(s.stateDropdown().last().value, QVariant(QStringLiteral("West Bengal")));
        QCOMPARE(s.bloodGroupDropdown().size(), 9);
        QCOMPARE(s.maritalDropdown().last().text, QStringLiteral("SEPARATED"));

        // "All" first, with the empty value, so that choosing it clears the filter.
        const QVariantList bookedBy = s.property("bookedByFilterDropdown").toList();
        // Read through the property system, the entries arrive as maps with the keys text and
        // value, the form in which QML sees them.
        QCOMPARE(bookedBy.size(), 3);
        QCOMPARE(bookedBy[0].toMap().value("text"), QVariant("All"));
        QCOMPARE(bookedBy[0].toMap().value("value"), QVariant(QString()));
        QCOMPARE(bookedBy[2].toMap().value("value"), QVariant("PATIENT"));

        // C++ gets typed options while the property gives maps; both forms are checked because
        // they can drift apart.
        QCOMPARE(s.entryStatusOptions(), (QList<FormOption>{{"WORKING", "WORKING"}, {"OFF", "OFF"}}));
        QCOMPARE(s.property("entryStatusOptions").toList()[1].toMap().value("label"), QVariant("OFF"));

        QStringList chips;
        // The chips use their label as identifier, so changing a label also changes the value that
        // mediaEntryType is compared with.
        for (const HorizontalTopBar& c : s.mediaEntryTypeBar()) {
            QCOMPARE(c.identifier, c.label);
            QCOMPARE(c.icon.codePoint, 0xF03Eu);
            chips << c.identifier;
        }
        QCOMPARE(chips, (QStringList{"Writing", "Before", "After"}));
        // The initial selection has to be one of the chips, or the bar would open with none
        // chosen.
        QVERIFY(chips.contains(s.mediaEntryType()));

        QCOMPARE(s.displayCountDropdown().size(), 6);
        // The value is a number and the text its printed form: entry 3 holds 3 and "3". Code that
        // stores the choice should expect a number.
        QCOMPARE(s.displayCountDropdown()[3].value, QVariant(3));
        QCOMPARE(s.displayCountDropdown()[3].text, QStringLiteral("3"));
        QCOMPARE(s.seriesTypeDropdown()[1].value, QVariant("NUMERIC_RESET"));
        QCOMPARE(s.seriesTypeDropdown()[1].text, QStringLiteral("Numeric Daily Reset [Ex: DDMMYY@1, 300125@2...]"));
        QCOMPARE(s.searchPatternDropdown()[1].value, QVariant("contact.number"));
        QCOMPARE(s.appointmentFormatDropdown()[1].text, QStringLiteral("Without Medicine (Review Only)"));
        QCOMPARE(s.prescriptionModeDropdown().size(), 3);
        QCOMPARE(s.relationDropdown().size(), 3);
        QCOMPARE(s.registrationTypeDropdown().size(), 2);
        QCOMPARE(s.languageDropdown().size(), 3);
        QCOMPARE(s.accountTypeDropdown().size(), 2);
        QCOMPARE(s.bookedViaDropdown().size(), 2);
    }

    void menuDefinition()
    {
        const QList<ConnectedScreen>& menu = f.state().menuDefinition();
        QStringList top, side;
        // Whatever is not "Top" counts as a side entry here, so a misspelt position would show up
        // in the side list. The 5 top and 9 side keys make up the 14 entries that
        // menusFollowPageRights() counts.
        for (const ConnectedScreen& e : menu) {
            QVERIFY(e.enabled);
            (e.position == "Top" ? top : side) << e.key;
        }
        QCOMPARE(top, (QStringList{"v2Home", "allPatients", "allBookings", "paymentDesk", "pharmacyDesk"}));
        QCOMPARE(side, (QStringList{"cabinWaiting", "allPrints", "allPayments", "allConfirmed", "allPendingPayment",
                           "allTentative", "clipboards", "quickNotes", "v2Master"}));
        const ConnectedScreen& master = menu.last();
        QCOMPARE(master.title, QStringLiteral("Master"));
        // A group has no route of its own; it only holds children, and those carry the routes.
        QVERIFY(master.route.isEmpty());
        QCOMPARE(master.children.size(), 6);
        // The menu is one level deep: a child is marked "Sub" and has no children itself.
        for (const ConnectedScreen& c : master.children) {
            QCOMPARE(c.position, QStringLiteral("Sub"));
            QVERIFY(c.enabled && c.children.isEmpty() && c.route.startsWith("/master-"));
        }
        QCOMPARE(master.children[4].title, QStringLiteral("Staff Manager"));
        // The top entries come first, so index 7 is the side entry at 7 - 5 = 2, allPayments.
        // Inserting an entry before it shifts this index.
        QCOMPARE(menu[7].title, QStringLiteral("OPD-Register"));
        QCOMPARE(menu[7].route, QStringLiteral("/all-payments"));
        // Views read it as maps.
        const QVariantMap first = f.state().property("menuDefinition").toList().first().toMap();
        QCOMPARE(first.value("route"), QVariant("/v2-home"));
        QCOMPARE(first.value("icon").toMap().value("codePoint").toUInt(), 0xF015u);
    }

    // Qt Test calls this before each test function and again before each data row, so a row does
    // not start from what the row before it left.
    void init() { f.reset(); }

    // One call flips the flag, writes the new value to the style container and emits one signal.
    // Two flips lead back to the start, so the test works whichever way the bar begins.
    void changeValueFlipsAndStoresTheSideBar()
    {
        GlobalStateController& s = f.state();
        QSignalSpy spy(&s, &GlobalStateController::showDesktopSideBarChanged);
        const bool start = s.showDesktopSideBar();
        s.changeValue();
        QCOMPARE(s.showDesktopSideBar(), !start);
        QCOMPARE(StorageHelper::readBool("showDesktopSideBar", StorageHelper::styleStoreName), std::optional<bool>(!start));
        // A read without a container name goes to the main container, which has to stay empty for
        // this key.
        QVERIFY(!StorageHelper::read("showDesktopSideBar")); // not in the main container
        s.changeValue();
        QCOMPARE(s.showDesktopSideBar(), start);
        QCOMPARE(StorageHelper::readBool("showDesktopSideBar", StorageHelper::styleStoreName), std::optional<bool>(start));
        QCOMPARE(spy.count(), 2);
    }

    void containersAreChosenByName()
    {
        StorageHelper::write("strokeColor", 2);
        StorageHelper::write("selectedTheme", 3, StorageHelper::styleStoreName);
        // A container name that is not known falls back to the main container, where the write
        // without a name had put the 2.
        QCOMPARE(StorageHelper::readWhole("strokeColor", "someOtherName"), std::optional<qint64>(2));
        QCOMPARE(StorageHelper::readWhole("selectedTheme", StorageHelper::styleStoreName), std::optional<qint64>(3));
        QVERIFY(!StorageHelper::read("selectedTheme"));
        // No container is named here, yet for these keys writeIfNull works on the style container.
        // The theme already stored there stays 3 instead of becoming 0, and the missing isDarkMode
        // is written there as false, not in the main container.
        StorageHelper::writeIfNull("selectedTheme", 0);
        StorageHelper::writeIfNull("isDarkMode", false);
        QCOMPARE(StorageHelper::readWhole("selectedTheme", StorageHelper::styleStoreName), std::optional<qint64>(3));
        QCOMPARE(StorageHelper::readBool("isDarkMode", StorageHelper::styleStoreName), std::optional<bool>(false));
        QVERIFY(!StorageHelper::read("isDarkMode"));
    }

    void tokenClaimsAndAge()
    {
        QVERIFY(!AuthHelper::isLoggedIn());
        QVERIFY_THROWS_EXCEPTION(TokenError, AuthHelper::decodeToken());
        QCOMPARE(DateTimeHandler::getLoginSessionCreatedAt(), QString());

        const qint64 day = 24 * 60 * 60;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // 30 days and 23 hours is 2,674,800 seconds, about 30.96 days, and the age must come out
        // as 30: whole days, rounded down. The spare hour keeps a slow run from reaching day 31.
        f.signIn(true, now - 30 * day - 23 * 3600);
        QVERIFY(AuthHelper::isLoggedIn());
        QCOMPARE(AuthHelper::tokenAgeDays(), 30);
        QCOMPARE(AuthHelper::staffId(), QStringLiteral("staff-7"));
        QCOMPARE(AuthHelper::newDbName(), QStringLiteral("clinic_db"));
        QCOMPARE(AuthHelper::tokenCreation(), now - 30 * day - 23 * 3600);
        // At 30 days the check leaves the token in place and shows nothing; the limit is reached
        // at 31.
        AuthHelper::tokenAge();
        QVERIFY(AuthHelper::isLoggedIn());
        QVERIFY(f.toasts().texts().isEmpty());

        const qint64 iat = now - 31 * day;
        f.signIn(true, iat);
        // The iat claim is in seconds since the epoch, and the expected text is that moment in
        // local time.
        QCOMPARE(DateTimeHandler::getLoginSessionCreatedAt(),
            DatePattern("dd-MMM-y hh:mm a").format(QDateTime::fromSecsSinceEpoch(iat)));
        // A token 31 days old is logged out locally, with its own toast and a move to the network
        // page.
        AuthHelper::tokenAge();
        QVERIFY(!AuthHelper::isLoggedIn());
        QCOMPARE(f.toasts().texts(), QStringList{"Login Session Expired"});
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));

        // A stored text that is not a token.
        f.reset();
        StorageHelper::write("token", "not-a-token");
        // Being logged in means only that a token text is stored; whether it can be decoded is not
        // checked. Code that needs the claims must still handle TokenError, while the creation
        // date simply comes back empty.
        QVERIFY(AuthHelper::isLoggedIn());
        QVERIFY_THROWS_EXCEPTION(TokenError, AuthHelper::decodeToken());
        QCOMPARE(DateTimeHandler::getLoginSessionCreatedAt(), QString());
    }

    void crashReporterUserFromTheToken()
    {
        // The reporter is shared by the whole process, so an id set by an earlier test could
        // otherwise remain and spoil the check for an empty one.
        crash::reporter().clearUser();
        commonUtils::setSentryGlobalUserId();
        // Without a token the call neither throws nor invents an id; the user stays empty.
        QCOMPARE(crash::reporter().userId(), QString());
        f.signIn();
        commonUtils::setSentryGlobalUserId();
        QCOMPARE(crash::reporter().userId(), QStringLiteral("staff-7"));
        QVERIFY(crash::reporter().tags().contains({QStringLiteral("tfdDbName"), QStringLiteral("clinic_db")}));
    }

    void toastKinds()
    {
        QSignalSpy shown(&f.toasts(), &ToastCenter::shown);
        commonWidgets::myMaterialBanner(json::Json{{"message", "Saved"}});
        commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, "warning");
        // Kinds are matched by exact case: "Error" is not a known kind and falls back to
        // "success", the kind also used when none is given.
        commonWidgets::myMaterialBanner(json::Json{{"message", "Odd"}}, "Error");
        // A message that is not text is converted, so 12.5 is shown as "12.5", and other keys in
        // the object are ignored.
        commonWidgets::myMaterialBanner(json::Json{{"message", 12.5}, {"data", 1}}, "error");
        commonWidgets::myMaterialBanner(QVariantMap{{"message", "Syncing Clinic Data"}}, "info");
        QCOMPARE(shown.count(), 5);
        const QStringList kinds{"success", "warning", "success", "error", "info"};
        const QStringList texts{"Saved", "Limited Access!", "Odd", "12.5", "Syncing Clinic Data"};
        for (int i = 0; i < 5; ++i) {
            // In the signal, argument 1 is the text and argument 2 the kind.
            QCOMPARE(shown[i][1].toString(), texts[i]);
            QCOMPARE(shown[i][2].toString(), kinds[i]);
        }
        QCOMPARE(f.driver().items("toast").size(), 5);
    }

    void localLogoutRunsOnceAndSilencesToasts()
    {
        GlobalStateController& s = f.state();
        f.signIn();
        // One value goes into each container, because log-out must empty the main one and keep the
        // style one: the theme belongs to the device, not to the user.
        StorageHelper::write("additionalSearchPatternV2", "contact.number");
        StorageHelper::write("isDarkMode", true, StorageHelper::styleStoreName);
        s.setSelectedSideKey("allPrints");
        s.setButtonState("success");

        commonUtils::localLogoutAction("Logged out successfully");
        // The route change and the toast item need turns of the event loop before they can be
        // found.
        f.driver().settle();
        QCOMPARE(f.toasts().texts(), QStringList{"Logged out successfully"});
        // A log-out is shown as an error toast even when its text reports success.
        QCOMPARE(f.driver().item("toast")->property("kind").toString(), QStringLiteral("error"));
        QVERIFY(StorageHelper::_localStore().keys().isEmpty());
        QCOMPARE(StorageHelper::readBool("isDarkMode", StorageHelper::styleStoreName), std::optional<bool>(true));
        QCOMPARE(s.buttonState(), QStringLiteral("idle"));
        QCOMPARE(s.syncDate(), QString());
        QVERIFY(s.isSessionClosed());
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        QVERIFY(f.router().arguments().isEmpty());

        // Dropped, not queued: from C++, from the views, of any kind.
        commonWidgets::myMaterialBanner(json::Json{{"message", "Failed to fetch data"}}, "error");
        // A dropped toast is reported as -1 in place of an id, so callers must not use the result
        // unchecked.
        QCOMPARE(f.toasts().show("From a view", "warning"), -1);
        // A second log-out does nothing.
        StorageHelper::write("marker", 1);
        // The marker and the other route make a second run visible: it would erase the marker and
        // lead back to /network-issue.
        f.driver().go("/login");
        commonUtils::localLogoutAction("Login Session Expired");
        QCOMPARE(StorageHelper::readWhole("marker"), std::optional<qint64>(1));
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/login"));
        QCOMPARE(f.toasts().texts(), QStringList{"Logged out successfully"});

        // The sign-in screen opens the session again.
        s.setIsSessionClosed(false);
        commonWidgets::myMaterialBanner(json::Json{{"message", "Welcome"}});
        // The list has the newest toast first.
        QCOMPARE(f.toasts().texts(), (QStringList{"Welcome", "Logged out successfully"}));
    }

    void progressButtonFollowsTheSharedState()
    {
        f.driver().open("/button");
        QVERIFY(button());
        QVERIFY(f.driver().click(button()));
        QCOMPARE(presses(), 1);

        for (const char* state : {"loading", "success"}) {
            commonUtils::prepareButtonState(state);
            QCOMPARE(f.state().buttonState(), QString::fromLatin1(state));
            // The click itself succeeds, as the item is there to be hit, but the button ignores
            // it, so the count stays at 1. This is what stops a form from being sent twice.
            QVERIFY(f.driver().click(button()));
            QCOMPARE(presses(), 1);
        }
        commonUtils::prepareButtonState("Loading"); // not a state: idle
        QCOMPARE(f.state().buttonState(), QStringLiteral("idle"));

        commonUtils::apiFailButtonWork();
        QCOMPARE(f.state().buttonState(), QStringLiteral("fail"));
        f.driver().settle();
        QVERIFY(f.driver().item("rmFailFace"));
        QVERIFY(f.driver().click(button()));
        QCOMPARE(presses(), 1);
        // Nothing in the test resets the state: the fail state ends by itself, and the test waits
        // up to 4 seconds for that. Until then the button refuses presses.
        QTRY_COMPARE_WITH_TIMEOUT(f.state().buttonState(), QStringLiteral("idle"), 4000);
        QVERIFY(f.driver().click(button()));
        QCOMPARE(presses(), 2);
    }

    // QML reaches the states of the program that owns its engine: an engine
    // no program owns sees none, even while another program runs.
    void qmlReachesTheStatesOfItsOwnProgram()
    {
        // Builds a small object whose typed properties read AppStates inside the given engine, so
        // the answer depends on the engine alone. The component dies on return, and the caller
        // owns the object.
        const auto statesIn = [](QQmlEngine& engine) {
            QQmlComponent component(&engine);
            component.setData("import QtQml\nimport Quelvo\nQtObject {\n"
                              "    readonly property GlobalStateController v2: AppStates.v2\n"
                              "    readonly property GlobalController v1: AppStates.v1\n}\n",
                QUrl(QStringLiteral("qrc:/test/States.qml")));
            return std::unique_ptr<QObject>(component.create());
        };
        // The fixture's program registers the v2 state only.
        const std::unique_ptr<QObject> own = statesIn(f.driver().host().engine());
        QVERIFY(own);
        QCOMPARE(own->property("v2").value<QObject*>(), static_cast<QObject*>(&f.state()));
        QVERIFY(!own->property("v1").value<QObject*>());
        // Declared before the object made in it, so that the object is destroyed first and the
        // engine after it.
        QQmlEngine bare;
        // A bare engine needs the resource root as import path, or the Quelvo import would fail
        // and no object would be created.
        bare.addImportPath(QStringLiteral("qrc:/"));
        const std::unique_ptr<QObject> other = statesIn(bare);
        QVERIFY(other);
        QVERIFY(!other->property("v2").value<QObject*>());
        // A missing state has to read as null quietly, without a QML warning.
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
    }

    void serverLogout_data()
    {
        QTest::addColumn<QVariant>("answer"); // invalid: Cancel
        QTest::addColumn<QStringList>("toasts");
        QTest::newRow("cancel") << QVariant() << QStringList();
        QTest::newRow("accepted") << QVariant::fromValue(Answer::json({{"message", "Logged out"}}))
                                  << QStringList{"Logged out successfully"};
        // The newest toast comes first, so the service's own message was shown before the closing
        // one. The user is logged out although the service failed.
        QTest::newRow("service fails") << QVariant::fromValue(Answer::json({{"message", "Database down"}}, 500))
                                       << QStringList{"Logged out with errors", "Database down"};
        // A rejected token ends in one toast, not two; once the session is closed, further toasts
        // are dropped.
        QTest::newRow("token rejected") << QVariant::fromValue(Answer::json({{"message", "Invalid Token"}}, 401))
                                        << QStringList{"Login Session Expired"};
    }
    void serverLogout()
    {
        QFETCH(QVariant, answer);
        QFETCH(QStringList, toasts);
        const QString path = SessionFixture::apiPath(true, "auth/logOut");
        // The answer is set before the request can go out. The cancel row sets none, as no request
        // is expected.
        if (answer.isValid())
            f.service().answer("POST", path, answer.value<Answer>());
        // The token is kept for the header check below, since log-out removes the stored one.
        const QString token = f.signIn();
        f.driver().go("/v2-dashboard/all-patients");
        f.state().setSelectedSideKey("allPatients");
        QSignalSpy drawer(&f.state(), &GlobalStateController::closeDrawerRequested);

        commonUtils::serverLogoutAction("right");
        // The selection is cleared and the drawer closed at once, before the user has answered the
        // dialog, so cancelling does not bring them back.
        QCOMPARE(f.state().selectedSideKey(), QString());
        QCOMPARE(drawer.count(), 1);
        QTRY_COMPARE(f.router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
        QVERIFY(f.driver().waitForItem("confirmOkButton"));
        QCOMPARE(f.driver().object("confirmDialog")->property("title").toString(), QStringLiteral("Are you sure?"));
        QCOMPARE(f.driver().item("confirmOkButton")->property("text").toString(), QStringLiteral("Logout"));
        QCOMPARE(f.driver().item("confirmCancelButton")->property("text").toString(), QStringLiteral("Cancel"));

        if (!answer.isValid()) {
            QVERIFY(f.driver().click("confirmCancelButton"));
            QTRY_VERIFY(!f.driver().item("confirmOkButton"));
            // Settling first gives a wrongly sent request time to arrive; otherwise the empty list
            // would prove nothing.
            f.driver().settle();
            QVERIFY(f.service().requests(path).isEmpty());
            QVERIFY(AuthHelper::isLoggedIn());
            QCOMPARE(f.router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
            QVERIFY(f.toasts().texts().isEmpty());
            return;
        }
        QVERIFY(f.driver().click("confirmOkButton"));
        // The log-out ends only after the service has answered, so the test polls until the token
        // is gone.
        QTRY_VERIFY(!AuthHelper::isLoggedIn());
        QTRY_COMPARE(f.toasts().texts(), toasts);
        const auto req = f.service().lastRequest(path);
        QVERIFY(req);
        QCOMPARE(req->bodyText(), QStringLiteral(R"({"skipMiddleWare":true})"));
        // The request must still carry the token, so the stored one may be removed only after it
        // has been sent.
        QCOMPARE(req->header("authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        QVERIFY(f.state().isSessionClosed());
    }

    void reloadAsksThenReloadsTheData()
    {
        f.signIn();
        f.state().setSelectedSideKey("clipboards");
        f.state().setButtonState("success");
        commonUtils::confirmReloadApplication();
        QCOMPARE(f.state().selectedSideKey(), QString());
        QVERIFY(f.driver().waitForItem("confirmOkButton"));
        QCOMPARE(f.driver().item("confirmOkButton")->property("text").toString(), QStringLiteral("Reload Application"));
        QVERIFY(f.driver().click("confirmOkButton"));
        // The emptied date is the sign that the reload ran. Unlike log-out, a reload keeps the
        // token and stays on the home route.
        QTRY_COMPARE(f.state().syncDate(), QString());
        QCOMPARE(f.state().buttonState(), QStringLiteral("idle"));
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
        QVERIFY(AuthHelper::isLoggedIn());
    }

    void menusFollowPageRights_data()
    {
        QTest::addColumn<QString>("pages");
        QTest::addColumn<QStringList>("disabledTop");
        QTest::addColumn<QStringList>("side");
        QTest::addColumn<int>("masterChildren");
        const QStringList all{"cabinWaiting", "allPrints", "allPayments", "allConfirmed", "allPendingPayment",
            "allTentative", "clipboards", "quickNotes", "v2Master"};
        QStringList noCabin = all;
        noCabin.removeAll("cabinWaiting");
        QStringList noMaster = all;
        noMaster.removeAll("v2Master");
        // A page that is not mentioned is allowed, so an empty object refuses nothing.
        QTest::newRow("no rights stored") << "{}" << QStringList() << all << 6;
        QTest::newRow("top refused") << R"({"allPatients":false,"v2Home":true})" << QStringList{"allPatients"} << all << 6;
        QTest::newRow("side and child refused") << R"({"cabinWaiting":false,"masterStaffManager":false})"
                                                << QStringList() << noCabin << 5;
        // -1 means that v2Master is not in the side menu at all, as opposed to a group with no
        // children left.
        QTest::newRow("group refused") << R"({"v2Master":false})" << QStringList() << noMaster << -1;
        // Only a real true allows a listed page: "yes" and 1 both refuse. The expected side list
        // joins mid(0, 1) and mid(2), which skips index 1, allPrints, and leaves eight keys.
        QTest::newRow("not a boolean refuses") << R"({"paymentDesk":"yes","allPrints":1})" << QStringList{"paymentDesk"}
                                               << QStringList(all.mid(0, 1) + all.mid(2)) << 6;
    }
    void menusFollowPageRights()
    {
        QFETCH(QString, pages);
        QFETCH(QStringList, disabledTop);
        QFETCH(QStringList, side);
        QFETCH(int, masterChildren);
        BizStaff staff;
        staff.accessLevel.pageControls = json::parse(pages.toStdString());
        staff.accessLevel.activityControls = json::Json::object();
        f.state().setCurrentStaff(staff);
        // prepareMenu() also reads the stored side bar setting, so the value is written before the
        // call.
        StorageHelper::write("showDesktopSideBar", false, StorageHelper::styleStoreName);
        f.state().prepareMenu();
        QVERIFY(!f.state().showDesktopSideBar());

        const auto& top = f.state().topMenu();
        // A refused top entry keeps its place, disabled and with another icon, so tab indexes stay
        // valid; a refused side entry is removed.
        QCOMPARE(top.size(), 5);
        QCOMPARE(f.state().topMenuIcons().size(), 5);
        QStringList disabled, sideKeys;
        for (int i = 0; i < top.size(); ++i) {
            if (!top[i].enabled) {
                disabled << top[i].key;
                QCOMPARE(f.state().topMenuIcons()[i].name, QStringLiteral("no_encryption_gmailerrorred"));
            } else {
                QCOMPARE(f.state().topMenuIcons()[i], top[i].icon);
            }
        }
        QCOMPARE(disabled, disabledTop);
        int children = -1;
        for (const ConnectedScreen& e : f.state().sideMenu()) {
            QVERIFY(e.enabled);
            sideKeys << e.key;
            if (e.key == "v2Master")
                children = int(e.children.size());
        }
        QCOMPARE(sideKeys, side);
        QCOMPARE(children, masterChildren);
        QCOMPARE(f.state().menuDefinition().size(), 14); // the definition itself never changes
        QCOMPARE(f.state().menuDefinition().last().children.size(), 6);

        // A tap on a refused tab only clears the selection; an allowed one opens.
        f.state().setSelectedSideKey("clipboards");
        // Index 1 is allPatients in the top menu, the tab that the "top refused" row disables.
        const int patients = 1;
        f.state().topBottomSelected(patients);
        f.driver().settle();
        QCOMPARE(f.state().selectedSideKey(), QString());
        QCOMPARE(f.router().currentRoute(), disabledTop.contains("allPatients") ? SessionFixture::home
                                                                               : QStringLiteral("/v2-dashboard/all-patients"));
        f.state().topBottomSelected(0);
        f.driver().settle();
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/v2-dashboard/v2-home"));
    }

    void activityRights()
    {
        f.state().setCurrentStaff(std::nullopt);
        // With no staff record loaded, an activity is refused.
        QVERIFY(!f.state().isActivityAllowed("add_data"));
        // Clears what that refusal may have shown, so the empty list checked below speaks only for
        // the allowed calls.
        f.toasts().closeAll();
        BizStaff staff;
        staff.accessLevel.pageControls = json::Json::object();
        staff.accessLevel.activityControls = json::Json{{"edit_data", true}, {"delete_data", false}};
        f.state().setCurrentStaff(staff);
        // add_data is not listed, and an unlisted activity is allowed; only delete_data, listed as
        // false, is refused, with a warning toast.
        QVERIFY(f.state().isActivityAllowed("add_data"));
        QVERIFY(f.state().isActivityAllowed("edit_data"));
        QVERIFY(f.toasts().texts().isEmpty());
        QVERIFY(!f.state().isActivityAllowed("delete_data"));
        QCOMPARE(f.toasts().texts(), QStringList{"Limited Access!"});
        QCOMPARE(f.driver().item("toast")->property("kind").toString(), QStringLiteral("warning"));
    }

    // Staff names by id, the one look-up of every v2 screen: empty for an
    // empty or unknown id, where list titles say "All".
    void staffNames_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("known") << "s2" << "Bo Lind" << "OPD @ Bo Lind";
        QTest::newRow("unknown") << "s9" << "" << "OPD @ All";
        QTest::newRow("empty") << "" << "" << "OPD @ All";
    }

    void staffNames()
    {
        QFETCH(QString, id);
        QFETCH(QString, name);
        QFETCH(QString, title);
        BizStaff ana;
        ana.id = QStringLiteral("s1");
        ana.staffName = QStringLiteral("Ana Ruiz");
        BizStaff bo;
        bo.id = QStringLiteral("s2");
        bo.staffName = QStringLiteral("Bo Lind");
        f.state().setBizStaffList({ana, bo});
        QCOMPARE(AppState::of(listQuery::Edition::V2), static_cast<AppState*>(&f.state()));
        QCOMPARE(AppState::staffName(listQuery::Edition::V2, id), name);
        // The record behind the name, for what else a screen reads of it.
        const BizStaff* staff = f.state().staffById(id);
        // staffById() gives null for an unknown or empty id, so the pointer must be tested before
        // use.
        QCOMPARE(staff ? staff->staffName : QStringLiteral("none"), name.isEmpty() ? QStringLiteral("none") : name);
        QCOMPARE(dynamicUtils::prescriberTitle(QStringLiteral("OPD"), id), title);
        // No v1 state in this shell: its names are empty.
        QCOMPARE(AppState::staffName(listQuery::Edition::V1, id), QString());
        // The state outlives the test, so the two staff are taken out again.
        f.state().setBizStaffList({});
    }

    // A form's own save button: the form becomes the session's open form; a
    // new set-up replaces the earlier button, and the button goes with its
    // owner.
    void formSaveButtonOfItsOwn()
    {
        // Held by a smart pointer so that the test can destroy the owner part-way through.
        auto owner = std::make_unique<QObject>();
        FormModel first;
        FormModel second;
        int firstSaves = 0;
        int secondSaves = 0;
        QPointer<FormAction> action;
        commonUtils::prepareFormSave(action, &first, owner.get(), [&] { ++firstSaves; });
        QCOMPARE(f.state().formKey(), first.formKey());
        // prepareFormSave() overwrites the pointer it is given, so a second guarded pointer is
        // needed to watch the first button disappear.
        QPointer<FormAction> earlier = action;
        action->trigger();
        QCOMPARE(firstSaves, 1);

        commonUtils::prepareFormSave(action, &second, owner.get(), [&] { ++secondSaves; });
        QCOMPARE(f.state().formKey(), second.formKey());
        QVERIFY(action != earlier);
        // The old button may be deleted on a later turn of the event loop, hence the polling.
        QTRY_VERIFY(earlier.isNull());
        action->trigger();
        QCOMPARE(secondSaves, 1);
        // The first form's callback must not run again, or saving the second form would also save
        // the first.
        QCOMPARE(firstSaves, 1);

        owner.reset();
        QVERIFY(action.isNull());
        // The forms die with this function but the state does not, so their key is removed from
        // it.
        f.state().setFormKey(QString());
    }

    void deviceDescriptionIsMadeOnce()
    {
        int asked = 0;
        bool refuse = true;
        // The reader captures both variables by reference, so changing refuse later alters what
        // the service already built will get.
        DeviceInfoService service([&] {
            ++asked;
            if (refuse)
                throw PlatformInfoError("no device id");
            return DeviceInfoService::readPlatform();
        });
        // A platform failure does not throw to the caller: it comes back as an object with error
        // and details.
        const json::Json failed = service.getDeviceInfo();
        QCOMPARE(failed.at("error").get<std::string>(), std::string("Failed to get platform info"));
        QCOMPARE(failed.at("details").get<std::string>(), std::string("no device id"));
        refuse = false;
        const json::Json first = service.getDeviceInfo();
        const json::Json second = service.getDeviceInfo();
        // Three calls, two reads: the failure was not kept, so the second call asked again, and
        // the third was served from the stored result.
        QCOMPARE(asked, 2);
        QCOMPARE(first, second);
        // The reader passes on to the real platform call, so this test expects to run on Windows.
        QCOMPARE(first.at("devicePlatform").get<std::string>(), std::string("Windows"));
        QVERIFY(!first.at("deviceId").get<std::string>().empty());
        QVERIFY(QRegularExpression("^\\d+\\.\\d+\\.\\d+$").match(QString::fromStdString(first.at("deviceOsVersion").get<std::string>())).hasMatch());
    }
};

#include "TestMain.h"
// The class is declared in a source file, so its moc output has to be included after it.
QUELVO_TEST_MAIN(TstState)
#include "tst_state.moc"
