// The HTTP client against the stand-in service over real HTTP.
#include "StandInService.h"
#include "net/HttpClient.h"

#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <atomic>

#include <QCoro/QCoroTimer>
#include <QtTest>

using Answer = StandInService::Answer;
using net::FailureKind;
using net::HttpFailure;
using net::HttpRequest;
using net::HttpResponse;
using json::Json;
using namespace std::chrono_literals;



namespace {
// How one call ended. Once collect has set its done flag, exactly one of the two is filled:
// response if the task returned a value, failure if it threw an HttpFailure. Tests establish which
// one it is before they read through it.
struct Outcome {
    std::optional<HttpResponse> response;
    std::optional<HttpFailure> failure;
};

// Turns a task that throws into one that ends normally. The task is taken by value, so it lives in
// this coroutine's frame until the call is over; out and done point at the caller's variables and
// must stay valid that long. An exception of another type is not caught here and leaves done
// false, which run then reports once its deadline has passed.
QCoro::Task<> collect(QCoro::Task<HttpResponse> task, Outcome* out, bool* done)
{
    try {
        out->response = co_await task;
    } catch (const HttpFailure& f) {
        out->failure = f;
    }
    *done = true;
}

// Runs the event loop until the call ends. (QCoro::waitFor never returns when
// the awaited task throws, so failures are collected here.)
Outcome run(net::HttpClient& client, HttpRequest request)
{
    // These two are declared before the task because the coroutine writes to them through
    // pointers.
    Outcome out;
    bool done = false;
    QCoro::Task<> task = collect(client.send(std::move(request)), &out, &done);
    // Far above the longest limit a test sets, 5 s, so reaching it means that the call hangs and
    // is not merely slow.
    QDeadlineTimer deadline(60000);
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // Ends the whole program instead of returning: the suspended coroutine still holds pointers to
    // out and done, which would dangle after a return.
    if (!done)
        qFatal("the request never ended");
    return out;
}

// Sets just the method, address and body. Tests that need headers, another method or a cancel
// token change the returned object before they pass it to run.
HttpRequest post(const QUrl& url, QByteArray body = {})
{
    HttpRequest r;
    r.method = "POST";
    r.url = url;
    r.body = std::move(body);
    return r;
}

// Writes down each stage it sees and can change what passes.
class Recorder : public net::Interceptor {
public:
    // Several recorders can write to the same list, so the order between stages can be read from
    // one sequence; the name tells them apart. The list is borrowed and has to outlive the
    // recorder.
    Recorder(QString name, QStringList* log) : _name(std::move(name)), _log(log) {}
    // Each hook is optional, and an empty one is skipped. It edits, in place, the copy that its
    // stage then hands on. A hook may also throw, which makes the stage itself fail.
    std::function<void(HttpRequest&)> changeRequest;
    std::function<void(HttpResponse&)> changeResponse;
    std::function<void(HttpFailure&)> changeFailure;

    // The entry is logged before the wait and the hook runs after it. The next stage therefore
    // sees the change only if the client awaits this task to its end before going on.
    QCoro::Task<HttpRequest> onRequest(HttpRequest request) override
    {
        *_log << _name + ".request";
        // Hand over on a later turn of the event loop, as a real stage may.
        co_await QCoro::sleepFor(1ms);
        // If the hook throws, co_return is never reached and the exception comes out where the
        // client awaits the stage.
        if (changeRequest)
            changeRequest(request);
        co_return request;
    }
    // Has no wait of its own, so the task is already finished when it is returned. Together with
    // onRequest this covers both a stage that suspends and one that does not.
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override
    {
        *_log << _name + ".response";
        if (changeResponse)
            changeResponse(response);
        co_return response;
    }
    // The kind is logged before the hook runs, so the log shows the failure as it came in. The
    // failure is returned as a value, not thrown, and the returned one is what goes on to the next
    // stage.
    QCoro::Task<HttpFailure> onError(HttpFailure failure) override
    {
        *_log << _name + ".error:" + net::kindName(failure.kind());
        if (changeFailure)
            changeFailure(failure);
        co_return failure;
    }

private:
    QString _name;
    QStringList* _log;
};
} // namespace

