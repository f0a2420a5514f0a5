/*
 * Serves scripted HTTP answers to the client under test and keeps every request it reads. Bytes
 * arriving on a socket gather in its Connection, and process() cuts them into requests, records
 * each one, picks its answer and hands it to respond(), which writes it and calls process() again
 * for whatever is still buffered. Answers may instead be delayed, parked in _held until release()
 * opens their gate, or never sent. The static queries look at the state of these connections
 * across all living instances, so the flags set in process() must stay true to what each
 * connection is doing.
 */
#include "StandInService.h"

#include <QFile>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QTcpSocket>
#include <QTimer>

namespace {
// A status outside the list, such as 418, still needs some phrase on the status line; clients go
// by the number.
QByteArray reason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 406: return "Not Acceptable";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

// Builds the key of _queues: "post" and "/a" give "POST /a", while an empty method gives " /a",
// the any-method key that queueFor() tries second.
QString queueKey(const QByteArray& method, const QString& path)
{
    return QString::fromLatin1(method.toUpper()) + u' ' + path;
}

// Pointers to the living instances, not owned: the constructor adds and the destructor removes.
// There is no lock, so services must be made, destroyed and queried on one thread.
QList<StandInService*>& liveServices()
{
    static QList<StandInService*> services;
    return services;
}
} // namespace

// ---- Answer ---------------------------------------------------------------

StandInService::Answer StandInService::Answer::json(const json::Json& body, int status)
{
    return text(json::writeBytes(body), status, "application/json; charset=utf-8");
}

StandInService::Answer StandInService::Answer::text(QByteArray body, int status, QByteArray contentType)
{
    Answer a;
    a.status = status;
    a.body = std::move(body);
    a.headers.append({"Content-Type", std::move(contentType)});
    return a;
}

StandInService::Answer StandInService::Answer::html(QByteArray page, int status)
{
    return text(std::move(page), status, "text/html; charset=utf-8");
}

// Has no Content-Type; respond() still adds "Content-Length: 0", so the client knows that the
// answer has ended.
StandInService::Answer StandInService::Answer::empty(int status)
{
    Answer a;
    a.status = status;
    return a;
}

StandInService::Answer StandInService::Answer::stalled()
{
    Answer a;
    a.stall = true;
    return a;
}

StandInService::Answer StandInService::Answer::dropped()
{
    Answer a;
    a.drop = true;
    return a;
}

// Sets stall as well, so an answer that is picked only after the body was read, as one from a
// handler is, still goes unanswered.
StandInService::Answer StandInService::Answer::stalledUnread()
{
    Answer a;
    a.stall = true;
    a.stallUnread = true;
    return a;
}

// Works on a copy, like heldUntil() and withHeader(), so calls can be chained and a shared answer
// stays as it was.
StandInService::Answer StandInService::Answer::after(std::chrono::milliseconds wait) const
{
    Answer a = *this;
    a.delay = wait;
    return a;
}

StandInService::Answer StandInService::Answer::heldUntil(QString gate) const
{
    Answer a = *this;
    a.gate = std::move(gate);
    return a;
}

// Appends without replacing: a second Content-Type is sent beside the first. A Content-Length
// given here, in any letter case, keeps respond() from adding the computed one.
StandInService::Answer StandInService::Answer::withHeader(QByteArray name, QByteArray value) const
{
    Answer a = *this;
    a.headers.append({std::move(name), std::move(value)});
    return a;
}

// ---- Service --------------------------------------------------------------

struct StandInService::Connection : QObject {
    // The socket is also the parent of this object, so both go together; code that may run later
    // holds a QPointer or uses the connection as its context.
    QTcpSocket* socket = nullptr;
    // Bytes read but not yet used; may already hold the start of the next request.
    QByteArray buffer;
    std::optional<Request> head; // parsed head lines of the request being read
    qsizetype bodyLength = 0;
    bool busy = false;    // an answer is on its way
    bool stalled = false; // never answers again
    QString heldPath;     // the request left unanswered on purpose
    bool gated = false;   // its answer waits for a gate the test opens

    bool connected() const { return socket->state() == QAbstractSocket::ConnectedState; }
};

