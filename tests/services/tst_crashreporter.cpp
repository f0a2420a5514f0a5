// The crash reporter, sending to the stand-in service over real HTTP.
#include "StandInService.h"
#include "crash/CrashReporter.h"

#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QtTest>
#include <stdexcept>

using Answer = StandInService::Answer;
using json::Json;
using namespace std::chrono_literals;

namespace {
// Counts replies by their parent, since Qt makes a manager's replies its children. A reply counts
// until it is deleted, not merely finished, so waiting for 0 needs a running event loop.
int openReplies()
{
    return int(net::networkManager()->findChildren<QNetworkReply*>().size());
}

// Suspends before throwing, so the exception surfaces later from the event loop and not inside the
// call that started the work.
QCoro::Task<> failingWork()
{
    co_await QCoro::sleepFor(1ms);
    throw std::runtime_error("list failed");
}

// Leaves the time alone, so the valid time checked in the breadcrumb ring test is not set here.
crash::Breadcrumb crumbOf(const QString& category, const QString& message)
{
    crash::Breadcrumb c;
    c.category = category;
    c.message = message;
    return c;
}

// Every key at any depth of a JSON value.
void collectKeys(const Json& v, QStringList& out)
{
    // Strings, numbers and null match neither branch, which ends the recursion. A key found twice
    // is listed twice.
    if (v.is_object()) {
        // Iterators are needed because a range-for over a JSON object gives the values without
        // their keys.
        for (auto it = v.begin(); it != v.end(); ++it) {
            out << json::toQString(it.key());
            collectKeys(it.value(), out);
        }
    } else if (v.is_array()) {
        for (const Json& e : v)
            collectKeys(e, out);
    }
}
} // namespace

// Runs each test against a fresh service, while the network manager behind openReplies() is shared
// by all of them. What a report holds is checked through lastReports(), the reportCaptured signal
// or the body the service received.
class CrashReporterTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nothingIsSentWithoutAnEndpoint();
    void reportArrivesWithItsStateAndNoSecrets();
    void deadEndpointNeverHoldsTheProgramUp();
    void ringKeepsTheLast50Breadcrumbs();
    void frameworkErrorsAreReported();
    void failureEscapingUnawaitedWorkIsReported();

private:
    std::unique_ptr<StandInService> _service;
};

void CrashReporterTest::init()
{
    _service = std::make_unique<StandInService>();
    QVERIFY(_service->start());
    // Set after the start and before each test body, so a test that needs another outcome adds its
    // own path, as "/hang" does.
    _service->answer("POST", "/report", Answer::json(Json{{"id", "ok"}}));
}

void CrashReporterTest::cleanup()
{
    // The service goes first, then the wait lets leftover replies disappear. One that survived
    // would spoil the next test's check for 0 open replies.
    _service.reset();
    QTRY_COMPARE(openReplies(), 0);
}

void CrashReporterTest::nothingIsSentWithoutAnEndpoint()
{
    crash::Reporter reporter;
    QCOMPARE(reporter.options().endpoint, QUrl());
    QSignalSpy captured(&reporter, &crash::Reporter::reportCaptured);
    reporter.addBreadcrumb(crumbOf("http", "API Request"));
    const QString id = reporter.captureException(std::runtime_error("boom"));
    QVERIFY(!id.isEmpty());
    // Checked without running the event loop, so the signal must be emitted during
    // captureException() itself.
    QCOMPARE(captured.size(), 1);
    QCOMPARE(reporter.lastReports().size(), 1);
    // No request was even started.
    QCOMPARE(openReplies(), 0);
    // Gives a send that was merely postponed 100 ms to show up before the service is checked.
    QTest::qWait(100);
    QVERIFY(_service->requests().isEmpty());
}

