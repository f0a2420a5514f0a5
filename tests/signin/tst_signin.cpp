// The sign-in screen in the real route table, against the stand-in service:
// a sign-in of each edition up to the workspace guard, every message of its
// fields, the refusals before and after the request, one request for a
// repeated Enter, the token removed on opening, toasts after a local log-out,
// the demo log-in, and the layout of every sign-in, sign-up and password
// screen at a small and a large window.
#include "AppFixture.h"
#include "BootStandIn.h"
#include "ScreenGeometry.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/deviceInfoService.h"
#include "modules/_auth/login/LoginController.h"
#include "phone/PhoneInput.h"
#include "routes/appPages.h"
#include "routes/routeGuards.h"

#include <QSignalSpy>
#include <QtTest>

using json::Json;

namespace {

// Sign-ins of both editions go to this path, since the edition is only known from the token in the
// answer. Every check that nothing was sent counts the requests recorded here.
const QString signInPath = QStringLiteral("/zorvikHubPro/_api/auth/signIn");
const QString platform = QStringLiteral("Quelvo.Platform");
const QString placeholderView = QStringLiteral("PlaceholderView");

// Notes every location asked of the workspace before its own guard decides.
class AskedFor : public RouteGuard {
public:
    // The list is borrowed and must outlive the route table that holds this guard. Here it is the
    // test object's `asked`, which outlives each run of the program.
    explicit AskedFor(QStringList* log) : m_log(log) {}
    std::optional<QString> redirectDelegate(const QString& location) override
    {
        m_log->append(location);
        // No redirect from here means the next guard still decides, so recording a location does
        // not change where the router ends up.
        return std::nullopt;
    }

private:
    QStringList* m_log;
};

// The program's route table, its two workspaces standing as empty frames that
// keep the real workspace guard behind a recorder of what was asked.
QList<Route> tableRecording(QStringList* asked)
{
    QList<Route> table = AppPages::routes();
    for (Route& r : table) {
        QString home;
        if (r.name() == QLatin1String("/v2-dashboard"))
            home = QStringLiteral("/v2-home");
        else if (r.name() == QLatin1String("/dashboard"))
            home = QStringLiteral("/home-page");
        else
            continue;
        // A new Route built from the name alone drops the real view, guards and children, so only
        // what is chained here remains. The recorder is added ahead of the real guard, so that a
        // location is noted even when that guard sends the user elsewhere. The one child is the
        // home, which makes the recorded location "/v2-dashboard/v2-home" or
        // "/dashboard/home-page".
        r = Route(r.name())
                .view(platform, placeholderView)
                .guard(std::make_shared<AskedFor>(asked))
                .guard(std::make_shared<EnsureAuthorizedMiddleware>())
                .children({Route(home).view(platform, placeholderView)});
    }
    return table;
}

// Every message of any kind while it lives.
class LogCapture {
public:
    // Installing a handler returns the one it replaces, which is kept both to be put back and to
    // be called from handle(). Qt takes a plain function pointer without user data, so the handler
    // reaches the list through static members, and only one capture may live at a time.
    LogCapture() : m_previous(qInstallMessageHandler(&handle)) { s_lines = &m_lines; s_previous = m_previous; }
    ~LogCapture()
    {
        // The old handler goes back first; after that nothing can be appended to the list that is
        // about to be destroyed.
        qInstallMessageHandler(m_previous);
        s_lines = nullptr;
    }
    // Plain substring search over whole messages, so a secret is found even inside a longer line
    // such as a dumped request body.
    bool mentions(const QString& text) const
    {
        for (const QString& line : m_lines) {
            if (line.contains(text))
                return true;
        }
        return false;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (s_lines)
            s_lines->append(message);
        // Messages are passed on, so the handler that was in place before still sees them during a
        // capture.
        if (s_previous)
            s_previous(type, context, message);
    }
    static inline QStringList* s_lines = nullptr;
    static inline QtMessageHandler s_previous = nullptr;
    QtMessageHandler m_previous;
    QStringList m_lines;
};

// An empty optional leaves the claim out altogether, which is a different token from one that says
// false; the sign-in test needs both. The issue time is the current second, so the token is fresh
// in each test.
QString tokenWith(std::optional<bool> isV2)
{
    Json claims = Json::object();
    claims["_id"] = BootStandIn::staffId.toStdString();
    claims["newDbName"] = BootStandIn::dbName.toStdString();
    if (isV2)
        claims["isV2"] = *isV2;
    claims["iat"] = QDateTime::currentSecsSinceEpoch();
    return BootStandIn::token(claims);
}

// Reads the storage itself and not the program's state, so it shows what would survive a restart.
// An empty result means no token is stored.
std::optional<QString> storedToken()
{
    return StorageHelper::readText(QStringLiteral("token"));
}

} // namespace