// Qt Test calls init and cleanup around each test function, and around each row of those with a
// _data partner. Every run thus has a new service, with no scripted answers or recorded requests
// left from the run before.
class HttpClientTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void successCarriesStatusHeadersAndBody();
    void requestGoesOutAsBuilt();
    void statusOutsideSuccessIsABadResponseWithItsBody_data();
    void statusOutsideSuccessIsABadResponseWithItsBody();
    void stalledAnswerIsAReceiveTimeout();
    void slowAnswerWithinTheLimitSucceeds();
    void largeAnswerArrivesWholeAndInOrder();
    void stalledConnectionIsAConnectionTimeout();
    void stalledUploadIsASendTimeout();
    void refusedConnectionIsAConnectionError();
    void connectionClosedBeforeTheAnswer_data();
    void connectionClosedBeforeTheAnswer();
    void secureServiceIsReachedOnlyWhenTrusted();
    void interceptorsRunInOrderAndChangeWhatPasses();
    void failureFromAnInterceptorGoesThroughTheErrorStages();
    void cancelledRequestFails();
    void requestGoesOutWhileTheCallerWorksOn_data();
    void requestGoesOutWhileTheCallerWorksOn();

private:
    std::unique_ptr<StandInService> _service;
};

// A failed check here makes Qt Test skip the test function, so the tests can rely on a service
// that is listening.
void HttpClientTest::init()
{
    _service = std::make_unique<StandInService>();
    QVERIFY(_service->start());
}

// Runs after a failed test too, since a failed QVERIFY merely returns from the test function.
void HttpClientTest::cleanup()
{
    _service.reset();
}

void HttpClientTest::successCarriesStatusHeadersAndBody()
{
    // Status 201 shows that success is wider than 200. The header is written as X-Page and looked
    // up as x-page below, so the lookup has to ignore case.
    _service->answer("POST", "/api/common/getAll",
                     Answer::json(Json{{"message", "ok"}, {"data", {1, 2}}}, 201).withHeader("X-Page", "7"));
    net::HttpClient client;
    const Outcome out = run(client, post(_service->url("/api/common/getAll"), "{}"));
    QVERIFY(!out.failure);
    QCOMPARE(out.response->status, 201);
    QCOMPARE(out.response->header("x-page"), std::optional<QByteArray>("7"));
    QCOMPARE(out.response->body, QByteArray(R"({"message":"ok","data":[1,2]})"));
    // The response carries the request it belongs to, so a later stage can tell what was asked.
    QCOMPARE(out.response->request.url, _service->url("/api/common/getAll"));
}

void HttpClientTest::requestGoesOutAsBuilt()
{
    // An empty method matches whatever method arrives, here PUT.
    _service->answer("", "/api/general/updateOne", Answer::json(Json::object()));
    net::HttpClient client;
    HttpRequest r = post(_service->url("/api/general/updateOne?x=1"));
    r.method = "PUT";
    // The name has 6 code points of 3 bytes each, 18 bytes in all. With the 17 bytes around it the
    // body is 35 bytes long but 23 characters, so a length counted in characters would cut it
    // short.
    r.body = QByteArray(R"({"name":"ज्योति","n":1})"); // multi-byte UTF-8
    r.headers = {{"content-type", "application/json"},
                 {"authorization", "Bearer t0k"},
                 {"content-length", QByteArray::number(r.body.size())}};
    const Outcome out = run(client, r);
    QVERIFY(out.response);

    const auto got = _service->lastRequest("/api/general/updateOne");
    QVERIFY(got);
    QCOMPARE(got->method, QByteArray("PUT"));
    QCOMPARE(got->query, QStringLiteral("x=1"));
    QCOMPARE(got->body, r.body);
    QCOMPARE(got->header("content-type"), std::optional<QByteArray>("application/json"));
    QCOMPARE(got->header("authorization"), std::optional<QByteArray>("Bearer t0k"));
    // The length counts bytes, and is sent once.
    QCOMPARE(got->header("content-length"), std::optional<QByteArray>(QByteArray::number(r.body.size())));
    // header() gives back a single value and would hide a repeated header, so the recorded list is
    // counted by hand. Each comparison adds 0 or 1.
    int lengths = 0;
    for (const auto& h : got->headers)
        lengths += h.first.compare("content-length", Qt::CaseInsensitive) == 0;
    QCOMPARE(lengths, 1);

    // A GET without a body.
    _service->answer("GET", "/plain", Answer::text("hello"));
    // The method is left at its default, which has to go out as GET.
    HttpRequest get;
    get.url = _service->url("/plain");
    const Outcome plain = run(client, get);
    QVERIFY(plain.response);
    QCOMPARE(plain.response->body, QByteArray("hello"));
    QCOMPARE(_service->lastRequest("/plain")->method, QByteArray("GET"));
}