void CrashReporterTest::reportArrivesWithItsStateAndNoSecrets()
{
    crash::Options options;
    options.endpoint = _service->url("/report");
    crash::Reporter reporter(options);
    QCOMPARE(reporter.options().tracesSampleRate, 0.1);
    QCOMPARE(reporter.options().errorSampleRate, 1.0);

    reporter.setUser("64f0a1");
    reporter.setTag("tfdDbName", "clinic_7");
    // The token must vanish while "edition" beside it survives, so dropping the whole context
    // would fail below.
    reporter.setContext("session", Json{{"token", "eyJ.secret.token"}, {"edition", "v2"}});

    const net::Headers headers{{"content-type", "application/json"}, {"Authorization", "Bearer abc.def"}};
    crash::Breadcrumb crumb;
    crumb.type = "http";
    crumb.category = "http";
    crumb.message = "API Request";
    crumb.data = Json{{"method", "POST"}, {"url", "http://x/auth/signIn"}, {"headers", crash::headersForReport(headers)}};
    reporter.addBreadcrumb(crumb);
    // Even a header map built by hand loses "authorization", in any case.
    crumb.data = Json{{"headers", {{"AUTHORIZATION", "Bearer abc.def"}}}};
    reporter.addBreadcrumb(crumb);

    crash::Capture extra;
    // The secrets lie at different depths, "pw-1" inside a list and "otp" directly in the body, so
    // a filter that looks only at top-level keys would miss them.
    extra.hint = Json{{"message", "Error fetching initial data"},
                      {"body", {{"list", {{{"staffPassword", "pw-1"}}}}, {"otp", "123456"}}}};
    extra.tags = {{"endpoint", "http://x/auth/signIn"}, {"error_type", "badResponse"}};
    // The keys vary on purpose: "loginPassword" ends in the word, "resetPasswordNew" has it in the
    // middle and "pin" lacks it. The plain "userName" must come through.
    extra.contexts = Json{{"request",
                           {{"data",
                             {{"userName", "asha"},
                              {"loginPassword", "pw-2"},
                              {"useForPassword", "pin"},
                              {"pin", "pw-3"},
                              {"deep", {{"resetPasswordNew", "pw-4"}}}}},
                            {"headers", {{"authorization", "Bearer abc.def"}}}}}};
    // Created before the capture so the request cannot be missed. It is never cleared, so the
    // second report brings its count to 2.
    QSignalSpy arrived(_service.get(), &StandInService::requestReceived);
    const QString id = reporter.captureException(std::runtime_error("Server Not Available!"), extra);
    QTRY_COMPARE(arrived.size(), 1);

    const auto request = _service->lastRequest("/report");
    // Ends the test when no request was found, before the result is dereferenced.
    QVERIFY(request);
    QCOMPARE(request->method, QByteArray("POST"));
    QVERIFY(request->header("content-type")->startsWith("application/json"));
    QVERIFY(!request->header("authorization"));
    // Searching the raw text finds a secret wherever it ended up, in a key, a value or a part no
    // later check looks at.
    const QString raw = request->bodyText();
    for (const char* secret : {"pw-1", "pw-2", "pw-3", "pw-4", "123456", "abc.def", "eyJ.secret.token"})
        QVERIFY2(!raw.contains(QLatin1String(secret)), secret);

    const Json report = request->json();
    // The stored report must equal the body sent, so what is kept locally is cleaned as well.
    QCOMPARE(report, reporter.lastReports().constLast());
    QStringList keys;
    collectKeys(report, keys);
    for (const QString& k : keys)
        QVERIFY2(k.compare("authorization", Qt::CaseInsensitive) != 0, qPrintable(k));

    QCOMPARE(report["event_id"], Json(json::toStd(id)));
    QCOMPARE(report["user"]["id"], Json("64f0a1"));
    // One tag comes from setTag() and two from the capture. Comparing the whole object also
    // rejects any extra tag.
    const Json tags = {{"tfdDbName", "clinic_7"}, {"endpoint", "http://x/auth/signIn"}, {"error_type", "badResponse"}};
    QCOMPARE(report["tags"], tags);
    QCOMPARE(report["contexts"]["session"]["edition"], Json("v2"));
    QCOMPARE(report["contexts"]["request"]["data"]["userName"], Json("asha"));
    QCOMPARE(report["breadcrumbs"].size(), size_t(2));
    QCOMPARE(report["breadcrumbs"][0]["message"], Json("API Request"));
    QCOMPARE(report["breadcrumbs"][0]["data"]["headers"], Json::parse(R"({"content-type":"application/json"})"));
    QCOMPARE(report["exception"]["type"], Json("std::runtime_error"));
    QCOMPARE(report["exception"]["value"], Json("Server Not Available!"));
    QVERIFY(report["exception"]["stacktrace"].size() > 1);
    QCOMPARE(report["hint"]["message"], Json("Error fetching initial data"));

    // The reporter's user can be dropped again.
    reporter.clearUser();
    reporter.captureException(std::runtime_error("again"));
    QVERIFY(!reporter.lastReports().constLast().contains("user"));
    QTRY_COMPARE(arrived.size(), 2);
}

