// Hostile and broken answers against the REST client over real HTTP: answers
// nested too deep, redirects to another host, the token echoed back in free
// text, huge bodies, markup in a message, answers cut short and answers that
// never come; and the readers of what the client keeps (date-times written
// and read back, a cut-off storage file).
#include "SessionFixture.h"

#include "crash/CrashReporter.h"
#include "datetime/DateTime.h"
#include "json/Redact.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/sentryInterceptor.h"
#include "storage/Container.h"

#include <QQuickItem>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using Answer = StandInService::Answer;
using testsupport::runTask;
using namespace std::chrono_literals;

namespace {

// The shape of a successful answer: a message beside the data.
json::Json ok(const json::Json& data = json::Json::object())
{
    return json::Json{{"message", "Done"}, {"data", data}};
}

// A list inside a list, depth times over, with the innermost one empty: nested(3) gives [[[]]].
QByteArray nested(int depth)
{
    return QByteArray(depth, '[') + QByteArray(depth, ']');
}

// Everything the crash reporter holds: its kept reports and breadcrumbs.
QString reporterText()
{
    QString all;
    for (const json::Json& report : crash::reporter().lastReports())
        all += QString::fromUtf8(json::writeBytes(report));
    for (const crash::Breadcrumb& crumb : crash::reporter().breadcrumbs())
        all += crumb.message + QString::fromUtf8(json::writeBytes(crumb.data));
    return all;
}

// Counts levels of lists and maps with a stack of its own instead of recursion, so a value nested
// far too deep is measured rather than overflowing the call stack. A bare number has depth 0, []
// has 1 and {"a":[1]} has 2.
int depthOf(const json::Json& root)
{
    int deepest = 0;
    std::vector<std::pair<const json::Json*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        auto [v, d] = pending.back();
        pending.pop_back();
        if (!v->is_structured())
            continue;
        deepest = std::max(deepest, d + 1);
        // The stack holds pointers into root, so root must stay alive and unchanged until the loop
        // ends.
        for (const json::Json& e : *v)
            pending.push_back({&e, d + 1});
    }
    return deepest;
}

// A bare HTTP/1.1 server for what the stand-in will not do: it takes in one
// request, writes the scripted bytes as they are and hangs up.
class RawServer : public QTcpServer {
public:
    QByteArray reply;
    // Counts requests that arrived whole, not connections.
    int requests = 0;

    RawServer()
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection()) {
                // A request may arrive in several pieces, so each connection collects its bytes in
                // its own buffer, which the handler below keeps alive by sharing it.
                auto buffer = std::make_shared<QByteArray>();
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
                    *buffer += socket->readAll();
                    const qsizetype end = buffer->indexOf("\r\n\r\n");
                    if (end < 0)
                        return;
                    const qsizetype at = buffer->toLower().indexOf("content-length:");
                    // "content-length:" has 15 characters, so the value starts at at + 15 and runs
                    // to the end of that line: "Content-Length: 25" gives " 25", trimmed to 25. A
                    // request without the header counts as having no body.
                    const qsizetype length = at < 0 ? 0 : buffer->mid(at + 15, buffer->indexOf('\r', at) - at - 15).trimmed().toLongLong();
                    // The 4 is the blank line that ends the headers. Answering before the body is
                    // complete could close the connection while the client is still sending, and
                    // the call would then fail for the wrong reason.
                    if (buffer->size() < end + 4 + length)
                        return;
                    // Emptied so that bytes arriving later are not taken together with this
                    // request and answered a second time.
                    buffer->clear();
                    ++requests;
                    socket->write(reply);
                    socket->flush();
                    // The socket closes only after its pending bytes are written, so the client
                    // gets the whole scripted reply before the hang-up.
                    socket->disconnectFromHost();
                });
            }
        });
    }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1/").arg(serverPort()); }
};