void HttpClientTest::statusOutsideSuccessIsABadResponseWithItsBody_data()
{
    // The column names and types must match the QFETCH lines of the test, which looks the values
    // up by name.
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("500 with a message") << Answer::json(Json{{"message", "Boom"}}, 500) << 500
                                        << QByteArray(R"({"message":"Boom"})");
    QTest::newRow("406 not acceptable")
        << Answer::json(Json{{"message", "NotAcceptableError: Taken"}}, 406) << 406
        << QByteArray(R"({"message":"NotAcceptableError: Taken"})");
    QTest::newRow("502 HTML page from a proxy") << Answer::html("<html>Bad Gateway</html>", 502) << 502
                                                << QByteArray("<html>Bad Gateway</html>");
    // Even without a body there is a response to report: the test still expects status 401 and an
    // empty body in the failure.
    QTest::newRow("401 with no body") << Answer::empty(401) << 401 << QByteArray();
    // The answer in this row just fills its column. The test scripts nothing for 404, and the
    // expected body is the service's own default answer.
    QTest::newRow("404 unscripted path") << StandInService::Answer() << 404
                                         << QByteArray(R"({"message":"No answer scripted"})");
}

void HttpClientTest::statusOutsideSuccessIsABadResponseWithItsBody()
{
    QFETCH(Answer, answer);
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    // 404 stands for the unscripted row, so the answer of any other row with that status would not
    // be used either.
    if (status != 404)
        _service->answer("POST", "/api/x", answer);
    net::HttpClient client;
    const Outcome out = run(client, post(_service->url("/api/x"), R"({"a":1})"));
    QVERIFY(!out.response);
    QVERIFY(out.failure);
    // Unlike a timeout or a broken connection, this kind of failure keeps the response, so a
    // caller can still read the message that the service sent.
    QCOMPARE(out.failure->kind(), FailureKind::BadResponse);
    QVERIFY(out.failure->response());
    QCOMPARE(out.failure->response()->status, status);
    QCOMPARE(out.failure->response()->body, body);
    // The failure also holds the request as it was sent, body included.
    QCOMPARE(out.failure->request().body, QByteArray(R"({"a":1})"));
    QVERIFY(QString::fromUtf8(out.failure->what()).contains(QString::number(status)));
}

void HttpClientTest::stalledAnswerIsAReceiveTimeout()
{
    _service->answer("POST", "/hang", Answer::stalled());
    // Just the receive limit is set, so no other limit can end this call.
    net::Timeouts limits;
    limits.receive = 300ms;
    net::HttpClient client(limits);
    const Outcome out = run(client, post(_service->url("/hang"), "{}"));
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::ReceiveTimeout);
    QVERIFY(net::isTimeout(out.failure->kind()));
    QVERIFY(!out.failure->response());
    // One recorded request proves two things: the request did reach the service before the limit
    // ran out, and it was not sent again afterwards.
    QCOMPARE(_service->requests("/hang").size(), 1);
}

void HttpClientTest::slowAnswerWithinTheLimitSucceeds()
{
    _service->answer("POST", "/slow", Answer::text("late").after(200ms));
    // The 200 ms wait lies well inside both limits, so neither may fire.
    net::Timeouts limits;
    limits.connect = 5s;
    limits.receive = 5s;
    net::HttpClient client(limits);
    const Outcome out = run(client, post(_service->url("/slow"), "{}"));
    QVERIFY(out.response);
    QCOMPARE(out.response->body, QByteArray("late"));

    // Without limits, a slow answer is simply awaited.
    net::HttpClient patient;
    QVERIFY(run(patient, post(_service->url("/slow"), "{}")).response);
}

