// The stand-in service itself, spoken to over raw sockets so that what it
// writes and records is checked byte for byte.
#include "StandInService.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;
using namespace std::chrono_literals;

namespace {
// One client connection that collects whatever the service writes.
struct RawClient {
    QTcpSocket socket;
    QByteArray received;

    explicit RawClient(quint16 port)
    {
        // Connected before connectToHost, so no data can be missed. The lambda uses the members of
        // this object, and the connection ends together with the socket.
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { received += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }

    // May be called right after construction: the socket buffers the bytes until the connection is
    // up. Each extra header must end with its own line break. They go between Host and
    // Content-Length, which fixes their positions in the recorded list.
    void send(const QByteArray& method, const QByteArray& target, const QByteArray& body = {},
              const QByteArray& extraHeaders = {})
    {
        socket.write(method + ' ' + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extraHeaders
                     + "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body);
    }

    // Complete answers received so far, each as it came on the wire.
    QList<QByteArray> answers() const
    {
        // Goes through the received bytes from the start on each call and keeps no state, so tests
        // can poll it while data still arrives. With a head of 60 bytes and a length of 10, the
        // first answer takes 60 + 4 + 10 = 74 bytes and the next one starts at 74.
        QList<QByteArray> out;
        qsizetype at = 0;
        while (true) {
            const qsizetype end = received.indexOf("\r\n\r\n", at);
            if (end < 0)
                break;
            const QByteArray head = received.mid(at, end - at);
            const qsizetype lenAt = head.toLower().indexOf("content-length:");
            // 15 is the length of "content-length:". The text after it is cut at the end of the
            // line and trimmed; without such a header the length counts as 0. Lowering the case
            // keeps positions the same, so lenAt also fits the original head.
            const qsizetype length = lenAt < 0 ? 0 : head.mid(lenAt + 15).split('\r').value(0).trimmed().toLongLong();
            // The body is still on its way: the answer is left out now and found by a later call.
            if (received.size() < end + 4 + length)
                break;
            out << received.mid(at, end + 4 + length - at);
            at = end + 4 + length;
        }
        return out;
    }
};

// Expects one complete answer, as answers() returns it, and takes what follows the first blank
// line.
QByteArray bodyOf(const QByteArray& answer)
{
    return answer.mid(answer.indexOf("\r\n\r\n") + 4);
}
} // namespace

// Every test gets a new service from init, so scripts, gates and recorded requests start empty.
class StandInTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void scriptedAnswersQueueThenRepeatTheLast();
    void unscriptedPathGetsTheDefaultAnswer();
    void handlerComesFirstAndMayDecline();
    void recordsEveryRequestAsSent();
    void answersHtmlEmptyAndCustomHeaders();
    void delayedAnswerComesAfterTheWait();
    void heldAnswerComesWhenReleased();
    void stalledAnswerNeverComes();
    void stoppedServiceRefusesConnections();
    void stalledConnectionsNeverComplete();

private:
    std::unique_ptr<StandInService> _service;
};

void StandInTest::init()
{
    _service = std::make_unique<StandInService>();
    QVERIFY(_service->start());
    QVERIFY(_service->port() > 0);
    QCOMPARE(_service->baseUrl(), QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(_service->port())));
    // The base address ends in a slash and the path begins with one; the result has to contain a
    // single slash.
    QCOMPARE(_service->url("/a/b"), QUrl(QStringLiteral("http://127.0.0.1:%1/a/b").arg(_service->port())));
}

void StandInTest::cleanup()
{
    _service.reset();
}

void StandInTest::scriptedAnswersQueueThenRepeatTheLast()
{
    // Two answers for POST and one for any method on the same path. The first two POSTs take page
    // 1 and page 2. The third repeats page 2, because the last answer stays and the query plays no
    // part in the match. GET has no script of its own and gets "any method".
    _service->answer("POST", "/api/list", Answer::json(Json{{"page", 1}}));
    _service->answer("POST", "/api/list", Answer::json(Json{{"page", 2}}, 201));
    _service->answer("", "/api/list", Answer::text("any method"));

    RawClient client(_service->port());
    // Several requests on one connection are answered one by one, in order.
    client.send("POST", "/api/list");
    client.send("POST", "/api/list");
    client.send("POST", "/api/list?x=1");
    client.send("GET", "/api/list");
    // Turns the event loop while it waits, which the client's socket needs to receive anything.
    QTRY_COMPARE(client.answers().size(), 4);
    const auto answers = client.answers();
    QVERIFY(answers[0].startsWith("HTTP/1.1 200 OK\r\n"));
    QCOMPARE(bodyOf(answers[0]), QByteArray(R"({"page":1})"));
    QVERIFY(answers[0].contains("Content-Type: application/json"));
    QVERIFY(answers[1].startsWith("HTTP/1.1 201 "));
    QCOMPARE(bodyOf(answers[1]), QByteArray(R"({"page":2})"));
    QCOMPARE(bodyOf(answers[2]), QByteArray(R"({"page":2})"));
    QCOMPARE(bodyOf(answers[3]), QByteArray("any method"));
}