StandInService::StandInService(QObject* parent) : QObject(parent)
{
    _defaultAnswer = Answer::json(json::Json{{"message", "No answer scripted"}}, 404);
    liveServices().append(this);
}

StandInService::~StandInService()
{
    liveServices().removeAll(this);
    stopListening();
}

// A delayed answer counts, as busy stays set until it is written. Stalled and gated connections
// are passed over, since waiting for them could last forever.
bool StandInService::anyAnswerUnderWay()
{
    for (const StandInService* service : std::as_const(liveServices())) {
        for (const QPointer<Connection>& c : service->_connections) {
            if (!c || c->stalled || c->gated || !c->connected())
                continue;
            if (c->busy || c->head || !c->buffer.isEmpty() || c->socket->bytesToWrite() > 0)
                return true;
        }
    }
    return false;
}

// Compares the requests under way with those held: with two under way to a path and one held, 2 <=
// 1 is false, so an answer may still come.
bool StandInService::holdsUnanswered(quint16 port, const QString& path, qsizetype count)
{
    for (const StandInService* service : std::as_const(liveServices())) {
        if (service->_port != port || !service->_server || !service->_server->isListening())
            continue;
        // Connections held pending: nothing sent to this stand-in arrives.
        if (!service->_fillers.isEmpty())
            return true;
        qsizetype heldThere = 0;
        qsizetype heldForPath = 0;
        for (const QPointer<Connection>& c : service->_connections) {
            if (!c || c->heldPath.isNull() || !c->connected())
                continue;
            ++heldThere;
            if (c->heldPath == path)
                ++heldForPath;
        }
        // The client opens at most six connections to one host and port:
        // with six held, every later request waits in the client for good.
        return heldThere >= 6 || count <= heldForPath;
    }
    return false;
}