// An answer of many megabytes is taken in over several turns of the event
// loop and joined on a worker: every byte arrives, in order.
void HttpClientTest::largeAnswerArrivesWholeAndInOrder()
{
    // 13,631,505 bytes. The extra 17 keep the size from being a whole number of kilobytes, so the
    // last piece is a partial one.
    QByteArray big(13 * 1024 * 1024 + 17, Qt::Uninitialized);
    // Letters advance by 7 within a block of 4096 bytes and by one more at each new block:
    // position 0 gives 'a', 1 gives 'h', 4095 gives 'n' and 4096 gives 'v', where 'u' would follow
    // without the extra step. Blocks start on different letters unless they lie a multiple of 26
    // blocks apart, so lost or swapped pieces show up.
    for (qsizetype i = 0; i < big.size(); ++i)
        big[i] = char('a' + (i * 7 + i / 4096) % 26);
    _service->answer("POST", "/big", Answer::text(big));
    net::HttpClient client;
    const Outcome out = run(client, post(_service->url("/big"), "{}"));
    QVERIFY(out.response);
    // The size is compared first because a mismatch prints both numbers, while the check of the
    // contents says no more than that they differ.
    QCOMPARE(out.response->body.size(), big.size());
    QVERIFY(out.response->body == big);
}

void HttpClientTest::stalledConnectionIsAConnectionTimeout()
{
    QVERIFY(_service->stallNewConnections());
    // Both limits are equal, so the kind of failure shows which phase was being timed: a
    // connection that never came up must not be reported as a slow answer.
    net::Timeouts limits;
    limits.connect = 300ms;
    limits.receive = 300ms;
    net::HttpClient client(limits);
    const Outcome out = run(client, post(_service->url("/any"), "{}"));
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::ConnectionTimeout);
}

void HttpClientTest::stalledUploadIsASendTimeout()
{
    // The service stops reading: a body larger than every buffer on the way
    // cannot be sent.
    _service->answer("POST", "/upload", Answer::stalledUnread());
    // The send limit is by far the shortest. A SendTimeout therefore has to come from the upload
    // itself, not from connecting or from waiting for the answer.
    net::Timeouts limits;
    limits.connect = 5s;
    limits.send = 500ms;
    limits.receive = 5s;
    net::HttpClient client(limits);
    const Outcome out = run(client, post(_service->url("/upload"), QByteArray(64 * 1024 * 1024, 'x')));
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::SendTimeout);
}

void HttpClientTest::refusedConnectionIsAConnectionError()
{
    // The address is taken while the service still listens, so it names the very port that refuses
    // afterwards.
    const QUrl url = _service->url("/api/x");
    _service->stopListening();
    net::HttpClient client;
    const Outcome out = run(client, post(url, "{}"));
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::ConnectionError);
    QVERIFY(!out.failure->response());
    QCOMPARE(net::kindName(out.failure->kind()), QStringLiteral("connectionError"));
}

void HttpClientTest::connectionClosedBeforeTheAnswer_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<bool>("sentAgain");
    QTest::newRow("POST: the service may have acted on it") << QByteArray("POST") << false;
    QTest::newRow("PATCH") << QByteArray("PATCH") << false;
    QTest::newRow("PUT: the same however often sent") << QByteArray("PUT") << true;
}