void StandInTest::unscriptedPathGetsTheDefaultAnswer()
{
    RawClient client(_service->port());
    client.send("POST", "/nowhere");
    QTRY_COMPARE(client.answers().size(), 1);
    QVERIFY(client.answers()[0].startsWith("HTTP/1.1 404 "));
    QVERIFY(json::parse(bodyOf(client.answers()[0])).contains("message"));

    // Takes effect for the next request, even on a connection that is already open.
    _service->setDefaultAnswer(Answer::text("gone", 410));
    client.send("POST", "/nowhere");
    QTRY_COMPARE(client.answers().size(), 2);
    QVERIFY(client.answers()[1].startsWith("HTTP/1.1 410 "));
}

void StandInTest::handlerComesFirstAndMayDecline()
{
    _service->answer("POST", "/a", Answer::text("queued"));
    // The handler is asked before the scripted answers; returning nothing passes the request on to
    // them, as happens here for /a.
    _service->setHandler([](const StandInService::Request& r) -> std::optional<Answer> {
        if (r.path == "/echo")
            return Answer::text(r.body, 200);
        return std::nullopt;
    });
    RawClient client(_service->port());
    client.send("POST", "/echo", "ping");
    client.send("POST", "/a");
    QTRY_COMPARE(client.answers().size(), 2);
    QCOMPARE(bodyOf(client.answers()[0]), QByteArray("ping"));
    QCOMPARE(bodyOf(client.answers()[1]), QByteArray("queued"));
}

void StandInTest::recordsEveryRequestAsSent()
{
    // The spy counts only signals sent after its creation, so it comes before the requests.
    QSignalSpy spy(_service.get(), &StandInService::requestReceived);
    RawClient client(_service->port());
    const QByteArray body = R"({"name":"Aarav ₹ नमस्ते","loginPassword":"x"})";
    client.send("PUT", "/api/general/updateOne?page=2", body,
                "Authorization: Bearer abc\r\nX-Custom: One\r\n");
    client.send("GET", "/second");
    QTRY_COMPARE(client.answers().size(), 2);
    QCOMPARE(spy.size(), 2);

    QCOMPARE(_service->requests().size(), 2);
    // value(0) gives an empty request if none was recorded, so the checks below fail normally
    // instead of reading past the end.
    const auto r = _service->requests("/api/general/updateOne").value(0);
    QCOMPARE(r.method, QByteArray("PUT"));
    QCOMPARE(r.query, QStringLiteral("page=2"));
    QCOMPARE(r.body, body);
    QCOMPARE(r.bodyText(), QString::fromUtf8(body));
    QCOMPARE(r.json()["name"], Json("Aarav ₹ नमस्ते"));
    QCOMPARE(r.header("authorization"), std::optional<QByteArray>("Bearer abc"));
    // Headers keep their order and spelling.
    QCOMPARE(r.headers.value(1).first, QByteArray("Authorization"));
    QCOMPARE(r.headers.value(2), net::Header("X-Custom", "One"));
    QCOMPARE(_service->lastRequest()->path, QStringLiteral("/second"));
    QCOMPARE(_service->lastRequest()->body, QByteArray());

    _service->clearRequests();
    QVERIFY(_service->requests().isEmpty());
    QVERIFY(!_service->lastRequest());
}

