// The REST client against the stand-in service over real HTTP: addressing
// and headers, every row of the failure handling, the crash reports and
// their redaction, and the session ending once however many requests fail.
#include "SessionFixture.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/fileHelper.h"
#include "lockedFiles/sentryInterceptor.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/storageHelper.h"

#include <QPointer>
#include <QRegularExpression>
#include <QtTest>

#include <atomic>

using Answer = StandInService::Answer;
using testsupport::runTask;

using Script = std::function<void(SessionFixture&)>;
// Lets a QVariant hold a Script, so that a data row can carry the function that prepares its
// failure. It has to stand at global scope, before the type is used as a column.
Q_DECLARE_METATYPE(Script)

namespace {

json::Json ok(const json::Json& data = json::Json::object())
{
    return json::Json{{"message", "Done"}, {"data", data}};
}

// Reports captured since the first call: counted as they are captured, since
// the reporter keeps only its last few bodies and a count of those stops
// growing once the run has made that many.
int reportCount()
{
    static std::atomic_int count = 0;
    // The static makes the connection once, on the first call, so callers take a count before the
    // action and compare it afterwards. Without a receiver object the lambda runs in the thread
    // that emits the signal, hence the atomic counter.
    static const QMetaObject::Connection counting = QObject::connect(&crash::reporter(),
        &crash::Reporter::reportCaptured, [](const QByteArray&) { ++count; });
    return count;
}

} // namespace

// One fixture serves the whole run: it is started once, and init() resets it before every case and
// every data row. Whatever a case changes beyond what reset() restores would be seen by the next
// one.
class TstApi : public QObject {
    Q_OBJECT
    SessionFixture f;