void CrashReporterTest::deadEndpointNeverHoldsTheProgramUp()
{
    _service->answer("POST", "/hang", Answer::stalled());
    crash::Options options;
    options.endpoint = _service->url("/hang");
    options.sendTimeout = 300ms;
    crash::Reporter reporter(options);

    reporter.captureException(std::runtime_error("one"));
    // capture returned before the service could even read the report.
    QVERIFY(_service->requests().isEmpty());
    // Waiting for the arrival first shows that the later count of 0 means an ended send, not one
    // that had yet to begin.
    QTRY_COMPARE(_service->requests("/hang").size(), 1);
    // The hanging send is given up on.
    QTRY_COMPARE(openReplies(), 0);

    // An endpoint that refuses connections is shrugged off too.
    _service->stopListening();
    reporter.captureException(std::runtime_error("two"));
    QTRY_COMPARE(openReplies(), 0);
    // Both reports are kept although neither send succeeded.
    QCOMPARE(reporter.lastReports().size(), 2);
}

void CrashReporterTest::ringKeepsTheLast50Breadcrumbs()
{
    crash::Reporter reporter;
    QCOMPARE(reporter.options().maxBreadcrumbs, 50);
    for (int i = 0; i < 60; ++i)
        reporter.addBreadcrumb(crumbOf("nav", QStringLiteral("crumb %1").arg(i)));
    const auto crumbs = reporter.breadcrumbs();
    QCOMPARE(crumbs.size(), 50);
    // Crumbs 0 to 59 go in and 50 stay, so the oldest 60 - 50 = 10 are dropped and "crumb 10"
    // comes first.
    QCOMPARE(crumbs.first().message, QStringLiteral("crumb 10"));
    QCOMPARE(crumbs.last().message, QStringLiteral("crumb 59"));
    QVERIFY(crumbs.last().time.isValid());

    reporter.captureException(std::runtime_error("x"));
    const Json report = reporter.lastReports().constLast();
    QCOMPARE(report["breadcrumbs"].size(), size_t(50));
    QCOMPARE(report["breadcrumbs"][0]["message"], Json("crumb 10"));
}

void CrashReporterTest::frameworkErrorsAreReported()
{
    crash::Reporter reporter;
    crash::installMessageHandler(&reporter);
    // The message still reaches the handler installed before (here the test's).
    QTest::ignoreMessage(QtCriticalMsg, "QQmlComponent: broken binding");
    qCritical("QQmlComponent: broken binding");
    QTest::ignoreMessage(QtWarningMsg, "only a warning");
    qWarning("only a warning"); // not a report
    // Uninstalled before the checks, because a failing QCOMPARE returns at once and would leave
    // the handler installed with a reporter that no longer exists.
    crash::installMessageHandler(nullptr);

    QCOMPARE(reporter.lastReports().size(), 1);
    const Json report = reporter.lastReports().constFirst();
    QCOMPARE(report["exception"]["type"], Json("qCritical"));
    QCOMPARE(report["exception"]["value"], Json("QQmlComponent: broken binding"));
    QVERIFY(report["hint"].contains("category"));
}

void CrashReporterTest::failureEscapingUnawaitedWorkIsReported()
{
    crash::Reporter reporter;
    QSignalSpy captured(&reporter, &crash::Reporter::reportCaptured);
    // The task is held but never awaited, so no caller can catch the exception. The work is still
    // in its 1 ms sleep here and fails while the next line runs the event loop.
    auto guarded = crash::reportFailures(failingWork(), Json{{"message", "Error fetching initial data"}}, &reporter);
    QTRY_COMPARE(captured.size(), 1);
    // Reads the report from the signal's first argument, which carries it as JSON bytes.
    const Json report = json::parse(captured.first().first().toByteArray());
    QCOMPARE(report["exception"]["value"], Json("list failed"));
    QCOMPARE(report["hint"]["message"], Json("Error fetching initial data"));
}

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(CrashReporterTest)
#include "tst_crashreporter.moc"