// The declared length goes out as given, whatever the body's real size. A larger number makes the
// answer look cut off once the server hangs up.
QByteArray cutAnswer(int status, const QByteArray& body, qsizetype declared)
{
    return "HTTP/1.1 " + QByteArray::number(status) + " X\r\nContent-Type: application/json\r\nContent-Length: "
        + QByteArray::number(declared) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

// One fixture serves all the tests: it is started once and reset by init, which Qt Test runs
// before every test function and every data row. Tests that need another host or raw bytes make a
// server of their own, which ends with the test.
class TstMalformedAnswers : public QObject {
    Q_OBJECT
    SessionFixture f;

    // Runs one request to its end and hands back its value or its failure. The defaults are for
    // tests that care about the answer and not about what was asked.
    testsupport::TaskResult<json::Json> call(const QString& path = QStringLiteral("general/getAll"),
        json::Json body = json::Json{{"useModel", "Patient"}})
    {
        return runTask(BasicApiProvider::jsonApi(path, QStringLiteral("POST"), std::move(body), true));
    }
    static QString apiPath(const QString& path = QStringLiteral("general/getAll"))
    {
        return SessionFixture::apiPath(true, path);
    }
    void setReceiveTimeout(std::chrono::milliseconds limit)
    {
        // Starts from the current settings so that only the receive limit changes.
        AppSettings s = AppSettings::current();
        s.receiveTimeout = limit;
        AppSettings::override(s);
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase()
    {
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }
    void init()
    {
        f.reset();
        // The time-out test lowers this limit, and a failing check leaves a test at once, so the
        // build's value is put back here rather than at the end of that test.
        setReceiveTimeout(AppSettings::fromBuild().receiveTimeout);
    }

    // ---- nesting ----

    void deepAnswersAreBadAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("accepted");
        const QByteArray deepList = nested(60000);
        QTest::newRow("success, 60000 lists") << 200 << deepList << false;
        QTest::newRow("failure, 60000 lists") << 500 << deepList << false;
        QTest::newRow("failure, message over 60000 lists")
            << 500 << QByteArray("{\"message\":") + deepList + "}" << false;
        QTest::newRow("failure, deep maps under a password")
            << 500 << QByteArray("{\"message\":\"Boom\",\"staffPassword\":") + nested(20000) + "}" << false;
        // The map is one level and the lists are 100 more, 101 in all, which is refused. The next
        // row has 1 + 99 = 100 and is accepted, so the two rows hold the limit from both sides.
        QTest::newRow("failure, 101 levels") << 500 << QByteArray("{\"message\":") + nested(100) + "}" << false;
        QTest::newRow("success, 100 levels")
            << 200 << QByteArray("{\"message\":\"Done\",\"data\":") + nested(99) + "}" << true;
        // Brackets inside a string are not nesting. A check that only counted bytes would wrongly
        // refuse this answer.
        QTest::newRow("success, brackets inside texts")
            << 200 << QByteArray("{\"message\":\"Done\",\"data\":\"") + QByteArray(5000, '[') + "\"}" << true;
    }
    void deepAnswersAreBadAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, accepted);
        f.signIn();
        f.service().answer("POST", apiPath(), Answer::text(body, status, "application/json"));
        // Earlier reports may still be held, so the test checks for growth by exactly one.
        const int before = int(crash::reporter().lastReports().size());
        const auto r = call();
        f.driver().settle();
        QVERIFY(r.finished);
        QCOMPARE(r.failed(), !accepted);
        if (accepted) {
            QVERIFY(depthOf(*r.value) <= json::kMaxDepth);
            return;
        }
        // An answer nested too deep is handled like a service that cannot be reached, even when
        // its status is 200: one toast, the network page and one report.
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Server Not Available!")});
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        const auto reports = crash::reporter().lastReports();
        QCOMPARE(int(reports.size()), before + 1);
        const json::Json context = reports.last().at("contexts").at(SentryInterceptor::contextKey);
        // The report must name the depth as the cause, so a failure for some other reason does not
        // pass here.
        QVERIFY(context.at("response").get<std::string>().find("nests deeper") != std::string::npos);
        QVERIFY(depthOf(reports.last()) <= json::kMaxDepth);
    }

    // What the client copies for logs and reports is safe at any depth it is
    // given, and never nests deeper than it keeps.
    void redactionAndReportsSurviveAnyDepth()
    {
        // Each round adds a map and a list inside the last list, so 200000 rounds around the outer
        // list make 400001 levels, with a password at every map.
        json::Json deep = json::Json::array();
        json::Json* at = &deep;
        for (int i = 0; i < 200000; ++i) {
            at->push_back(json::Json::object());
            // The pointer stays good because the list it leaves behind gets no second element that
            // could move the first.
            at = &at->back();
            (*at)["loginPassword"] = "pw-deep";
            (*at)["next"] = json::Json::array();
            at = &(*at)["next"];
        }
        const json::Json copy = json::redacted(deep);
        QCOMPARE(depthOf(copy), json::kMaxDepth); // the last level holds the marker text
        QVERIFY(json::write(copy).find("pw-deep") == std::string::npos);
        QVERIFY(json::write(copy).find(json::kTooDeep) != std::string::npos);

        const json::Json report = crash::scrubbed(deep);
        QVERIFY(depthOf(report) <= json::kMaxDepth);
        // Setting the context only has to survive the depth. It is removed again so that it does
        // not go along with the reports of later tests.
        crash::reporter().setContext(QStringLiteral("deep"), deep);
        crash::reporter().removeContext(QStringLiteral("deep"));
    }

    // ---- redirects ----

    void redirectsAreNotFollowed_data()
    {
        QTest::addColumn<int>("status");
        // 307 and 308 ask the client to repeat the same method and body at the new address, so
        // following one would hand the new password to the other host.
        for (int status : {301, 302, 303, 307, 308})
            QTest::newRow(qPrintable(QString::number(status))) << status;
    }
    void redirectsAreNotFollowed()
    {
        QFETCH(int, status);
        // Plays the other host. It answers everything with success, so a redirect that was
        // followed would show both as a passed call and as a request counted here.
        StandInService other;
        QVERIFY(other.start());
        other.setDefaultAnswer(Answer::json(ok()));
        f.signIn();
        f.service().answer("POST", apiPath("auth/changeStaffPassword"),
            Answer::empty(status).withHeader("Location", other.url(apiPath("auth/changeStaffPassword")).toEncoded()));
        const auto r = call(QStringLiteral("auth/changeStaffPassword"), json::Json{{"staffPassword", "pw-new-9"}});
        f.driver().settle();
        // Gives a late request time to reach the other host; without the wait a count of zero
        // could just be too early.
        QTest::qWait(200);
        QVERIFY(r.failed());
        // One request also means that the call was not tried again.
        QCOMPARE(f.service().requests().size(), 1);
        QCOMPARE(other.requests().size(), 0);
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Something Went Wrong")});
        const json::Json context =
            crash::reporter().lastReports().last().at("contexts").at(SentryInterceptor::contextKey);
        QCOMPARE(context.at("statusCode").get<int>(), status);
    }

    // ---- the token in free text ----

    void echoedTokenNeverReachesReports_data()
    {
        QTest::addColumn<QByteArray>("answerKind"); // how the answer carries the token
        QTest::newRow("HTML page echoing the headers") << QByteArray("html");
        QTest::newRow("message naming the header") << QByteArray("message");
        QTest::newRow("new token in an answer with a bad byte") << QByteArray("badbyte");
        QTest::newRow("plain text echoing the body") << QByteArray("text");
    }
    void echoedTokenNeverReachesReports()
    {
        QFETCH(QByteArray, answerKind);
        const QString token = f.signIn();
        const QByteArray bearer = "Bearer " + token.toUtf8();
        // This token appears only in the answer, so filtering the session's own token is not
        // enough to catch it. The byte 0xff can never occur in UTF-8, so its answer fails as JSON
        // and the token sits in raw text, where no key marks it as secret.
        const QByteArray fresh = SessionFixture::makeToken({{"_id", "staff-8"}, {"iat", 1}}).toUtf8();
        // Drops the breadcrumbs of the sign-in, so those searched below come from the call.
        crash::reporter().clearBreadcrumbs();
        Answer a;
        if (answerKind == "html")
            a = Answer::html("<html><body><h1>400 Bad Request</h1><pre>authorization: " + bearer
                    + "\ncontent-type: application/json</pre></body></html>", 400);
        else if (answerKind == "message")
            a = Answer::json({{"message", "Rejected header: " + bearer.toStdString()}, {"seen", token.toStdString()}}, 500);
        else if (answerKind == "badbyte")
            a = Answer::text(QByteArray("{\"message\":\"Welcome ") + char(0xff) + "\",\"data\":{\"token\":\"" + fresh + "\"}}",
                200, "application/json");
        else
            a = Answer::text("echo: " + bearer + " loginPassword=pw-login-1", 502);
        f.service().answer("POST", apiPath(), a);
        const int before = int(crash::reporter().lastReports().size());
        QVERIFY(call().failed());
        QCOMPARE(int(crash::reporter().lastReports().size()), before + 1);

        const QString all = reporterText();
        QVERIFY(!all.contains(token));
        QVERIFY(!all.contains(QString::fromUtf8(fresh)));
        QVERIFY(!all.contains(QLatin1String("pw-login-1")));
        // A web token starts with "eyJ", so this also catches a header whose token was only partly
        // removed.
        QVERIFY(!all.contains(QLatin1String("Bearer e")));
        // The report still says what happened.
        QVERIFY(all.contains(QLatin1String("API Request")));
        QVERIFY(all.contains(f.service().url(apiPath()).toString()));
    }

    void reportTextsLoseSecrets_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("secret"); // the reporter's secret of the moment
        QTest::addColumn<QString>("kept");   // what stays of the text
        QTest::newRow("opaque token") << "seen opaque-token-123 here" << "opaque-token-123" << "seen [Filtered] here";
        // The scheme word, its separator and the value give way to one marker together, and the
        // text on both sides stays.
        QTest::newRow("bearer, any case") << "hdr BEARER:abc.def/ghi= end" << "" << "hdr [Filtered] end";
        // The token ends at the "&", so the rest of the address survives.
        QTest::newRow("web token in an address") << "/x?t=eyJhbGci.eyJzdWIi.c2ln&y=1" << "" << "/x?t=[Filtered]&y=1";
        // The marker itself contains this secret. Filtering text that is already marked would nest
        // markers, so each match must be replaced just once.
        QTest::newRow("secret like the marker") << "Filtered Filtered" << "Filtered" << "[Filtered] [Filtered]";
        // The word "bearer" before ordinary words is not a header and must stay.
        QTest::newRow("plain words stay") << "the bearer of bad news" << "" << "the bearer of bad news";
    }
    void reportTextsLoseSecrets()
    {
        QFETCH(QString, text);
        QFETCH(QString, secret);
        QFETCH(QString, kept);
        const QStringList secrets = secret.isEmpty() ? QStringList{} : QStringList{secret};
        // The text is passed both as a value and as a key, since a secret can stand in either
        // place.
        const json::Json out = crash::scrubbed(json::Json{{"note", text.toStdString()}, {text.toStdString(), 1}}, secrets);
        QCOMPARE(QString::fromStdString(out.at("note").get<std::string>()), kept);
        QVERIFY(out.contains(kept.toStdString()));
    }

    // ---- size ----

    void hugeBodiesKeepReportsSmall()
    {
        f.signIn();
        // One 2 MiB text and, below, 50000 small maps: the first tests the cutting of a long
        // string, the second the cutting of a long list.
        json::Json big{{"message", "Boom"}, {"data", {{"note", std::string(2 * 1024 * 1024, 'n')}, {"docs", json::Json::array()}}}};
        for (int i = 0; i < 50000; ++i)
            big["data"]["docs"].push_back({{"_id", std::to_string(i)}, {"name", "Ramesh Kumar"}});
        const QByteArray bigJson = json::writeBytes(big);
        // Each map takes about 38 bytes, some 1.9 MB in all, on top of the 2 MiB note. The check
        // makes sure that the body really is large.
        QVERIFY(bigJson.size() > 3 * 1024 * 1024);
        const QByteArray bigText(5 * 1024 * 1024, 'x');
        f.service().answer("POST", apiPath(), Answer::text(bigJson, 500, "application/json"));
        f.service().answer("POST", apiPath(), Answer::text(bigText, 502));

        qsizetype largest = 0;
        for (int i = 0; i < 4; ++i) {
            // The request carries 1 MiB as well, so the report has to cut both what was sent and
            // what came back.
            const auto r = call(QStringLiteral("general/getAll"), json::Json{{"useData", std::string(1024 * 1024, 'd')}});
            QVERIFY(r.failed());
            const QByteArray report = json::writeBytes(crash::reporter().lastReports().last());
            largest = std::max(largest, report.size());
            const json::Json context =
                crash::reporter().lastReports().last().at("contexts").at(SentryInterceptor::contextKey);
            // The check measures written JSON, where quotes and escapes count too, so it allows
            // twice the body limit.
            QVERIFY(json::writeBytes(context.at("data")).size() < 2 * qsizetype(SentryInterceptor::maxBodySize));
            QVERIFY(json::writeBytes(context.at("response")).size() < 2 * qsizetype(SentryInterceptor::maxBodySize));
        }
        QVERIFY2(largest < qsizetype(crash::kMaxReportSize), qPrintable(QString::number(largest)));
        // Small single reports could still add up, so the sum of all kept reports is held below 20
        // full-size ones.
        qsizetype kept = 0;
        for (const json::Json& report : crash::reporter().lastReports())
            kept += json::writeBytes(report).size();
        QVERIFY2(kept < qsizetype(20 * crash::kMaxReportSize), qPrintable(QString::number(kept)));
        for (const crash::Breadcrumb& crumb : crash::reporter().breadcrumbs())
            QVERIFY(json::writeBytes(crumb.data).size() < 2 * qsizetype(crash::kMaxCrumbSize));
    }

    // ---- markup ----

    void markupInAMessageIsShownAsText()
    {
        StandInService other;
        QVERIFY(other.start());
        f.signIn();
        // The image address points at a server of this test, so a label that rendered the markup
        // would fetch it and leave a request there.
        const QString markup = QStringLiteral("<b>Bold</b> <img src=\"%1\">").arg(other.url("pixel.png").toString());
        f.service().answer("POST", apiPath(), Answer::json({{"message", markup.toStdString()}}, 406));
        QVERIFY(call().failed());
        f.driver().settle();
        QCOMPARE(f.toasts().texts(), QStringList{markup});
        QQuickItem* label = f.driver().waitForItem(QStringLiteral("toastText"));
        QVERIFY(label);
        QCOMPARE(label->property("textFormat").toInt(), 0); // Text.PlainText
        QCOMPARE(label->property("text").toString(), markup);
        // Images load in the background, so the count is taken only after a fetch has had time to
        // arrive.
        QTest::qWait(300);
        QCOMPARE(other.requests().size(), 0);
    }

    // ---- answers cut short ----

    void shortAnswersFail_data()
    {
        QTest::addColumn<QByteArray>("reply");
        const QByteArray done = "{\"message\":\"Done\",\"data\":{}}";
        // All 28 bytes arrive and read as a complete success, but 68 are declared. Only the length
        // shows that something is missing.
        QTest::newRow("whole message, longer length") << cutAnswer(200, done, done.size() + 40);
        // 12 of 28 bytes, which do not parse either.
        QTest::newRow("half a body") << cutAnswer(200, done.left(12), done.size());
        QTest::newRow("failure cut short") << cutAnswer(500, "{\"message\":\"Done\"}", 200);
    }
    void shortAnswersFail()
    {
        QFETCH(QByteArray, reply);
        RawServer raw;
        raw.reply = reply;
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        // Whether the client sees the data or the hang-up first depends on timing, so a single
        // good run would prove little.
        for (int run = 0; run < 10; ++run) {
            // Each run must start without the toast of the run before, as the check below expects
            // exactly one.
            f.reset();
            f.signIn();
            f.state().setApiBaseUrl(raw.base() + QStringLiteral("zorvikHubPro/_api/"));
            const auto r = call();
            f.driver().settle();
            QVERIFY2(r.failed(), qPrintable(QStringLiteral("run %1 passed as success").arg(run)));
            QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Server Not Available!")});
            QVERIFY(r.errorText.contains(QLatin1String("cut short")));
        }
        // Shows that the calls did reach this server and did not fail for want of a connection.
        // More than ten is allowed, so a repeated request does no harm.
        QVERIFY(raw.requests >= 10);
    }

    // The counterpart of shortAnswersFail: the same server hangs up the same way, but the declared
    // 28 bytes match the body. A hang-up alone must not turn a whole answer into a failure.
    void wholeAnswerThenHangUpSucceeds()
    {
        RawServer raw;
        const QByteArray done = "{\"message\":\"Done\",\"data\":{}}";
        raw.reply = cutAnswer(200, done, done.size());
        QVERIFY(raw.listen(QHostAddress::LocalHost));
        f.signIn();
        f.state().setApiBaseUrl(raw.base() + QStringLiteral("zorvikHubPro/_api/"));
        const auto r = call();
        QVERIFY2(r.value, qPrintable(r.errorText));
        QCOMPARE(r.value->at("message").get<std::string>(), std::string("Done"));
    }

    // ---- answers that never come ----

    void stalledAnswerEndsInTheReceiveTimeOut()
    {
        // The test runs with a shorter limit, so the real one is checked here.
        QCOMPARE(AppSettings::fromBuild().receiveTimeout, std::chrono::milliseconds(60s));
        setReceiveTimeout(300ms);
        f.signIn();
        f.service().answer("POST", apiPath(), Answer::stalled());
        QElapsedTimer clock;
        clock.start();
        const auto r = call();
        f.driver().settle();
        QVERIFY(r.failed());
        // 10 seconds lies far above the 300 ms limit and far below the build's 60 seconds: a slow
        // machine still passes, while a client that ignored the override does not.
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(f.toasts().texts(), QStringList{QStringLiteral("Server Not Available!")});
        QCOMPARE(f.router().currentRoute(), QStringLiteral("/network-issue"));
        QCOMPARE(f.router().arguments().value("isNetworkIssue"), QVariant(true));
        const json::Json context =
            crash::reporter().lastReports().last().at("contexts").at(SentryInterceptor::contextKey);
        QCOMPARE(context.at("type").get<std::string>(), std::string("receiveTimeout"));
    }

    // ---- date-times: what is read can be written and read back ----

    void dateTimesRoundTripAtTheEdgeYears_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written"); // empty: refused when read
        QTest::newRow("last instant") << "+999999-12-31T23:59:59.999999Z" << "+999999-12-31T23:59:59.999999Z";
        // An offset of -01:00 means UTC is an hour later, 00:30 on the first day of year 1000000,
        // which six digits cannot hold.
        QTest::newRow("offset past the last year") << "+999999-12-31T23:30:00-01:00" << "";
        // Here UTC is an hour earlier, 23:30 on the day before the first year begins.
        QTest::newRow("offset before the first year") << "-999999-01-01T00:30:00+01:00" << "";
        // 01:00 less one hour is exactly the first instant, so this one is kept.
        QTest::newRow("offset within the first year") << "-999999-01-01T01:00:00+01:00" << "-999999-01-01T00:00:00.000Z";
        // 23:00 plus one hour enters year 10000, which is written with a sign and six digits.
        QTest::newRow("four digits into five") << "9999-12-31T23:00:00-01:00" << "+010000-01-01T00:00:00.000Z";
        QTest::newRow("year 1 back into year -1") << "0001-01-01T00:00:00+00:01" << "-000001-12-31T23:59:00.000Z";
        // Text without a zone is local time, so it is written back without the "Z".
        QTest::newRow("local last day") << "+999999-12-31T23:59:59" << "+999999-12-31T23:59:59.000";
        // The compact form obeys the same limit: 23:00 plus one hour falls in year 1000000.
        QTest::newRow("compact far year") << "+9999991231T230000-0100" << "";
    }
    void dateTimesRoundTripAtTheEdgeYears()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        const auto read = DateTime::tryParseIso(text.toStdString());
        QCOMPARE(bool(read), !written.isEmpty());
        if (!read)
            return;
        QCOMPARE(read->toIso(), written);
        // Reads the writer's own output, signs and six-digit years included, and must arrive at an
        // equal value.
        const auto again = DateTime::tryParseIso(read->toIsoString());
        QVERIFY(again);
        QCOMPARE(*again, *read);
    }

    // ---- a cut-off storage file ----

    void cutOffStorageFileWarnsWithoutItsText()
    {
        QTemporaryDir dir;
        const QByteArray secret = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXRva2Vu";
        QFile file(dir.filePath(QStringLiteral("cutStore.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The text stops inside the token, with no closing quote or brace. An error message that
        // quoted what was read so far would give the token away.
        file.write("{\"strokeColor\":0,\"token\":\"" + secret);
        file.close();

        QStringList warnings;
        // A message handler is a plain function, so its lambda cannot capture the list and reaches
        // it through this static pointer. The pointer is set in a separate statement because a
        // static initialiser runs only once.
        static QStringList* sink = nullptr;
        sink = &warnings;
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) {
            *sink << m;
        });
        const storage::OpenResult opened = storage::Container::open(QStringLiteral("cutStore"), dir.path());
        // The old handler returns before any check, because a failing check leaves the function at
        // once and the handler would then write to a list that is gone.
        qInstallMessageHandler(previous);

        QVERIFY(opened.container);
        QVERIFY(!opened.problem.isEmpty());
        // With no warnings caught, the loop below would say nothing about the log.
        QVERIFY(!warnings.isEmpty());
        for (const QString& text : warnings + QStringList{opened.problem}) {
            // The two checks look for the start of each part of the token, so a shortened
            // quotation is caught as well.
            QVERIFY2(!text.contains(QLatin1String("eyJ")), qPrintable(text));
            QVERIFY2(!text.contains(QLatin1String("c2Vj")), qPrintable(text));
        }
        // The message still tells where the damage is, without showing what stands there.
        QVERIFY(opened.problem.contains(QLatin1String("column")));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstMalformedAnswers)
#include "tst_malformed_answers.moc"