// The service reads the whole request, then the connection closes without
// an answer; the next try would succeed. A request that may not be repeated
// fails and was sent once; an idempotent one may be sent again by the stack.
void HttpClientTest::connectionClosedBeforeTheAnswer()
{
    QFETCH(QByteArray, method);
    QFETCH(bool, sentAgain);
    // The answers are used up in the order they are added. The first try meets the dropped
    // connection; a second try gets "Saved", so a repeat shows up as a response instead of a
    // failure.
    _service->answer("", "/save", Answer::dropped());
    _service->answer("", "/save", Answer::json(Json{{"message", "Saved"}}));
    // The first call goes to a path without a script and fails with the default 404. That is still
    // a complete answer, so the connection can carry the next request.
    net::HttpClient client;
    // A call first, so the save goes on a connection already used, as in a
    // working session.
    QVERIFY(run(client, post(_service->url("/before"), "{}")).failure);
    HttpRequest save = post(_service->url("/save"), R"({"amount":500})");
    save.method = method;
    const Outcome out = run(client, save);
    // For PUT both tries are recorded, the dropped one and the one that succeeded, which makes 2.
    if (sentAgain) {
        QVERIFY(out.response);
        QCOMPARE(_service->requests("/save").size(), 2);
        return;
    }
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::ConnectionError);
    QVERIFY(!out.failure->response());
    // A count of 2 here could mean that the same amount was saved twice.
    QCOMPARE(_service->requests("/save").size(), 1);
    QCOMPARE(_service->requests("/save").first().body, QByteArray(R"({"amount":500})"));
}

void HttpClientTest::secureServiceIsReachedOnlyWhenTrusted()
{
    // A second service beside the plain one from init; its requests are recorded separately.
    StandInService secure;
    QVERIFY(secure.startSecure());
    QCOMPARE(secure.baseUrl().scheme(), QStringLiteral("https"));
    secure.answer("POST", "/api/auth/signIn", Answer::json(Json{{"data", "t"}}));
    net::HttpClient client;

    // A certificate nobody vouches for fails the handshake.
    const Outcome untrusted = run(client, post(secure.url("/api/auth/signIn"), "{}"));
    QVERIFY(untrusted.failure);
    QCOMPARE(untrusted.failure->kind(), FailureKind::ConnectionError);
    // The handshake comes before any HTTP data, so the request, including its body, must not have
    // reached the service.
    QVERIFY(secure.requests().isEmpty());

    // Static, so the trust holds for the whole program and not just for this service.
    StandInService::trustCertificate();
    // The manager keeps the connection set up with the earlier trust.
    net::networkManager()->clearConnectionCache();
    const Outcome trusted = run(client, post(secure.url("/api/auth/signIn"), R"({"a":1})"));
    // Taken back before the checks: a failed check returns from the test at once and would leave
    // the certificate trusted for the tests that follow.
    StandInService::trustCertificate(false);
    // Shows the client's own message if the call failed; failure is read only when it is set.
    QVERIFY2(trusted.response, trusted.failure ? trusted.failure->what() : "");
    QCOMPARE(trusted.response->body, QByteArray(R"({"data":"t"})"));
    QCOMPARE(secure.lastRequest()->body, QByteArray(R"({"a":1})"));
}

void HttpClientTest::interceptorsRunInOrderAndChangeWhatPasses()
{
    // The service sends the x-stage header back as the body, so the body shows which request
    // changes went over the wire.
    _service->setHandler([](const StandInService::Request& r) -> std::optional<Answer> {
        if (r.path == "/fail")
            return Answer::json(Json{{"message", "Nope"}}, 500);
        return Answer::text(r.header("x-stage").value_or("none"));
    });
    QStringList log;
    auto first = std::make_shared<Recorder>("A", &log);
    auto second = std::make_shared<Recorder>("B", &log);
    // A sets "A" and B appends to what it finds, which gives "A+B". The service echoes it, A adds
    // "|A" and then B adds "|B", so the body ends as "A+B|A|B". Responses pass through in the
    // order in which the interceptors were added, not in reverse.
    first->changeRequest = [](HttpRequest& r) { r.setHeader("x-stage", "A"); };
    second->changeRequest = [](HttpRequest& r) { r.setHeader("x-stage", r.header("x-stage").value_or("") + "+B"); };
    first->changeResponse = [](HttpResponse& r) { r.body += "|A"; };
    second->changeResponse = [](HttpResponse& r) { r.body += "|B"; };
    first->changeFailure = [](HttpFailure& f) { f.setMessage(f.message() + " (seen by A)"); };
    net::HttpClient client;
    client.addInterceptor(first);
    client.addInterceptor(second);

    const Outcome ok = run(client, post(_service->url("/ok"), "{}"));
    QVERIFY(ok.response);
    QCOMPARE(log, QStringList({"A.request", "B.request", "A.response", "B.response"}));
    QCOMPARE(ok.response->body, QByteArray("A+B|A|B"));
    QCOMPARE(_service->lastRequest()->header("x-stage"), std::optional<QByteArray>("A+B"));

    // Both recorders keep appending to this list, so it has to be emptied before the second call.
    log.clear();
    const Outcome bad = run(client, post(_service->url("/fail"), "{}"));
    QVERIFY(bad.failure);
    // A failing status takes the error stages instead of the response stages: neither recorder
    // logs a ".response" entry.
    QCOMPARE(log, QStringList({"A.request", "B.request", "A.error:badResponse", "B.error:badResponse"}));
    // B changes nothing, so A's wording has to pass through it to the caller; the next check shows
    // that what() follows a changed message.
    QVERIFY(bad.failure->message().endsWith(" (seen by A)"));
    QCOMPARE(QString::fromUtf8(bad.failure->what()), bad.failure->message());
}

