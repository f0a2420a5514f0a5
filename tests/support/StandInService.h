#pragma once
// The stand-in service of the tests: a small HTTP/1.1 server on 127.0.0.1 at a
// free port. A test scripts what each method and path answers (status, body,
// headers, a delay, or no answer at all), and reads back every request it got
// (method, path, headers in their order, raw body) for assertions.
//
//   StandInService service;
//   QVERIFY(service.start());
//   service.answer("POST", "/api/auth/signIn", StandInService::Answer::json({{"data", "tok"}}));
//   ... point the client at service.baseUrl() ...
//   QCOMPARE(service.requests("/api/auth/signIn").size(), 1);
//
// Answers for one method and path form a queue: each request takes the next
// one, and the last one stays for every later request. A handler, when set, is
// asked first and may decline (nothing) to fall back on the queues; unscripted
// paths get the default answer (404 with a JSON "message").
#include "json/Json.h"
#include "net/Http.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSslCertificate>
#include <QTcpServer>
#include <QUrl>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class QTcpSocket;

class StandInService : public QObject {
    Q_OBJECT
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        net::Headers headers;
        std::chrono::milliseconds delay{0};
        bool stall = false;       // read the request, never answer
        bool stallUnread = false; // stop reading after the header lines, never answer
        bool drop = false;        // read the request, close the connection unanswered
        QString gate;             // sent once the test opens this gate (release)

        static Answer json(const json::Json& body, int status = 200);
        static Answer text(QByteArray body, int status = 200,
                           QByteArray contentType = "text/plain; charset=utf-8");
        static Answer html(QByteArray page, int status);
        static Answer empty(int status);
        static Answer stalled();
        // Does not take in the body: the sender's buffers fill up and it stalls too.
        static Answer stalledUnread();
        static Answer dropped();
        Answer after(std::chrono::milliseconds wait) const;
        // Held until the test calls release(gate): a test acts while the
        // request is surely under way, whatever the machine's speed.
        Answer heldUntil(QString gate) const;
        Answer withHeader(QByteArray name, QByteArray value) const;
    };

    struct Request {
        QByteArray method;
        QString path;  // as sent, without the query
        QString query; // as sent, without "?"
        net::Headers headers;
        QByteArray body;

        QString bodyText() const { return QString::fromUtf8(body); }
        std::optional<QByteArray> header(const QByteArray& name) const { return net::headerValue(headers, name); }
        // The body as JSON; throws json::ReadError when it is not.
        json::Json json() const { return json::parse(body); }
    };

    using Handler = std::function<std::optional<Answer>(const Request&)>;

    explicit StandInService(QObject* parent = nullptr);
    ~StandInService() override;

    // Listens on 127.0.0.1 at `port` (0: a free port).
    bool start(quint16 port = 0);
    // The same over HTTPS, with the self-signed certificate of the fixtures.
    // Clients reach it once the certificate is trusted (trustCertificate).
    bool startSecure();
    bool isSecure() const { return _secure; }
    static QSslCertificate certificate();
    // Adds the certificate to (or removes it from) the authorities that every
    // new request of this process trusts.
    static void trustCertificate(bool trusted = true);
    quint16 port() const { return _port; }
    // "http://127.0.0.1:<port>/" (or https)
    QUrl baseUrl() const;
    // baseUrl() with `path` (leading "/" optional) appended.
    QUrl url(const QString& path) const;

    // Queues an answer for `method` (empty: any method) and `path`.
    void answer(const QByteArray& method, const QString& path, Answer answer);
    void setHandler(Handler handler);
    void setDefaultAnswer(Answer answer);
    // Sends every answer held for `gate`, and those that come to it later.
    void release(const QString& gate);
    // Forgets scripts, the handler, the default answer, the opened gates and
    // the recorded requests.
    void reset();

    QList<Request> requests() const { return _requests; }
    QList<Request> requests(const QString& path) const;
    std::optional<Request> lastRequest(const QString& path = {}) const;
    void clearRequests() { _requests.clear(); }

    // Closes the port and every open connection: connections are refused.
    void stopListening();
    // Keeps listening, but lets no new connection complete (a connection
    // attempt hangs until the client gives up). Undo with stopListening()
    // and start() again.
    bool stallNewConnections();

    // For waiting until every answer has come, across the stand-ins alive:
    // whether one is still reading a request or has an answer still to send.
    static bool anyAnswerUnderWay();
    // Whether `count` requests to `path` under way at the stand-in on `port`
    // are all held there on purpose (stalled answers, connections left
    // pending), so that no answer to them is coming.
    static bool holdsUnanswered(quint16 port, const QString& path, qsizetype count);

signals:
    void requestReceived(int index);

private:
    struct Connection;
    void onNewConnection();
    void process(Connection* c);
    std::deque<Answer>* queueFor(const Request& request);
    Answer pick(const Request& request);
    void record(const Request& request);
    void respond(Connection* c, const Answer& answer);

    bool listen(quint16 port, int backlog);

    std::unique_ptr<QTcpServer> _server;
    bool _secure = false;
    quint16 _port = 0;
    QHash<QString, std::deque<Answer>> _queues; // key: "METHOD path" or " path"
    Handler _handler;
    Answer _defaultAnswer;
    QList<Request> _requests;
    QList<QPointer<QTcpSocket>> _sockets;
    QList<QPointer<Connection>> _connections;
    QList<QTcpSocket*> _fillers;
    QHash<QString, QList<std::pair<QPointer<Connection>, Answer>>> _held; // by gate
    QSet<QString> _openGates;
};
Q_DECLARE_METATYPE(StandInService::Answer)