class TstSignIn : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<BootStandIn> boot;
    std::unique_ptr<ScreenDriver> d;
    // Filled by the AskedFor guards through a pointer, in the order the router asks. Empty means
    // that no workspace was ever tried.
    QStringList asked;

    GlobalStateController& gs() { return *GlobalStateController::find(); }
    QString buttonState() { return gs().buttonState(); }
    QList<StandInService::Request> signIns() const { return boot->service.requests(signInPath); }
    // A missing item gives a marker text and not an empty string, so a comparison with "" cannot
    // pass just because the field is absent.
    QString textOf(const QString& name) const
    {
        QQuickItem* item = d->item(name);
        return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
    }
    // The message shown under a field ("" when none shows).
    QString messageOf(const QString& errorLabel) const
    {
        // Unlike textOf(), a missing label counts as no message, so "" is the right expectation
        // whether the label is absent or blank.
        QQuickItem* label = d->item(errorLabel);
        return label ? label->property("text").toString() : QString();
    }

    // Opens the program on "/login"; `before` runs before the window loads.
    void run(const std::function<void()>& before = {})
    {
        d = fixture::start(
            false,
            [&](AppHost& h) {
                // Back from the fixture's silent service to the stand-in.
                AppSettings settings = AppSettings::current();
                settings.serviceHost = boot->service.baseUrl().toString();
                AppSettings::override(settings);
                h.router().setRoutes(tableRecording(&asked));
                if (before)
                    before();
            },
            QStringLiteral("/login"));
        QVERIFY(d->isRunning());
        QVERIFY(d->waitForItem(QStringLiteral("loginView")));
        // The view can exist before its controller has finished opening. Waiting for ready means
        // the stored token is already removed and toasts are let through again before a test types
        // or checks anything.
        QTRY_VERIFY(d->host().locator().find<LoginController>()->isReady());
    }

    // An empty argument leaves its field untouched, so no editing message appears for it. The
    // password is typed last and keeps the focus, which the test of the repeated Enter relies on.
    void fill(const QString& phone, const QString& user, const QString& password)
    {
        if (!phone.isEmpty())
            QVERIFY(d->type(QStringLiteral("login-phone-field"), phone));
        if (!user.isEmpty())
            QVERIFY(d->type(QStringLiteral("loginUserName"), user));
        if (!password.isEmpty())
            QVERIFY(d->type(QStringLiteral("loginPassword"), password));
    }

    void answerSignIn(StandInService::Answer answer) { boot->service.answer("POST", signInPath, std::move(answer)); }