void StandInTest::answersHtmlEmptyAndCustomHeaders()
{
    _service->answer("GET", "/proxy", Answer::html("<html><body>Bad gateway</body></html>", 502));
    // A bodiless answer still states a length of 0, which tells a client on a kept connection that
    // the answer is over.
    _service->answer("GET", "/empty", Answer::empty(500).withHeader("X-Trace", "t1"));
    RawClient client(_service->port());
    client.send("GET", "/proxy");
    client.send("GET", "/empty");
    QTRY_COMPARE(client.answers().size(), 2);
    const auto answers = client.answers();
    QVERIFY(answers[0].startsWith("HTTP/1.1 502 "));
    QVERIFY(answers[0].contains("Content-Type: text/html"));
    QCOMPARE(bodyOf(answers[0]), QByteArray("<html><body>Bad gateway</body></html>"));
    QVERIFY(answers[1].startsWith("HTTP/1.1 500 "));
    QVERIFY(answers[1].contains("X-Trace: t1\r\n"));
    QVERIFY(answers[1].contains("Content-Length: 0\r\n"));
    QCOMPARE(bodyOf(answers[1]), QByteArray());
}

void StandInTest::delayedAnswerComesAfterTheWait()
{
    _service->answer("GET", "/slow", Answer::text("late").after(400ms));
    RawClient client(_service->port());
    QElapsedTimer clock;
    // Started before the request is sent, so the measured time can only be longer than the
    // service's own wait. The 5 s below are an upper bound that keeps a slow machine from failing
    // the test.
    clock.start();
    client.send("GET", "/slow");
    QTRY_COMPARE_WITH_TIMEOUT(client.answers().size(), 1, 5000);
    // A delay never answers early.
    QVERIFY(clock.elapsed() >= 400);
    QCOMPARE(bodyOf(client.answers()[0]), QByteArray("late"));
}

void StandInTest::heldAnswerComesWhenReleased()
{
    _service->answer("POST", "/save", Answer::text("saved").heldUntil(QStringLiteral("save")));
    RawClient client(_service->port());
    client.send("POST", "/save");
    // Makes sure that the request has arrived; otherwise the silence below would prove nothing.
    QTRY_COMPARE(_service->requests("/save").size(), 1);
    QTest::qWait(300);
    QVERIFY(client.received.isEmpty());
    // Held on purpose: nothing is counted as still coming.
    QVERIFY(!StandInService::anyAnswerUnderWay());
    // Opens the gate by its name. It stays open, so the second request to /save is not held.
    _service->release(QStringLiteral("save"));
    QTRY_COMPARE(client.answers().size(), 1);
    QCOMPARE(bodyOf(client.answers()[0]), QByteArray("saved"));
    // An opened gate lets later answers through at once.
    client.send("POST", "/save");
    QTRY_COMPARE(client.answers().size(), 2);
}

void StandInTest::stalledAnswerNeverComes()
{
    _service->answer("GET", "/hang", Answer::stalled());
    RawClient client(_service->port());
    client.send("GET", "/hang");
    QTRY_COMPARE(_service->requests("/hang").size(), 1);
    QTest::qWait(300);
    QVERIFY(client.received.isEmpty());
    // The connection stays up: a stalled answer means silence, which differs from a dropped
    // connection.
    QCOMPARE(client.socket.state(), QAbstractSocket::ConnectedState);
}

void StandInTest::stoppedServiceRefusesConnections()
{
    RawClient before(_service->port());
    // The connection must be up first, or its unconnected state below would say nothing about
    // being dropped.
    QTRY_COMPARE(before.socket.state(), QAbstractSocket::ConnectedState);
    _service->stopListening();
    // Open connections are dropped and new ones refused.
    QTRY_COMPARE(before.socket.state(), QAbstractSocket::UnconnectedState);
    RawClient after(_service->port());
    // The refusal is reported once the event loop turns, which first happens in the next line, so
    // a spy created after the client still sees it.
    QSignalSpy errors(&after.socket, &QTcpSocket::errorOccurred);
    QTRY_COMPARE(errors.size(), 1);
    QCOMPARE(after.socket.error(), QAbstractSocket::ConnectionRefusedError);
}

void StandInTest::stalledConnectionsNeverComplete()
{
    QVERIFY(_service->stallNewConnections());
    RawClient client(_service->port());
    // An ordinary local connection is up well within this time, so a socket that is still
    // connecting afterwards shows the stall.
    QTest::qWait(500);
    QCOMPARE(client.socket.state(), QAbstractSocket::ConnectingState);
}

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(StandInTest)
#include "tst_standin.moc"