    // Waits for the request to end and hands back its value or its error, so a failing request can
    // be examined like any other result. The defaults fit the usual call, a POST with the token.
    testsupport::TaskResult<json::Json> call(const QString& path, json::Json body = json::Json::object(),
        bool withToken = true, const QString& method = QStringLiteral("POST"))
    {
        return runTask(BasicApiProvider::jsonApi(path, method, std::move(body), withToken));
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase()
    {
        // Needs the driver, so it has to come before stop().
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }
    void init() { f.reset(); }

    // ---- addressing and headers ----

    void preSignInPathsGoToTheProfessionalEditionWithoutToken_data()
    {
        QTest::addColumn<QString>("path");
        // The rows come from the client's own list, so a path added there is tested without a
        // change here.
        for (const QString& p : BasicApiProvider::preSignInPaths())
            QTest::newRow(qPrintable(p)) << p;
    }
    void preSignInPathsGoToTheProfessionalEditionWithoutToken()
    {
        QFETCH(QString, path);
        f.service().setDefaultAnswer(Answer::json(ok()));
        // The stored token names the standard edition in the first round and the professional one
        // in the second, yet both rounds expect the professional address: the edition of a stored
        // token must not matter before sign-in.
        for (bool v2 : {false, true}) {
            f.signIn(v2);
            const auto r = call(path, json::Json::object(), false);
            QVERIFY2(r.value, qPrintable(r.errorText));
            const auto req = f.service().lastRequest();
            QVERIFY(req);
            QCOMPARE(req->path, SessionFixture::apiPath(true, path));
            QCOMPARE(req->method, QByteArray("POST"));
            // signIn() has stored a token, so the missing header shows that withToken = false kept
            // it out, not that there was none to send.
            QVERIFY(!req->header("authorization"));
            QCOMPARE(req->header("content-type"), std::optional<QByteArray>("application/json"));
        }
    }

    void signedInCallsUseTheTokensEdition_data()
    {
        QTest::addColumn<std::optional<bool>>("isV2");
        QTest::addColumn<bool>("expectV2");
        QTest::newRow("standard") << std::optional<bool>(false) << false;
        QTest::newRow("professional") << std::optional<bool>(true) << true;
        // An empty optional builds a token without the claim, the third case beside true and
        // false; it has to be treated like false.
        QTest::newRow("no claim: standard") << std::optional<bool>() << false;
    }
    void signedInCallsUseTheTokensEdition()
    {
        QFETCH(std::optional<bool>, isV2);
        QFETCH(bool, expectV2);
        f.service().setDefaultAnswer(Answer::json(ok()));
        const QString token = f.signIn(isV2);
        // signIn() has already prepared the base addresses, so the state must show the edition
        // before any request goes out.
        QCOMPARE(f.state().isV2(), expectV2);
        QVERIFY(f.state().mediaBaseUrl().endsWith(expectV2 ? "zorvikHubPro/_media/" : "zorvikHub/_media/"));

        const auto r = call(QStringLiteral("common/getAll"), json::Json{{"useModel", "Member"}});
        QVERIFY2(r.value, qPrintable(r.errorText));
        QCOMPARE(r.value->at("message").get<std::string>(), std::string("Done"));
        const auto req = f.service().lastRequest();
        QCOMPARE(req->path, SessionFixture::apiPath(expectV2, "common/getAll"));
        QCOMPARE(req->header("authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
        // Compares the exact text, which also fixes the compact form without spaces.
        QCOMPARE(req->bodyText(), QStringLiteral(R"({"useModel":"Member"})"));

        // The three update paths go as PUT, as their callers ask.
        const auto put = call(QStringLiteral("general/updateOne"), json::Json{{"useUpdateWhere", {{"_id", "a1"}}}},
            true, QStringLiteral("PUT"));
        QVERIFY(put.value);
        QCOMPARE(f.service().lastRequest()->method, QByteArray("PUT"));
        QCOMPARE(f.service().lastRequest()->path, SessionFixture::apiPath(expectV2, "general/updateOne"));
    }

    void contentLengthCountsUtf8Bytes()
    {
        f.service().setDefaultAnswer(Answer::json(ok()));
        f.signIn();
        // 58 bytes of JSON text.
        const json::Json ascii{{"useModel", "Patient"}, {"useWhere", {{"status", 1}}}, {"usePage", 1}};
        // In plain ASCII, bytes and characters are equally many, so this body alone could not tell
        // a byte count from a character count; the next one can.
        QCOMPARE(json::writeBytes(ascii).size(), 58);
        QVERIFY(call("general/getAll", ascii).value);
        QCOMPARE(f.service().lastRequest()->header("content-length"), std::optional<QByteArray>("58"));

        const json::Json hindi{{"name", "नमस्ते ₹ 250.0"}, {"fee", 250.0}};
        const QByteArray text = json::writeBytes(hindi);
        // Makes sure the sample can show the difference. Its six Devanagari code points and the
        // rupee sign take three bytes each in UTF-8 but one UTF-16 unit each, so the byte count is
        // 14 higher.
        QVERIFY(text.size() > QString::fromUtf8(text).size());
        QVERIFY(call("general/insertOne", hindi).value);
        const auto req = f.service().lastRequest();
        QCOMPARE(req->header("content-length"), std::optional<QByteArray>(QByteArray::number(text.size())));
        QCOMPARE(req->body, text);
        QVERIFY(req->bodyText().contains(QStringLiteral("250.0")));
    }

    void missingTokenEndsTheSessionAndTheRequestStillGoes()
    {
        f.service().setDefaultAnswer(Answer::json(json::Json{{"message", "Invalid Token"}}, 401));
        // No signIn() comes before this, so the store holds no token. This unrelated value is
        // there to show that ending the session empties the whole store.
        StorageHelper::write(QStringLiteral("strokeColor"), 0);
        const auto r = call(QStringLiteral("general/getAll"));
        QVERIFY(r.failed());
        const auto req = f.service().lastRequest();
        QVERIFY(req);
        // The fallback "-" turns a missing header into a failed comparison. Trimming removes any
        // space left after "Bearer" where the token would stand.
        QCOMPARE(req->header("authorization").value_or("-").trimmed(), QByteArray("Bearer"));
        // The missing token and the 401 answer are both reasons to end the session, yet the user
        // may be told only once.
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Login Session Expired")});
        QVERIFY(f.state().isSessionClosed());
        QVERIFY(!StorageHelper::read(QStringLiteral("strokeColor")));
    }

    // ---- the failure handling ----

    void failureHandling_data()
    {
        QTest::addColumn<Script>("script");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("route");       // where the user ends up
        QTest::addColumn<QVariant>("networkIssue"); // the route's "isNetworkIssue", invalid for none
        QTest::addColumn<bool>("reported");
        QTest::addColumn<bool>("sessionEnds");

        // The professional path, because failureHandling() signs in with the default edition; an
        // answer scripted for the other path would never be asked for.
        const QString path = SessionFixture::apiPath(true, "general/getAll");
        const QString net = QStringLiteral("/network-issue");
        const QString stay = SessionFixture::home;
        // The closures copy the path and the answer, since the rows run after this function and
        // its locals are gone.
        auto answer = [path](Answer a) { return Script([path, a](SessionFixture& f) { f.service().answer("POST", path, a); }); };
        auto message = [answer](const json::Json& m, int status) { return answer(Answer::json({{"message", m}}, status)); };

        QTest::newRow("refused") << Script([](SessionFixture& f) {
            // A port that was open a moment ago and is closed now.
            StandInService dead;
            QVERIFY(dead.start());
            const QString base = dead.baseUrl().toString();
            // The address is read while the service still listens; once it stops, connections to
            // that port are refused.
            dead.stopListening();
            // Works because scripts run after signIn(), which derives the base address from the
            // token and would otherwise overwrite this one.
            f.state().setApiBaseUrl(base + QStringLiteral("zorvikHubPro/_api/"));
        })
                                 << "Server Not Available!" << net << QVariant(false) << true << false;
        // The answer never completes, so the 400 ms limit set in failureHandling() ends the
        // request. This is the one row that expects isNetworkIssue to be true; a refused
        // connection gives false.
        QTest::newRow("receive time-out") << answer(Answer::stalled()) << "Server Not Available!" << net
                                          << QVariant(true) << true << false;
        QTest::newRow("500 with message") << message("Database unavailable", 500) << "Database unavailable" << net
                                          << QVariant(false) << true << false;
        // A message that is not text is shown in its JSON form, so the number 42 becomes "42".
        QTest::newRow("500 message not text") << message(42, 500) << "42" << net << QVariant(false) << true << false;
        QTest::newRow("500 without message") << answer(Answer::json({{"data", 1}}, 500)) << "Something Went Wrong"
                                             << net << QVariant(false) << true << false;
        QTest::newRow("500 empty body") << answer(Answer::empty(500)) << "Something Went Wrong" << net
                                        << QVariant(false) << true << false;
        QTest::newRow("502 HTML page") << answer(Answer::html("<html><body>Bad Gateway</body></html>", 502))
                                       << "Server Not Available!" << net << QVariant(false) << true << false;
        // The status alone does not make a success: an HTML page in place of JSON is handled like
        // the 502 page above, as happens behind a Wi-Fi sign-in page.
        QTest::newRow("200 HTML page") << answer(Answer::html("<html><body>Sign in to Wi-Fi</body></html>", 200))
                                       << "Server Not Available!" << net << QVariant(false) << true << false;
        QTest::newRow("200 empty body") << answer(Answer::empty(200)) << "Something Went Wrong" << net
                                        << QVariant(false) << true << false;
        // The toast shows what follows the "NotAcceptableError: " prefix. Such a refusal concerns
        // the user's input, so the screen stays, and with status 406 no crash report is made.
        QTest::newRow("406 not acceptable") << message("NotAcceptableError: Contact already registered", 406)
                                            << "Contact already registered" << stay << QVariant() << false << false;
        // Cut at each "NotAcceptableError: ", the message falls into "Error: ", "Slot taken " and
        // "again"; the second piece is shown, trailing space included. The text makes the user
        // stay on the screen whatever the status, but only a 406 goes unreported, so this 400 is
        // reported.
        QTest::newRow("400 not acceptable, repeated prefix")
            << message("Error: NotAcceptableError: Slot taken NotAcceptableError: again", 400) << "Slot taken " << stay
            << QVariant() << true << false;
        // The session ends on the same route as a network failure, but without the isNetworkIssue
        // argument, which the invalid QVariant stands for.
        QTest::newRow("401 Invalid Token") << message("Invalid Token", 401) << "Login Session Expired" << net
                                           << QVariant() << true << true;
        // The session message wins over the not-acceptable prefix: the session ends instead of the
        // screen staying, while the 406 still keeps it out of the reports.
        QTest::newRow("406 Invalid Token") << message("NotAcceptableError: Invalid Token", 406)
                                           << "Login Session Expired" << net << QVariant() << false << true;
        QTest::newRow("Invalid Login!") << message("Invalid Login!", 403) << "Login Session Expired" << net
                                        << QVariant() << true << true;
        // Another wording that ends the session; it is longer than the plain "Invalid Token" and
        // does not contain it.
        QTest::newRow("malformed token")
            << message("FastifyError [FST_JWT_AUTHORIZATION_TOKEN_INVALID]: Authorization token is invalid: The token is malformed.", 401)
            << "Login Session Expired" << net << QVariant() << true << true;
    }
    void failureHandling()
    {
        QFETCH(Script, script);
        QFETCH(QString, toast);
        QFETCH(QString, route);
        QFETCH(QVariant, networkIssue);
        QFETCH(bool, reported);
        QFETCH(bool, sessionEnds);

        f.signIn();
        // Has to follow signIn(), because a script may replace the base address that signIn()
        // sets.
        script(f);
        // Long enough for the local answers and short enough for the stalled row. reset() puts the
        // timeouts back before the next row.
        BasicApiProvider::_instance().httpClient().setTimeouts({{}, {}, std::chrono::milliseconds(400)});
        const int reportsBefore = reportCount();

        const auto r = call(QStringLiteral("general/getAll"), json::Json{{"useModel", "Patient"}});
        // Lets the navigation set off by the failure finish, since the route, its arguments and
        // the history are read below.
        f.driver().settle();

        QVERIFY(r.finished);
        QVERIFY(r.failed());
        QVERIFY(!r.errorText.isEmpty());
        QCOMPARE(f.toasts().texts(), QStringList{toast});
        QCOMPARE(f.router().currentRoute(), route);
        // An invalid QVariant demands that the argument be absent, which is stricter than being
        // false.
        if (networkIssue.isValid())
            QCOMPARE(f.router().arguments().value("isNetworkIssue"), networkIssue);
        else
            QVERIFY(!f.router().arguments().contains("isNetworkIssue"));
        // The failure page opens over the screen, which stays underneath.
        if (networkIssue.isValid()) {
            QCOMPARE(f.router().history(), (QStringList{SessionFixture::home, route}));
            QVERIFY(f.router().arguments().value("overScreen").toBool());
        }
        // Asks whether there was a report, not how many.
        QCOMPARE(reportCount() > reportsBefore, reported);
        QCOMPARE(AuthHelper::isLoggedIn(), !sessionEnds);
        QCOMPARE(f.state().isSessionClosed(), sessionEnds);
        if (sessionEnds)
            QCOMPARE(f.state().syncDate(), QString());
    }

    // Failures on the way in start the splash again; failures over a
    // screen open one failure page over it, whose way back finds the
    // screen as it was.
    void failurePageOverAScreenOrInPlaceOfTheSplash()
    {
        f.signIn();
        f.service().setDefaultAnswer(Answer::json({{"message", "Database unavailable"}}, 500));
        // A QPointer turns null when the item is destroyed, so the comparison after going back
        // fails if the screen was rebuilt instead of kept.
        QPointer<QQuickItem> screen = f.driver().item(QStringLiteral("placeholderView"));
        QVERIFY(screen);
        QVERIFY(call(QStringLiteral("general/getAll")).failed());
        // The second failure finds the failure page already open and must not stack another, so
        // the history below still has two entries.
        QVERIFY(call(QStringLiteral("general/getAll")).failed());
        f.driver().settle();
        QCOMPARE(f.router().history(), (QStringList{SessionFixture::home, QStringLiteral("/network-issue")}));
        f.router().back();
        f.driver().settle();
        QCOMPARE(f.router().history(), QStringList{SessionFixture::home});
        QCOMPARE(f.driver().item(QStringLiteral("placeholderView")), screen.data());

        f.driver().open(QStringLiteral("/splash"));
        QVERIFY(call(QStringLiteral("general/getAll")).failed());
        f.driver().settle();
        // The splash is replaced, not covered: it is gone from the history, so there is no way
        // back to a start that has failed.
        QCOMPARE(f.router().history(), QStringList{QStringLiteral("/network-issue")});
        QVERIFY(!f.router().arguments().contains("overScreen"));
        QVERIFY(call(QStringLiteral("general/getAll")).failed());
        f.driver().settle();
        QCOMPARE(f.router().history(), QStringList{QStringLiteral("/network-issue")});
    }

    // A refusal without a session message during the start-up load: the
    // first starts again through the splash, the second in a row ends the
    // session instead of starting again for ever. A load that reached the
    // home counts as a break in the row.
    void unexpectedRefusalOnStartupIsBounded()
    {
        f.signIn();
        // This message is not one of those that end a session outright, so how often it comes in a
        // row at start-up decides.
        f.service().setDefaultAnswer(Answer::json({{"message", "Unauthorized"}}, 401));
        // The toasts are cleared after the splash has opened, so the texts checked later come from
        // this refusal alone. The outcome is returned so that QVERIFY can stand at the call, in
        // the test function itself.
        auto failOnSplash = [this] {
            f.driver().open(QStringLiteral("/splash"));
            f.toasts().closeAll();
            const bool failed = call(QStringLiteral("general/getAll")).failed();
            f.driver().settle();
            return failed;
        };
        // Refusals on a screen do not count.
        QVERIFY(call(QStringLiteral("general/getAll")).failed());
        // The first refusal that counts: the message is shown and the user stays signed in.
        QVERIFY(failOnSplash());
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Unauthorized")});
        QVERIFY(AuthHelper::isLoggedIn());
        // Breaks the row. Without it the next refusal would be the second and would end the
        // session; with it that one counts as the first again.
        BasicApiProvider::startupSucceeded();
        QVERIFY(failOnSplash());
        QVERIFY(AuthHelper::isLoggedIn());
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        // Nothing has succeeded since the refusal before, so this is the second in a row and ends
        // the session.
        QVERIFY(failOnSplash());
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Login Session Expired")});
        QVERIFY(!AuthHelper::isLoggedIn());
        QVERIFY(f.state().isSessionClosed());
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        // The next session starts counting afresh.
        f.state().setIsSessionClosed(false);
        f.signIn();
        // Had the count outlived the old session, this refusal would end the new one as well.
        QVERIFY(failOnSplash());
        QVERIFY(AuthHelper::isLoggedIn());
    }

    void failureReportCarriesContextAndTags()
    {
        f.signIn();
        const QString path = SessionFixture::apiPath(true, "customize/getBookings");
        f.service().answer("POST", path, Answer::json({{"message", "Boom"}}, 500));
        const int before = reportCount();
        QVERIFY(call("customize/getBookings", json::Json{{"usePage", 1}}).failed());
        // Exactly one report, which also makes sure that the last report read below belongs to
        // this request.
        QCOMPARE(reportCount(), before + 1);
        const json::Json report = crash::reporter().lastReports().last();
        // Searching the dumped text checks that the values are present without tying the test to
        // where the report nests them.
        const std::string text = report.dump();
        const std::string url = f.service().url(path).toString().toStdString();
        QVERIFY(text.find(url) != std::string::npos);
        QVERIFY(text.find("badResponse") != std::string::npos);
        // Relies on dump() writing compact JSON, with no space after the colon.
        QVERIFY(text.find("\"statusCode\":500") != std::string::npos);
        QVERIFY(text.find("error_type") != std::string::npos);
        QVERIFY(text.find("endpoint") != std::string::npos);
        QVERIFY(text.find(SentryInterceptor::contextKey) != std::string::npos);
    }

    void secretsNeverReachReportsOrBreadcrumbs()
    {
        const QString token = f.signIn();
        f.service().setDefaultAnswer(Answer::json({{"message", "Boom"}}, 500));
        // The secrets sit at the top level, in a nested object and in an object inside a list, so
        // hiding them has to go through the whole body. pinCode does not look like a password by
        // its key; useForPassword names it. The values all differ, so a failure shows which one
        // got through.
        json::Json body{
            {"loginId", "9876543210"},
            {"loginPassword", "pw-login-1"},
            {"staff", {{"staffPassword", "pw-staff-2"}, {"list", {{{"memberPassword", "pw-member-3"}}}}}},
            {"resetPasswordNew", "pw-new-4"},
            {"resetPasswordConfirm", "pw-confirm-5"},
            {"useNewPassword", "pw-use-6"},
            {"useForPassword", "pinCode"},
            {"pinCode", "pw-pin-7"},
        };
        // The request has to fail, because the failure is what brings its body into a report.
        QVERIFY(call("auth/changePassword", body).failed());

        QString everything;
        // Goes through all the reports and breadcrumbs still kept, not just the newest, since the
        // same body may turn up in both.
        for (const json::Json& report : crash::reporter().lastReports())
            everything += QString::fromStdString(report.dump());
        for (const crash::Breadcrumb& crumb : crash::reporter().breadcrumbs())
            everything += crumb.message + QString::fromStdString(crumb.data.dump());
        for (const char* secret : {"pw-login-1", "pw-staff-2", "pw-member-3", "pw-new-4", "pw-confirm-5", "pw-use-6", "pw-pin-7"})
            QVERIFY2(!everything.contains(QLatin1String(secret)), secret);
        // The token travels in a header and not in the body, so it needs a check of its own.
        QVERIFY(!everything.contains(token));
        QVERIFY(!everything.contains(QLatin1String("Bearer"), Qt::CaseInsensitive));
        QVERIFY(everything.contains(QLatin1String("9876543210"))); // the rest of the body stays

        // The newest breadcrumb is the one for this request. Its headers must still be listed,
        // with authorization alone taken out, so dropping the headers altogether would not pass.
        const crash::Breadcrumb crumb = crash::reporter().breadcrumbs().last();
        QCOMPARE(crumb.message, QStringLiteral("API Request"));
        QCOMPARE(crumb.category, QStringLiteral("http"));
        QCOMPARE(crumb.type, QStringLiteral("http"));
        QCOMPARE(crumb.data.at("method").get<std::string>(), std::string("POST"));
        QVERIFY(crumb.data.at("headers").contains("content-type"));
        QVERIFY(!crumb.data.at("headers").contains("authorization"));
    }

    void concurrentRejectionsEndTheSessionOnce()
    {
        f.signIn();
        const QString path = SessionFixture::apiPath(true, "general/getAll");
        // The second rejection arrives well after the first was handled.
        f.service().answer("POST", path, Answer::json({{"message", "Invalid Token"}}, 401).after(std::chrono::milliseconds(100)));
        // Comes about 800 ms after the first rejection, which leaves time to see the log-out and
        // write the marker. It also uses the other wording and status that end a session.
        f.service().answer("POST", path, Answer::json({{"message", "NotAcceptableError: Invalid Token"}}, 406).after(std::chrono::milliseconds(900)));
        f.service().answer("POST", path, Answer::json({{"message", "Invalid Token"}}, 401).after(std::chrono::milliseconds(1200)));

        testsupport::TaskResult<json::Json> results[3];
        int finished = 0;
        // The index is passed by value and so copied into the coroutine. The captures belong to
        // the lambda object, which therefore has to be a named local and not a temporary that is
        // gone at the first suspension.
        auto run = [&](int i) -> QCoro::Task<> {
            // Exceptions are caught inside the coroutine so that a failed request is counted as
            // well; otherwise `finished` would never reach 3.
            try {
                results[i].value = co_await BasicApiProvider::jsonApi("general/getAll", "POST", json::Json::object(), true);
            } catch (const std::exception& e) {
                results[i].errorText = QString::fromUtf8(e.what());
                results[i].error = std::current_exception();
            }
            ++finished;
        };
        // Runs up to its first suspension and returns, so the three requests are under way before
        // the event loop takes up an answer. The returned tasks are dropped, and the coroutines
        // carry on without them.
        run(0);
        run(1);
        run(2);
        // Returns soon after the first rejection, while the other two requests are still waiting.
        QTRY_VERIFY_WITH_TIMEOUT(!AuthHelper::isLoggedIn(), 5000);
        // Written after the first log-out: a second erase would remove it.
        StorageHelper::write(QStringLiteral("marker"), true);
        QTRY_COMPARE_WITH_TIMEOUT(finished, 3, 5000);
        for (const auto& r : results)
            QVERIFY(r.failed());
        // Three rejections, one toast: the later two find the session already ended.
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Login Session Expired")});
        QCOMPARE(StorageHelper::readBool(QStringLiteral("marker")), std::optional<bool>(true));
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
    }

    // ---- uploads ----

    void fileUploadNamesTheFileAndSendsBase64()
    {
        const QString token = f.signIn(false);
        f.service().setDefaultAnswer(Answer::json(ok({{"url", "x"}})));
        // The first byte is not valid UTF-8 by itself, so the data would come back changed if it
        // were handled as text anywhere on the way.
        const QByteArray bytes("\x89PNG\r\n\x1a\n-not-really", 19);
        QVERIFY(runTask(BasicApiProvider::jsonFileApi("general/media/profilePicture", bytes)).value);
        auto req = f.service().lastRequest();
        QCOMPARE(req->method, QByteArray("POST"));
        QCOMPARE(req->path, SessionFixture::apiPath(false, "general/media/profilePicture"));
        QCOMPARE(req->header("authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
        // The length is that of the JSON body with the base64 text, not of the file.
        QCOMPARE(req->header("content-length"), std::optional<QByteArray>(QByteArray::number(req->body.size())));
        json::Json body = req->json();
        QCOMPARE(QByteArray::fromBase64(QByteArray::fromStdString(body.at("fileData").get<std::string>())), bytes);
        // The name is the time in milliseconds, which has 13 digits from 2001 until 2286. The
        // extension is jpg although the data starts like a PNG: it follows the MIME type argument,
        // left at its default here, and not the content.
        QVERIFY(QRegularExpression("^\\d{13}\\.jpg$").match(QString::fromStdString(body.at("fileName").get<std::string>())).hasMatch());
        // Sorted by name, fileData would come first, so this shows that the order in which the
        // keys were put in is kept.
        QCOMPARE(body.begin().key(), std::string("fileName"));

        QVERIFY(runTask(BasicApiProvider::jsonFileApi("general/media/documents", bytes, QStringLiteral("application/pdf"))).value);
        body = f.service().lastRequest()->json();
        QVERIFY(QString::fromStdString(body.at("fileName").get<std::string>()).endsWith(".pdf"));
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("extension");
        QTest::newRow("jpeg") << "image/jpeg" << "jpg";
        QTest::newRow("png") << "image/png" << "png";
        QTest::newRow("gif") << "image/gif" << "gif";
        QTest::newRow("pdf") << "application/pdf" << "pdf";
        QTest::newRow("zip") << "application/zip" << "zip";
        QTest::newRow("text") << "text/plain" << "txt";
        QTest::newRow("json") << "application/json" << "json";
        // A type that is not in the table gets "bin", even a common image type.
        QTest::newRow("other") << "image/webp" << "bin";
        // The lookup is case-sensitive, so image/png in capitals counts as unknown.
        QTest::newRow("case differs") << "IMAGE/PNG" << "bin";
        QTest::newRow("empty") << "" << "bin";
    }
    void fileNames()
    {
        QFETCH(QString, mime);
        QFETCH(QString, extension);
        QCOMPARE(FileHelper::getExtensionFromMimeType(mime), extension);
        // The name is built from the clock, so it is checked against readings taken before and
        // after. Both bounds are inclusive, since all three readings may fall in the same
        // millisecond.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const QString name = FileHelper::createFileName(mime);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        const QStringList parts = name.split('.');
        // Exactly two parts means a single dot, which guards against an extension that brings its
        // own.
        QCOMPARE(parts.size(), 2);
        QCOMPARE(parts[1], extension);
        QVERIFY(parts[0].toLongLong() >= before && parts[0].toLongLong() <= after);
    }
};

#include "TestMain.h"
// The class is defined in this source file, so the .moc include has to follow it.
QUELVO_TEST_MAIN(TstApi)
#include "tst_api.moc"