void HttpClientTest::failureFromAnInterceptorGoesThroughTheErrorStages()
{
    QStringList log;
    auto rejecting = std::make_shared<Recorder>("A", &log);
    // Throws from inside A's own request stage, before the request has left the client.
    rejecting->changeRequest = [](HttpRequest& r) {
        throw HttpFailure(FailureKind::Other, QStringLiteral("refused here"), r);
    };
    auto second = std::make_shared<Recorder>("B", &log);
    net::HttpClient client;
    client.addInterceptor(rejecting);
    client.addInterceptor(second);
    const Outcome out = run(client, post(_service->url("/never"), "{}"));
    QVERIFY(out.failure);
    QCOMPARE(out.failure->message(), QStringLiteral("refused here"));
    // B's request stage is skipped, since A handed nothing on. The failure still passes through
    // both error stages, including that of A, which raised it.
    QCOMPARE(log, QStringList({"A.request", "A.error:other", "B.error:other"}));
    QVERIFY(_service->requests().isEmpty());
}

void HttpClientTest::cancelledRequestFails()
{
    _service->answer("POST", "/hang", Answer::stalled());
    net::HttpClient client;

    HttpRequest r = post(_service->url("/hang"), "{}");
    r.cancelToken = net::CancelToken();
    // Copies of a token share their state. The lambda below cancels its own copy, and the call,
    // which holds another, has to end.
    net::CancelToken token = *r.cancelToken;
    // Cancels at the moment the request arrives, while the client is waiting for the answer. The
    // stalled answer and the absence of limits leave cancelling as the one way for this call to
    // end.
    connect(_service.get(), &StandInService::requestReceived, this, [token]() mutable { token.cancel(); });
    const Outcome out = run(client, r);
    QVERIFY(out.failure);
    QCOMPARE(out.failure->kind(), FailureKind::Cancelled);
    QCOMPARE(_service->requests("/hang").size(), 1);
    // Removes the link to the first token before the second half begins.
    disconnect(_service.get(), nullptr, this, nullptr);

    // Cancelled before it left: nothing is sent.
    HttpRequest early = post(_service->url("/hang"), "{}");
    early.cancelToken = net::CancelToken();
    early.cancelToken->cancel();
    const Outcome none = run(client, early);
    QVERIFY(none.failure);
    QCOMPARE(none.failure->kind(), FailureKind::Cancelled);
    // Still the 1 from the first half, so the cancelled call added nothing.
    QCOMPARE(_service->requests("/hang").size(), 1);
}

void HttpClientTest::requestGoesOutWhileTheCallerWorksOn_data()
{
    // wholeWhileBusy says what must have happened before this thread turns its event loop again:
    // the complete request has arrived, or merely a connection.
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("wholeWhileBusy");
    // A request's JSON goes out whole; of a large body, the rest follows
    // once the caller is done, and the service still gets it intact.
    QTest::newRow("json") << 2 << true;
    QTest::newRow("large body") << 300 * 1024 << false;
}