private slots:
    void init()
    {
        asked.clear();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(fixture::openStorage(*dir));
        boot = std::make_unique<BootStandIn>();
        QVERIFY(boot->start());
        // The settings override reaches beyond one test, so the demo log-in is blanked each time.
        // Only demoFillsAndSignsIn() sets it again, before it calls run().
        AppSettings settings = AppSettings::current();
        settings.demoUser.clear();
        settings.demoPassword.clear();
        AppSettings::override(settings);
    }

    void cleanup()
    {
        // There is no driver when a test ended before run() created one.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        // The order matters: the program goes first, while the service and the storage it uses
        // still exist, and the storage is closed before its directory is deleted.
        d.reset();
        boot.reset();
        StorageHelper::close();
        dir.reset();
    }

    void signInOfEachEdition_data()
    {
        // The token's `isV2` claim: 1 true, 0 false, -1 absent.
        QTest::addColumn<int>("claim");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("apiSegment");
        QTest::newRow("professional") << 1 << "/v2-dashboard/v2-home" << "zorvikHubPro/_api/";
        QTest::newRow("standard") << 0 << "/dashboard/home-page" << "zorvikHub/_api/";
        // A token without the claim must lead to the same home and service segment as one that
        // says false.
        QTest::newRow("no edition claim") << -1 << "/dashboard/home-page" << "zorvikHub/_api/";
    }

    void signInOfEachEdition()
    {
        QFETCH(int, claim);
        // The row's number becomes the optional claim: -1 gives no value, 0 gives false and 1
        // gives true.
        const std::optional<bool> isV2 = claim < 0 ? std::nullopt : std::optional<bool>(claim == 1);
        QFETCH(QString, home);
        QFETCH(QString, apiSegment);
        const QString token = tokenWith(isV2);
        const QString password = QStringLiteral("Kx9!pass-word");
        answerSignIn(StandInService::Answer::json(Json{{"message", "Login Successful"}, {"data", token.toStdString()}}));
        run();
        // The day marker is filled and the crash-report user emptied beforehand; otherwise the
        // later checks that sign-in clears the one and sets the other could pass without anything
        // having happened.
        gs().setSyncDate(DateTimeHandler::todayDate());
        crash::reporter().clearUser();

        // Capture begins once the screen is open, so it covers the typing, the request and the
        // handling of the answer, which is where the password and the token pass through the
        // program.
        LogCapture log;
        fill(QStringLiteral("9876543210"), QStringLiteral("9123456780"), password);
        QVERIFY(d->click(QStringLiteral("signInButton")));
        // A first location asked of a workspace shows that the answer has been handled, so the
        // checks below need no waiting of their own.
        QTRY_VERIFY(!asked.isEmpty());

        // One request, without the token, its keys in order.
        QCOMPARE(signIns().size(), 1);
        const StandInService::Request request = signIns().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(!request.header("authorization"));
        const Json body = request.json();
        // The expected order is not alphabetical, so this comparison also relies on the Json type
        // keeping the keys in the order they arrived.
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys.append(QString::fromStdString(it.key()));
        QCOMPARE(keys, QStringList({"deviceInfo", "loginType", "countryCode", "regContact", "loginUserName",
                           "loginPassword"}));
        QCOMPARE(body["deviceInfo"], DeviceInfoService::_instance().getDeviceInfo());
        QCOMPARE(body["loginType"], Json("Admin"));
        QCOMPARE(body["countryCode"], Json("91"));
        QCOMPARE(body["regContact"], Json("9876543210"));
        QCOMPARE(body["loginUserName"], Json("9123456780"));
        QCOMPARE(body["loginPassword"], Json(password.toStdString()));

        // The session: token, crash-report user, edition, cleared day marker,
        // and the edition's home asked for in place of the sign-in screen.
        QCOMPARE(storedToken(), std::optional<QString>(token));
        QCOMPARE(crash::reporter().userId(), BootStandIn::staffId);
        // A missing claim reads as the standard edition, hence false as the fallback.
        QCOMPARE(gs().isV2(), isV2.value_or(false));
        QVERIFY(gs().apiBaseUrl().endsWith(apiSegment));
        QCOMPARE(gs().syncDate(), QString());
        QVERIFY(!gs().isSessionClosed());
        QCOMPARE(asked.first(), home);
        // The sign-in screen must be replaced and not covered, or going back from the workspace
        // would return to it.
        QVERIFY(!d->router().history().contains(QStringLiteral("/login")));
        // The guard passes this first visit through the splash's reload.
        QVERIFY(QStringList({"/network-issue", "/splash"}).contains(d->router().currentRoute()));
        QVERIFY(!log.mentions(password));
        QVERIFY(!log.mentions(token));
    }

    // Messages show as the user edits a field, and all of them on submit.
    void fieldMessages_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        // The number of Backspaces pressed after typing. With "98" and 2 the field ends empty but
        // edited, which is what brings up the message for a required field.
        QTest::addColumn<int>("erase");
        QTest::addColumn<QString>("expectedText");
        QTest::addColumn<QString>("expectedMessage");
        const QString phone = QStringLiteral("login-phone-field");
        QTest::newRow("phone: too short") << phone << "98765" << 0 << "98765" << "Invalid mobile phone number";
        // This number has the full ten digits, so it is refused for its kind and not for its
        // length.
        QTest::newRow("phone: a fixed line") << phone << "1123456789" << 0 << "1123456789"
                                             << "Invalid mobile phone number";
        QTest::newRow("phone: emptied") << phone << "98" << 2 << "" << "This is Required";
        QTest::newRow("phone: a mobile") << phone << "9876543210" << 0 << "9876543210" << "";
        QTest::newRow("user: five digits") << "loginUserName" << "12345" << 0 << "12345"
                                           << "Value must have a length greater than or equal to 6.";
        // Letters never reach the field: "12ab3c4" becomes "1234", and its four characters then
        // fail the minimum of six.
        QTest::newRow("user: letters dropped") << "loginUserName" << "12ab3c4" << 0 << "1234"
                                               << "Value must have a length greater than or equal to 6.";
        QTest::newRow("user: six digits") << "loginUserName" << "123456" << 0 << "123456" << "";
        // An emptied user name fails the numeric rule first, so the message about length does not
        // appear.
        QTest::newRow("user: emptied") << "loginUserName" << "1" << 1 << "" << "Value must be numeric.";
        QTest::newRow("password: emptied") << "loginPassword" << "x" << 1 << "" << "This field cannot be empty.";
        // The two spaces stay in the field as typed, yet count as empty.
        QTest::newRow("password: blank") << "loginPassword" << "  " << 0 << "  " << "This field cannot be empty.";
        QTest::newRow("password: any text") << "loginPassword" << "p@ss w0rd" << 0 << "p@ss w0rd" << "";
    }

    void fieldMessages()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(int, erase);
        QFETCH(QString, expectedText);
        QFETCH(QString, expectedMessage);
        run();
        QVERIFY(d->type(field, typed));
        for (int i = 0; i < erase; ++i)
            d->key(Qt::Key_Backspace);
        d->settle();
        QCOMPARE(textOf(field), expectedText);
        // The phone input names its label with a hyphen, "login-phone-field-error", while the
        // other fields append a word, as in "loginUserNameError". The hyphen in the tested prefix
        // keeps "loginUserName" out of the first case.
        const QString errorLabel = field.startsWith(QLatin1String("login-")) ? field + QStringLiteral("-error")
                                                                             : field + QStringLiteral("Error");
        QCOMPARE(messageOf(errorLabel), expectedMessage);
        QVERIFY(signIns().isEmpty());
    }

    void invalidFormSendsNothing()
    {
        run();
        // The phone is valid, so the user name is the first invalid field and should receive the
        // focus.
        fill(QStringLiteral("9876543210"), QString(), QString());
        QVERIFY(d->click(QStringLiteral("signInButton")));
        QCOMPARE(messageOf(QStringLiteral("loginUserNameError")), QStringLiteral("Value must be numeric."));
        QCOMPARE(messageOf(QStringLiteral("loginPasswordError")), QStringLiteral("This field cannot be empty."));
        QTRY_VERIFY(d->item(QStringLiteral("loginUserName"))->hasActiveFocus()); // the first invalid field
        // Fields that fail the form's check leave the button idle and raise no toast. A bad phone
        // number takes the other path, with the "fail" state and a toast, as
        // invalidMasterContact() shows.
        QCOMPARE(buttonState(), QStringLiteral("idle"));
        QVERIFY(signIns().isEmpty());
        QCOMPARE(d->host().toasts().count(), 0);
    }

    void passwordRevealToggles()
    {
        run();
        fill(QString(), QString(), QStringLiteral("secret"));
        // TextInput.Normal is 0, TextInput.Password 2.
        QQuickItem* input = d->item(QStringLiteral("loginPassword"));
        QCOMPARE(input->property("echoMode").toInt(), 2);
        QVERIFY(d->click(QStringLiteral("loginPasswordReveal")));
        QCOMPARE(input->property("echoMode").toInt(), 0);
        QVERIFY(d->click(QStringLiteral("loginPasswordReveal")));
        QCOMPARE(input->property("echoMode").toInt(), 2);
    }

    void invalidMasterContact_data()
    {
        QTest::addColumn<QString>("phone");
        QTest::newRow("empty") << "";
        QTest::newRow("a fixed line") << "1123456789";
        QTest::newRow("too short") << "987654";
    }

    void invalidMasterContact()
    {
        QFETCH(QString, phone);
        run();
        QSignalSpy toasts(&d->host().toasts(), &ToastCenter::shown);
        // User name and password are valid in every row, so only the check of the phone number can
        // stop the sign-in.
        fill(phone, QStringLiteral("9123456780"), QStringLiteral("secret"));
        QVERIFY(d->click(QStringLiteral("signInButton")));
        QTRY_COMPARE(buttonState(), QStringLiteral("fail"));
        QCOMPARE(toasts.count(), 1);
        // Argument 1 of the signal is the toast's text and argument 2 its kind.
        QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("Invalid Master Contact"));
        QCOMPARE(toasts.at(0).at(2).toString(), QStringLiteral("error"));
        // The button leaves "fail" by itself, without any input, and has four seconds to do so
        // here.
        QTRY_COMPARE_WITH_TIMEOUT(buttonState(), QStringLiteral("idle"), 4000);
        QVERIFY(signIns().isEmpty());
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/login"));
    }

    // A refused sign-in shows the client's toast only; an answer without a
    // token is refused too. Nothing is stored either way.
    void failedSignIn_data()
    {
        QTest::addColumn<StandInService::Answer>("answer");
        QTest::addColumn<QString>("toast");
        // The error name before the colon is cut off, so the user reads only "Invalid
        // Credentials".
        QTest::newRow("refused") << StandInService::Answer::json(
            Json{{"message", "NotAcceptableError: Invalid Credentials"}}, 406) << "Invalid Credentials";
        // A message of success is not enough: without a usable token in `data` the sign-in counts
        // as failed.
        QTest::newRow("no token") << StandInService::Answer::json(Json{{"message", "Login Successful"}, {"data", nullptr}})
                                  << "Something Went Wrong";
        QTest::newRow("not a token") << StandInService::Answer::json(
            Json{{"message", "Login Successful"}, {"data", "not-a-token"}}) << "Something Went Wrong";
    }

    void failedSignIn()
    {
        QFETCH(StandInService::Answer, answer);
        QFETCH(QString, toast);
        answerSignIn(answer);
        run();
        QSignalSpy toasts(&d->host().toasts(), &ToastCenter::shown);
        fill(QStringLiteral("9876543210"), QStringLiteral("9123456780"), QStringLiteral("secret"));
        QVERIFY(d->click(QStringLiteral("signInButton")));
        QTRY_COMPARE(buttonState(), QStringLiteral("fail"));
        QCOMPARE(signIns().size(), 1);
        QCOMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).at(1).toString(), toast);
        QVERIFY(!storedToken());
        QTRY_COMPARE_WITH_TIMEOUT(buttonState(), QStringLiteral("idle"), 4000);
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/login"));
        QVERIFY(asked.isEmpty());
    }

    void repeatedEnterSendsOneRequest()
    {
        // The delay keeps the first request open long enough for the second Enter and the click to
        // arrive while it is still under way.
        answerSignIn(StandInService::Answer::json(Json{{"message", "NotAcceptableError: Invalid Credentials"}}, 406)
                .after(std::chrono::milliseconds(600)));
        run();
        fill(QStringLiteral("9876543210"), QStringLiteral("9123456780"), QStringLiteral("secret"));
        QQuickItem* password = d->item(QStringLiteral("loginPassword"));
        QVERIFY(password->hasActiveFocus());
        d->key(Qt::Key_Return);
        // Waits until the service has the request, so the presses that follow surely come after
        // the first one was sent.
        QVERIFY(d->waitFor([&] { return signIns().size() == 1; }));
        QCOMPARE(buttonState(), QStringLiteral("loading"));
        // Enter again in the field (submitting took the focus from it), and the button.
        password->forceActiveFocus();
        d->key(Qt::Key_Return);
        QVERIFY(d->click(QStringLiteral("signInButton")));
        QTRY_COMPARE(buttonState(), QStringLiteral("fail"));
        // Gives a wrongly sent second request time to arrive before the requests are counted.
        d->settle();
        QCOMPARE(signIns().size(), 1);

        // Once the answer is in, Enter signs in again.
        password->forceActiveFocus();
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return signIns().size() == 2; }));
        QTRY_COMPARE(buttonState(), QStringLiteral("fail")); // nothing left under way
    }

    void openingRemovesTheStoredTokenOnly()
    {
        run([&] {
            boot->signIn();
            // An unrelated entry, there to show that opening the screen removes the token and does
            // not wipe the whole storage.
            StorageHelper::write(QStringLiteral("strokeColor"), 3);
        });
        QVERIFY(!storedToken());
        QVERIFY(!AuthHelper::isLoggedIn());
        QCOMPARE(StorageHelper::readWhole(QStringLiteral("strokeColor")), std::optional<qint64>(3));
    }

    // After a local log-out toasts are dropped until the sign-in screen is
    // ready; from then on a failed sign-in shows its toast.
    void toastsReturnWithTheScreen()
    {
        answerSignIn(StandInService::Answer::json(Json{{"message", "NotAcceptableError: Invalid Credentials"}}, 406));
        run();
        // Must follow run(), since opening the sign-in screen would remove a token stored earlier.
        boot->signIn();
        commonUtils::localLogoutAction(QStringLiteral("Login Session Expired"));
        d->settle();
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/network-issue"));
        QVERIFY(gs().isSessionClosed());

        // The spy starts after the log-out, so it counts only what follows: the banner must leave
        // it at 0, and the failed sign-in then brings it to 1.
        QSignalSpy toasts(&d->host().toasts(), &ToastCenter::shown);
        commonWidgets::myMaterialBanner(Json{{"message", "Saved"}});
        QCOMPARE(toasts.count(), 0);

        d->open(QStringLiteral("/login"));
        QTRY_VERIFY(d->host().locator().find<LoginController>()->isReady());
        QVERIFY(!gs().isSessionClosed());
        fill(QStringLiteral("9876543210"), QStringLiteral("9123456780"), QStringLiteral("secret"));
        QVERIFY(d->click(QStringLiteral("signInButton")));
        QTRY_COMPARE(toasts.count(), 1);
        QCOMPARE(toasts.at(0).at(1).toString(), QStringLiteral("Invalid Credentials"));
    }

    void demoFillsAndSignsIn()
    {
        const QString token = tokenWith(true);
        answerSignIn(StandInService::Answer::json(Json{{"message", "Login Successful"}, {"data", token.toStdString()}}));
        AppSettings settings = AppSettings::current();
        settings.demoUser = QStringLiteral("9988776655");
        settings.demoPassword = QStringLiteral("demo-Pass#1");
        AppSettings::override(settings);
        run();
        // A country chosen before is set back to India.
        d->host().locator().find<LoginController>()->phoneController()->setIsoCode(QStringLiteral("GB"));

        // What the inputs show as the request goes out, before the screen is left.
        QStringList shown;
        connect(&boot->service, &StandInService::requestReceived, this, [&] {
            // Only the first request is noted; later ones would read fields of a screen that may
            // already be gone.
            if (shown.isEmpty())
                shown = {textOf(QStringLiteral("login-phone-field")), textOf(QStringLiteral("loginUserName")),
                    textOf(QStringLiteral("loginPassword"))};
        });
        QVERIFY(d->click(QStringLiteral("authFooterLeftButton")));
        // value(0) gives an empty string while the list is still empty, so polling never reads
        // past its end.
        QTRY_COMPARE(asked.value(0), QStringLiteral("/v2-dashboard/v2-home"));
        // The one demo user fills both the phone number and the user name.
        QCOMPARE(shown, QStringList({settings.demoUser, settings.demoUser, settings.demoPassword}));
        QCOMPARE(signIns().size(), 1);
        const Json body = signIns().first().json();
        QCOMPARE(body["countryCode"], Json("91"));
        QCOMPARE(body["regContact"], Json("9988776655"));
        QCOMPARE(body["loginUserName"], Json("9988776655"));
        QCOMPARE(body["loginPassword"], Json("demo-Pass#1"));
        QCOMPARE(storedToken(), std::optional<QString>(token));
    }

    void demoWithoutSettingsSendsNothing()
    {
        run();
        // A build without a demo log-in does not offer it.
        QVERIFY(!d->item(QStringLiteral("authFooterLeftButton")));
        // With no button to press, the controller is called directly. Empty demo settings leave
        // the fields empty, and the form's own check then stops the sign-in.
        d->host().locator().find<LoginController>()->demoCredentials();
        QCOMPARE(textOf(QStringLiteral("loginUserName")), QString());
        QCOMPARE(textOf(QStringLiteral("loginPassword")), QString());
        QCOMPARE(messageOf(QStringLiteral("loginUserNameError")), QStringLiteral("Value must be numeric."));
        QCOMPARE(messageOf(QStringLiteral("loginPasswordError")), QStringLiteral("This field cannot be empty."));
        d->settle();
        QVERIFY(signIns().isEmpty());
        QCOMPARE(buttonState(), QStringLiteral("idle"));
    }

    // Both flows open on top of the sign-in screen, which stays below.
    void flowsOpenOnTop_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("route");
        QTest::newRow("forgot password") << "forgotPasswordButton" << "/login/forget-init";
        QTest::newRow("register") << "authFooterRight" << "/login/sign-up-init";
    }

    void flowsOpenOnTop()
    {
        QFETCH(QString, button);
        QFETCH(QString, route);
        run();
        QVERIFY(d->click(button));
        QTRY_COMPARE(d->router().currentRoute(), route);
        QCOMPARE(d->router().history(), QStringList({"/login", route}));
    }

    // Every screen of the sign-in frame, as the window opens it: its button
    // lies wholly above the footer (or the window's end) and its phone number
    // shows ten digits whole.
    void authScreensShowTheirButtonAndNumber_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("phone");
        const struct {
            const char* route;
            const char* button;
            const char* phone;
        } screens[] = {
            {"/login", "signInButton", "login-phone-field"},
            {"/login/sign-up-init", "sendOtpButton", "signup-phone-field"},
            {"/login/sign-up-init/sign-up-otp", "verifyButton", ""},
            {"/login/sign-up-init/sign-up-otp/sign-up-form", "signUpButton", ""},
            {"/login/forget-init", "sendOtpButton", "forget-phone-field"},
            {"/login/forget-init/forget-otp", "verifyOtpButton", ""},
            {"/login/forget-init/forget-otp/forget-form", "setPasswordButton", ""},
        };
        // Seven screens at two sizes give fourteen rows, named like "1024x700 /login".
        for (const QSize size : {QSize(1024, 700), QSize(1600, 1000)})
            for (const auto& screen : screens)
                QTest::addRow("%dx%d %s", size.width(), size.height(), screen.route)
                    << size << screen.route << screen.button << screen.phone;
    }
    void authScreensShowTheirButtonAndNumber()
    {
        QFETCH(QSize, size);
        QFETCH(QString, route);
        QFETCH(QString, button);
        QFETCH(QString, phone);
        run();
        d->window()->resize(size);
        // Resizing takes effect later, so positions are read only once the window reports the new
        // size.
        QVERIFY(d->waitFor([&] { return d->window()->size() == size; }));
        // A code under way, as the first screen of each flow leaves it.
        gs().setOtp(QStringLiteral("482913"));
        // The later sign-up screens go back to "/login" unless both the code and the staff id are
        // set.
        gs().setStaffId(BootStandIn::staffId);
        if (route != QLatin1String("/login"))
            d->go(route, {{"countryCode", "91"}, {"regContact", "9876543210"}, {"otp", "482913"}});
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == route; }));
        QQuickItem* action = d->waitForItem(button);
        QVERIFY(action);
        QQuickItem* footer = d->item(QStringLiteral("authFooter"));
        // Scene coordinates grow downwards, so the footer's top edge is the lowest point the
        // button may reach; without a footer it is the window's height.
        const qreal end = footer ? sceneRectOf(footer).top() : d->window()->height();
        QVERIFY2(d->waitFor([&] { return sceneRectOf(action).bottom() <= end; }),
            qPrintable(QStringLiteral("button ends at %1, the view at %2").arg(sceneRectOf(action).bottom()).arg(end)));
        // A button pushed out above the window would pass the check of its lower edge, so the
        // upper edge is checked too.
        QVERIFY(sceneRectOf(action).top() >= 0);
        if (!phone.isEmpty())
            QVERIFY(showsTenDigits(d->item(phone)));
    }
};

#include "TestMain.h"
// The test class is declared in a .cpp file, so its moc output has to be included here for the
// Q_OBJECT code to be built.
QUELVO_TEST_MAIN(TstSignIn)
#include "tst_signin.moc"