namespace {
// A file that cannot be opened gives empty bytes, and these make a null certificate or key.
QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(QUELVO_TEST_FIXTURES "/standin/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

QSslCertificate StandInService::certificate()
{
    return QSslCertificate(fixture("cert.pem"), QSsl::Pem);
}

void StandInService::trustCertificate(bool trusted)
{
    QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
    QList<QSslCertificate> authorities = conf.caCertificates();
    // Removing first keeps a single copy however often the certificate is trusted.
    authorities.removeAll(certificate());
    if (trusted)
        authorities.append(certificate());
    conf.setCaCertificates(authorities);
    QSslConfiguration::setDefaultConfiguration(conf);
}

bool StandInService::listen(quint16 port, int backlog)
{
    if (_secure) {
        auto server = std::make_unique<QSslServer>();
        QSslConfiguration conf = QSslConfiguration::defaultConfiguration();
        conf.setLocalCertificate(certificate());
        conf.setPrivateKey(QSslKey(fixture("key.pem"), QSsl::Rsa, QSsl::Pem));
        // Clients are not asked for a certificate of their own.
        conf.setPeerVerifyMode(QSslSocket::VerifyNone);
        server->setSslConfiguration(conf);
        _server = std::move(server);
    } else {
        _server = std::make_unique<QTcpServer>();
    }
    // Emitted once a connection is ready to use (for HTTPS: after the handshake).
    connect(_server.get(), &QTcpServer::pendingConnectionAvailable, this, &StandInService::onNewConnection);
    _server->setListenBacklogSize(backlog);
    if (!_server->listen(QHostAddress::LocalHost, port))
        return false;
    // Read back from the server because port 0 lets the system choose.
    _port = _server->serverPort();
    return true;
}

bool StandInService::start(quint16 port)
{
    _secure = false;
    return listen(port, 50);
}

bool StandInService::startSecure()
{
    _secure = true;
    return listen(0, 50);
}

QUrl StandInService::baseUrl() const
{
    return QUrl(QStringLiteral("%1://127.0.0.1:%2/").arg(_secure ? "https" : "http").arg(_port));
}

QUrl StandInService::url(const QString& path) const
{
    QString p = path;
    // baseUrl() ends in a slash, so "/a/b" and "a/b" lead to the same URL.
    if (p.startsWith(u'/'))
        p.remove(0, 1);
    return QUrl(baseUrl().toString() + p);
}

void StandInService::answer(const QByteArray& method, const QString& path, Answer answer)
{
    _queues[queueKey(method, path)].push_back(std::move(answer));
}

void StandInService::setHandler(Handler handler)
{
    _handler = std::move(handler);
}

void StandInService::setDefaultAnswer(Answer answer)
{
    _defaultAnswer = std::move(answer);
}

void StandInService::release(const QString& gate)
{
    // The gate opens before the held answers go out: respond() may go on to a buffered request
    // whose answer has the same gate, and that one must not be parked again. Answers are sent at
    // once here, whatever their delay.
    _openGates.insert(gate);
    const auto held = _held.take(gate);
    for (const auto& [c, a] : held) {
        if (!c)
            continue;
        c->gated = false;
        c->heldPath.clear();
        if (c->connected())
            respond(c, a);
    }
}

// Answers already parked in _held stay there, and a later release() still sends them.
void StandInService::reset()
{
    _openGates.clear();
    _queues.clear();
    _handler = nullptr;
    _defaultAnswer = Answer::json(json::Json{{"message", "No answer scripted"}}, 404);
    _requests.clear();
}

QList<StandInService::Request> StandInService::requests(const QString& path) const
{
    QList<Request> out;
    for (const Request& r : _requests)
        if (r.path == path)
            out << r;
    return out;
}

std::optional<StandInService::Request> StandInService::lastRequest(const QString& path) const
{
    for (auto it = _requests.crbegin(); it != _requests.crend(); ++it)
        if (path.isEmpty() || it->path == path)
            return *it;
    return std::nullopt;
}

// Aborting discards unsent bytes. The server object itself stays until the next listen() replaces
// it.
void StandInService::stopListening()
{
    if (_server)
        _server->close();
    for (const QPointer<QTcpSocket>& s : std::as_const(_sockets))
        if (s)
            s->abort();
    _sockets.clear();
    _connections.clear();
    qDeleteAll(_fillers);
    _fillers.clear();
}

bool StandInService::stallNewConnections()
{
    const quint16 port = _port;
    stopListening();
    // With the smallest backlog and accepting paused, the queue of finished
    // handshakes fills at once and the system drops further attempts.
    if (!listen(port, 1))
        return false;
    // Connections are no longer taken from the system's queue, so each filler that connects keeps
    // its place there. The first one that fails within 300 ms shows the queue is full; the earlier
    // ones must stay alive to keep it so.
    _server->pauseAccepting();
    for (int i = 0; i < 8; ++i) {
        auto* filler = new QTcpSocket;
        filler->connectToHost(QHostAddress::LocalHost, port);
        if (!filler->waitForConnected(300)) {
            delete filler;
            return true;
        }
        _fillers << filler;
    }
    return false;
}

void StandInService::onNewConnection()
{
    // Sockets delete themselves after disconnecting, which leaves null entries behind.
    _sockets.removeAll(nullptr);
    _connections.removeAll(nullptr);
    // One signal may stand for several waiting connections.
    while (QTcpSocket* socket = _server->nextPendingConnection()) {
        auto* c = new Connection;
        c->socket = socket;
        c->setParent(socket);
        _sockets << socket;
        _connections << c;
        connect(socket, &QTcpSocket::readyRead, c, [this, c] {
            if (c->stalled)
                return;
            c->buffer += c->socket->readAll();
            process(c);
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}

// Runs whenever bytes arrive and after each answer, and picks up where it stopped: a parsed head
// is kept in c->head while its body is incomplete. While busy is set no further request is read,
// so answers leave in the order of their requests.
void StandInService::process(Connection* c)
{
    while (!c->busy && !c->stalled) {
        if (!c->head) {
            const qsizetype end = c->buffer.indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = c->buffer.left(end).split('\n');
            c->buffer.remove(0, end + 4);
            Request r;
            // "GET /a?b=1 HTTP/1.1" gives method "GET", path "/a" and query "b=1".
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            r.method = first.value(0);
            const QByteArray target = first.value(1);
            const qsizetype q = target.indexOf('?');
            r.path = QString::fromUtf8(q < 0 ? target : target.left(q));
            r.query = q < 0 ? QString() : QString::fromUtf8(target.mid(q + 1));
            for (qsizetype i = 1; i < lines.size(); ++i) {
                const QByteArray line = lines[i].trimmed();
                // Only the first colon divides, so a value such as "localhost:80" stays whole.
                const qsizetype colon = line.indexOf(':');
                if (colon > 0)
                    r.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
            }
            // A request without this header is taken to have no body.
            c->bodyLength = r.header("content-length").value_or("0").toLongLong();
            c->head = std::move(r);

            // A script may ask to leave the body unread.
            std::deque<Answer>* queue = _handler ? nullptr : queueFor(*c->head);
            if (queue && queue->front().stallUnread) {
                if (queue->size() > 1)
                    queue->pop_front();
                // Copied and recorded with whatever part of the body has come so far. The queue is
                // not used after record(), whose signal may lead a test to script more answers and
                // so move the queues.
                Request partial = *c->head;
                partial.body = c->buffer.left(c->bodyLength);
                record(partial);
                c->stalled = true;
                c->heldPath = partial.path;
                // Without this limit the socket would go on taking bytes from the system into its
                // own buffer, and the sender would never stall.
                c->socket->setReadBufferSize(1);
                return;
            }
        }
        if (c->buffer.size() < c->bodyLength)
            return;
        Request r = std::move(*c->head);
        // Cleared before the signal and the handler run, so the connection is ready for the next
        // head.
        c->head.reset();
        r.body = c->buffer.left(c->bodyLength);
        c->buffer.remove(0, c->bodyLength);
        record(r);
        const Answer a = pick(r);
        if (a.stall) {
            c->stalled = true;
            c->heldPath = r.path;
            return;
        }
        if (a.drop) {
            c->stalled = true;
            c->socket->abort();
            return;
        }
        c->busy = true;
        if (!a.gate.isEmpty() && !_openGates.contains(a.gate)) {
            c->gated = true;
            c->heldPath = r.path;
            // The client may leave before the gate opens; the QPointer is then null and release()
            // skips it.
            _held[a.gate].append({QPointer<Connection>(c), a});
            return;
        }
        if (a.delay.count() > 0) {
            // With the connection as context, the timer's call is dropped once the connection is
            // deleted.
            QTimer::singleShot(a.delay, c, [this, c, a] { respond(c, a); });
        } else {
            respond(c, a);
        }
    }
}

// The exact method goes before the any-method queue. As pick() leaves the last answer in place, a
// path scripted for GET keeps its GET requests from the any-method queue until reset().
std::deque<StandInService::Answer>* StandInService::queueFor(const Request& request)
{
    for (const QString& key : {queueKey(request.method, request.path), queueKey({}, request.path)}) {
        auto it = _queues.find(key);
        if (it != _queues.end() && !it->empty())
            return &*it;
    }
    return nullptr;
}

StandInService::Answer StandInService::pick(const Request& request)
{
    if (_handler) {
        if (auto a = _handler(request))
            return *a;
    }
    // With A and B queued, three requests get A, B and B.
    if (std::deque<Answer>* queue = queueFor(request)) {
        Answer a = queue->front();
        if (queue->size() > 1)
            queue->pop_front();
        return a;
    }
    return _defaultAnswer;
}

void StandInService::record(const Request& request)
{
    _requests << request;
    // Emitted before process() picks the answer, so a directly connected slot can still script it.
    // The index counts from 0 in requests().
    emit requestReceived(int(_requests.size() - 1));
}

void StandInService::respond(Connection* c, const Answer& a)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(a.status) + ' ' + reason(a.status) + "\r\n";
    bool hasLength = false;
    for (const net::Header& h : a.headers) {
        hasLength = hasLength || h.first.compare("content-length", Qt::CaseInsensitive) == 0;
        out += h.first + ": " + h.second + "\r\n";
    }
    if (!hasLength)
        out += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    out += "\r\n" + a.body;
    c->socket->write(out);
    // Must be cleared before process(), whose loop does not run while it is set; a request already
    // buffered would otherwise wait for more bytes.
    c->busy = false;
    process(c);
}