// The test keeps its own thread busy without handling events, while a small server on a second
// thread notes what comes in. It records that progress first, then lets the event loop finish the
// call, and checks the result after the second thread has ended.
void HttpClientTest::requestGoesOutWhileTheCallerWorksOn()
{
    QFETCH(int, size);
    QFETCH(bool, wholeWhileBusy);
    // The size has to be at least 2, since the first and last bytes are set separately; 2 gives
    // exactly "{}".
    QByteArray body(size, 'x');
    body.front() = '{';
    body.back() = '}';

    // A service on a thread of its own, as a real one goes on while this
    // thread is busy: it notes each connection and answers a whole request.
    QThread thread;
    thread.start();
    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost));
    // Has to be called from the thread that owns the server at that moment, which is this one.
    server.moveToThread(&thread);
    // Both are written on the service's thread and polled from this one, hence atomic. The byte
    // array below is plain and is therefore not read here until that thread has ended.
    std::atomic<int> connections{0};
    std::atomic<bool> whole{false};
    QByteArray arrived; // on the service's thread until it stops
    // Blocks until the lambda has run on the service's thread, so the handler is in place before
    // the client sends. With the server as context, the handlers run on that thread too.
    QMetaObject::invokeMethod(&server, [&] {
        QObject::connect(&server, &QTcpServer::newConnection, &server, [&] {
            while (QTcpSocket* s = server.nextPendingConnection()) {
                ++connections;
                // All connections add to the same array, so a request sent twice would make it
                // longer than the final size check allows.
                QObject::connect(s, &QTcpSocket::readyRead, s, [&, s] {
                    arrived += s->readAll();
                    // The request is complete once the head, the 4 bytes of the blank line and the
                    // body are there: with a head of 100 bytes and a body of 2, that is 106 bytes.
                    // The whole flag keeps a second answer from being written.
                    const qsizetype headEnd = arrived.indexOf("\r\n\r\n");
                    if (whole || headEnd < 0 || arrived.size() < headEnd + 4 + size)
                        return;
                    whole = true;
                    // Content-Length is 8, the exact length of {"a": 1}.
                    s->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 8\r\n\r\n{\"a\": 1}");
                });
            }
        });
    }, Qt::BlockingQueuedConnection);

    net::HttpClient client;
    Outcome out;
    bool done = false;
    QCoro::Task<> task = collect(client.send(post(QUrl(QStringLiteral("http://127.0.0.1:%1/api/x").arg(server.serverPort())), body)),
                                 &out, &done);
    // Working on without a turn of the event loop (a screen building its
    // form): the request goes out meanwhile, not after.
    QDeadlineTimer deadline(10000);
    const auto gone = [&] { return wholeWhileBusy ? whole.load() : connections > 0; };
    // msleep handles no events on this thread, so whatever goes out during this loop is moved by
    // other threads.
    while (!gone() && !deadline.hasExpired())
        QThread::msleep(2);
    // Noted before the event loop turns, because afterwards the request would have gone out in
    // either case.
    const bool goneWhileBusy = gone();
    while (!done && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    // The sockets are children of the server and must be deleted on the thread they live on. The
    // server is then handed back, as it can only be moved from its current thread, and that thread
    // is about to stop.
    QMetaObject::invokeMethod(&server, [&] {
        server.close();
        qDeleteAll(server.findChildren<QTcpSocket*>());
        server.moveToThread(QCoreApplication::instance()->thread());
    }, Qt::BlockingQueuedConnection);
    // Stopping comes before the checks: a failed check returns at once, and destroying a QThread
    // that still runs aborts the program. After wait() the array can be read here.
    thread.quit();
    thread.wait();
    QVERIFY(goneWhileBusy);
    QVERIFY(done);
    QVERIFY(!out.failure);
    QCOMPARE(out.response->body, QByteArray(R"({"a": 1})"));
    QVERIFY(arrived.startsWith("POST /api/x HTTP/1.1\r\n"));
    // The body arrived once, whole and in order.
    QCOMPARE(arrived.size() - (arrived.indexOf("\r\n\r\n") + 4), qsizetype(size));
    QVERIFY(arrived.endsWith(body));
}

#include "TestMain.h"
QUELVO_TEST_GUILESS_MAIN(HttpClientTest)
#include "tst_httpclient.moc"
