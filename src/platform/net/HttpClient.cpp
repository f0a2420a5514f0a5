#include "net/HttpClient.h"

#include "framework/OffThread.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QMetaMethod>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace net {

QCoro::Task<HttpRequest> Interceptor::onRequest(HttpRequest request)
{
    co_return request;
}

QCoro::Task<HttpResponse> Interceptor::onResponse(HttpResponse response)
{
    co_return response;
}

QCoro::Task<HttpFailure> Interceptor::onError(HttpFailure failure)
{
    co_return failure;
}

namespace {

enum class Phase { Connecting, Sending, Receiving };

// An answer is taken in by pieces of at most this many bytes, and for at
// most kReadPerTurn per event-loop turn: the network stack may hand over a
// large answer whole, and copying tens of megabytes at once (slow on a
// loaded machine) stalls the window.
constexpr qint64 kBytesPerPiece = 256 * 1024;
constexpr std::chrono::milliseconds kReadPerTurn{8};
// A body read in several pieces is joined on a worker from this size on.
constexpr qsizetype kBytesJoinedAside = 4 * 1024 * 1024;

// The pieces of a body, joined into one.
QByteArray joined(const QList<QByteArray>& pieces, qsizetype size)
{
    QByteArray body;
    body.reserve(size);
    for (const QByteArray& piece : pieces)
        body.append(piece);
    return body;
}

// Follows one reply through its phases and aborts it when a phase overruns
// its time-out or the request is cancelled; `reason` then says why.
class ReplyWatch : public QObject {
public:
    ReplyWatch(QNetworkReply* reply, Timeouts timeouts, bool hasBody, const std::optional<CancelToken>& cancel)
        : QObject(reply), _reply(reply), _timeouts(timeouts)
    {
        _timer.setSingleShot(true);
        connect(&_timer, &QTimer::timeout, this, [this] { abortWith(phaseTimeout()); });
        arm(_timeouts.connect);

        // requestSent comes once the head is out, before a body has gone:
        // with a body, only the upload's end closes the sending phase.
        connect(reply, &QNetworkReply::uploadProgress, this, [this](qint64 sent, qint64 total) {
            if (_phase == Phase::Receiving || sent <= 0)
                return;
            if (total > 0 && sent >= total) {
                enterReceiving();
            } else if (_phase == Phase::Connecting) {
                _phase = Phase::Sending;
                arm(_timeouts.send);
            }
        });
        connect(reply, &QNetworkReply::requestSent, this, [this, hasBody] {
            if (!hasBody)
                enterReceiving();
            else if (_phase == Phase::Connecting) {
                _phase = Phase::Sending;
                arm(_timeouts.send);
            }
        });
        // Any sign of the answer restarts the receive clock.
        connect(reply, &QNetworkReply::metaDataChanged, this, [this] { enterReceiving(); });
        connect(reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > 0)
                enterReceiving();
        });
        connect(reply, &QNetworkReply::readyRead, this, [this] {
            enterReceiving();
            drainSoon();
        });
        connect(reply, &QNetworkReply::finished, this, [this] { _timer.stop(); });
        if (cancel) {
            connect(cancel->notifier(), &CancelNotifier::cancelled, this, [this] { abortWith(FailureKind::Cancelled); });
        }
    }

    std::optional<FailureKind> reason() const { return _reason; }

    // Takes in what has arrived for up to kReadPerTurn; true while more is
    // waiting.
    bool drainTurn()
    {
        QElapsedTimer spent;
        spent.start();
        while (_reply && _reply->bytesAvailable() > 0) {
            QByteArray piece = _reply->read(std::min(_reply->bytesAvailable(), kBytesPerPiece));
            if (piece.isEmpty())
                return false;
            _size += piece.size();
            _pieces.append(std::move(piece));
            if (spent.elapsed() >= kReadPerTurn.count())
                break;
        }
        return _reply && _reply->bytesAvailable() > 0;
    }

    // The pieces taken in (call once all are in), and their size.
    QList<QByteArray> takePieces() { return std::exchange(_pieces, {}); }
    qsizetype size() const { return _size; }

    FailureKind phaseTimeout() const
    {
        switch (_phase) {
        case Phase::Connecting: return FailureKind::ConnectionTimeout;
        case Phase::Sending: return FailureKind::SendTimeout;
        case Phase::Receiving: return FailureKind::ReceiveTimeout;
        }
        return FailureKind::ReceiveTimeout;
    }

private:
    void enterReceiving()
    {
        _phase = Phase::Receiving;
        arm(_timeouts.receive);
    }

    // Takes in what has arrived over as many turns as it needs, so the
    // window draws between them.
    void drainSoon()
    {
        if (_drainQueued || !drainTurn())
            return;
        _drainQueued = true;
        QTimer::singleShot(0, this, [this] {
            _drainQueued = false;
            drainSoon();
        });
    }

    void arm(std::chrono::milliseconds limit)
    {
        if (limit.count() > 0)
            _timer.start(limit);
        else
            _timer.stop();
    }

    void abortWith(FailureKind kind)
    {
        if (_reason || !_reply || _reply->isFinished())
            return;
        _reason = kind;
        _timer.stop();
        _reply->abort();
    }

    QPointer<QNetworkReply> _reply;
    Timeouts _timeouts;
    Phase _phase = Phase::Connecting;
    std::optional<FailureKind> _reason;
    QList<QByteArray> _pieces;
    qsizetype _size = 0;
    bool _drainQueued = false;
    QTimer _timer;
};

FailureKind kindOfError(QNetworkReply::NetworkError error, const ReplyWatch& watch)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return watch.phaseTimeout();
    case QNetworkReply::OperationCanceledError:
        return FailureKind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    // The connection closed under a request whose body may not go out again.
    case QNetworkReply::ContentReSendError:
        return FailureKind::ConnectionError;
    default:
        return FailureKind::Other;
    }
}

QString describe(FailureKind kind, QNetworkReply* reply, int status)
{
    switch (kind) {
    case FailureKind::ConnectionTimeout:
        return QStringLiteral("Connection timed out");
    case FailureKind::SendTimeout:
        return QStringLiteral("Sending the request timed out");
    case FailureKind::ReceiveTimeout:
        return QStringLiteral("Receiving the answer timed out");
    case FailureKind::BadResponse:
        return QStringLiteral("The service answered with status %1").arg(status);
    case FailureKind::Cancelled:
        return QStringLiteral("The request was cancelled");
    case FailureKind::ConnectionError:
        return QStringLiteral("Connection failed: %1").arg(reply->errorString());
    case FailureKind::Other:
        break;
    }
    return reply->errorString();
}

// The body of a request that may not go out twice. When a connection closes
// before any answer, the network stack sends the request again on a new one
// by itself; the service may have acted on the first (a payment, a
// registration), so such a request fails instead and the user decides. The
// stack resends only after rewinding the body, which this one refuses.
class BodySentOnce : public QIODevice {
public:
    explicit BodySentOnce(QByteArray body) : _body(std::move(body)) { open(QIODevice::ReadOnly); }
    qint64 size() const override { return _body.size(); }
    bool reset() override { return false; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const qint64 n = qBound(qint64(0), qint64(_body.size()) - pos(), maxSize);
        std::memcpy(data, _body.constData() + pos(), size_t(n));
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    const QByteArray _body;
};

// Qt hands a request's body to its network thread only when that thread asks
// for it, through this thread's event loop: a request made just before a long
// stretch of work (a screen building its form) reached the service only after
// that work. Attached to a reply with a body, this offers the body's first
// piece in the same moment the reply hands the request to its thread, through
// the reply's own offering step, so the whole request goes out at once; the
// rest of a larger body follows as the thread asks for it. Where the reply
// has no such steps, nothing changes.
class BodyOffer : public QObject {
    Q_OBJECT
public:
    static void attach(QNetworkReply* reply)
    {
        const QMetaObject* type = reply->metaObject();
        const int handedOver = type->indexOfSignal("startHttpRequest()");
        const int offering = type->indexOfMethod("wantUploadDataSlot(qint64)");
        if (handedOver < 0 || offering < 0)
            return;
        auto* offer = new BodyOffer(reply, type->method(offering));
        offer->_link = connect(reply, type->method(handedOver), offer,
            offer->metaObject()->method(offer->metaObject()->indexOfSlot("offer()")), Qt::DirectConnection);
    }

private:
    BodyOffer(QNetworkReply* reply, QMetaMethod offering) : QObject(reply), _offering(offering) {}

    // A piece small enough to copy at once; a request's JSON fits in it.
    static constexpr qint64 kFirstPiece = 64 * 1024;

private slots:
    void offer()
    {
        // Once only: the reply hands a request over once.
        disconnect(_link);
        _offering.invoke(parent(), Qt::DirectConnection, Q_ARG(qint64, kFirstPiece));
    }

private:
    QMetaMethod _offering;
    QMetaObject::Connection _link;
};

// Methods that do the same however often they are sent.
bool isIdempotent(const QByteArray& method)
{
    static const QList<QByteArray> methods{"GET", "HEAD", "PUT", "DELETE", "OPTIONS", "TRACE"};
    return methods.contains(method);
}

QNetworkReply* start(QNetworkAccessManager* manager, const HttpRequest& request)
{
    QNetworkRequest req(request.url);
    // A redirect would carry the headers (the bearer token) and, for 307/308,
    // the body to whatever host it names: a 3xx answer is answered as it is.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const Header& h : request.headers)
        req.setRawHeader(h.first, h.second);
    const QByteArray method = request.method.toUpper();
    if (method == "GET" && request.body.isEmpty())
        return manager->get(req);
    if (method == "HEAD")
        return manager->head(req);
    if (method == "DELETE" && request.body.isEmpty())
        return manager->deleteResource(req);
    if (isIdempotent(method))
        return manager->sendCustomRequest(req, method, request.body);
    auto* body = new BodySentOnce(request.body);
    QNetworkReply* reply = manager->sendCustomRequest(req, method, body);
    body->setParent(reply); // read until the reply ends, gone with it
    return reply;
}

// How many bytes of the answer's body never came: the shortfall against a
// plain (not encoded) declared length, or 0 when the transfer itself broke
// off (an error below the HTTP level) after the answer began. Nothing when
// the answer is whole.
std::optional<qint64> missingBytes(const HttpResponse& response, QNetworkReply::NetworkError error)
{
    const auto encoding = response.header("content-encoding");
    const auto declared = response.header("content-length");
    // These carry a length but never a body.
    const bool bodiless = response.request.method.toUpper() == "HEAD" || response.status == 204
        || response.status == 304;
    if (declared && !bodiless && (!encoding || encoding->trimmed().compare("identity", Qt::CaseInsensitive) == 0)) {
        bool ok = false;
        const qint64 length = declared->trimmed().toLongLong(&ok);
        if (ok && length > response.body.size())
            return length - response.body.size();
    }
    // Codes below 200 are failures of the connection, not HTTP statuses.
    if (error != QNetworkReply::NoError && int(error) < 200)
        return qint64(0);
    return std::nullopt;
}

} // namespace

HttpClient::HttpClient(Timeouts timeouts, QNetworkAccessManager* manager)
    : _timeouts(timeouts), _manager(manager ? manager : networkManager())
{
}

void HttpClient::addInterceptor(std::shared_ptr<Interceptor> interceptor)
{
    _interceptors.push_back(std::move(interceptor));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request, std::optional<Timeouts> limits)
{
    // A copy, so that adding an interceptor mid-flight changes nothing here.
    const auto chain = _interceptors;
    const Timeouts timeouts = limits.value_or(_timeouts);
    std::optional<HttpFailure> failure;
    try {
        for (const auto& interceptor : chain)
            request = co_await interceptor->onRequest(std::move(request));
        HttpResponse response = co_await transport(request, timeouts);
        for (const auto& interceptor : chain)
            response = co_await interceptor->onResponse(std::move(response));
        co_return response;
    } catch (HttpFailure& f) {
        failure.emplace(std::move(f));
    }
    for (const auto& interceptor : chain) {
        HttpFailure next = co_await interceptor->onError(std::move(*failure));
        failure.emplace(std::move(next));
    }
    throw std::move(*failure);
}

QCoro::Task<HttpResponse> HttpClient::transport(HttpRequest request, Timeouts timeouts)
{
    if (request.cancelToken && request.cancelToken->isCancelled())
        throw HttpFailure(FailureKind::Cancelled, QStringLiteral("The request was cancelled"), request);

    QPointer<QNetworkReply> reply = start(_manager, request);
    auto* watch = new ReplyWatch(reply, timeouts, !request.body.isEmpty(), request.cancelToken);
    // The manager starts a reply with a body from the event loop, so a
    // request made just before a long stretch of work (a screen building its
    // form) would not even reach the service until that is done. Started
    // now, with its body offered, it goes out on the manager's own thread
    // while this one works on.
    if (!request.body.isEmpty())
        BodyOffer::attach(reply);
    QCoreApplication::sendPostedEvents(reply, QEvent::MetaCall);
    co_await reply.get();
    // What is still waiting is taken in over as many turns as it needs, then
    // joined (on a worker when large). The reply and its watch stay until then.
    while (reply && watch->drainTurn())
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    if (!reply)
        throw HttpFailure(FailureKind::Other, QStringLiteral("The request was dropped"), request);
    QByteArray body;
    {
        QList<QByteArray> pieces = watch->takePieces();
        const qsizetype size = watch->size();
        if (pieces.size() == 1) {
            body = std::move(pieces.first());
        } else if (size >= kBytesJoinedAside) {
            // Named, not a temporary of the co_await (g++ 12 can destroy
            // such temporaries twice).
            auto joining = offThread([pieces = std::move(pieces), size] { return joined(pieces, size); });
            body = co_await joining;
        } else if (!pieces.isEmpty()) {
            body = joined(pieces, size);
        }
    }
    if (!reply)
        throw HttpFailure(FailureKind::Other, QStringLiteral("The request was dropped"), request);
    // The reply (and its watch) go once this frame has read them.
    reply->deleteLater();

    const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const int status = statusAttr.isValid() ? statusAttr.toInt() : 0;

    if (auto reason = watch->reason())
        throw HttpFailure(*reason, describe(*reason, reply, status), request);

    std::optional<HttpResponse> response;
    if (status > 0) {
        response.emplace();
        response->status = status;
        for (const auto& pair : reply->rawHeaderPairs())
            response->headers.append(Header(pair.first, pair.second));
        response->body = std::move(body);
        response->request = request;
    }
    // An answer cut off before its end is no answer: what did arrive (a
    // message, a status) must not pass for what the service said.
    if (response) {
        if (auto shortBy = missingBytes(*response, reply->error())) {
            const QString message = *shortBy > 0
                ? QStringLiteral("The answer was cut short (%1 of %2 bytes)")
                      .arg(response->body.size())
                      .arg(response->body.size() + *shortBy)
                : QStringLiteral("The answer was cut short: %1").arg(reply->errorString());
            throw HttpFailure(FailureKind::ConnectionError, message, request);
        }
    }
    if (response && (status < 200 || status > 299)) {
        QString message = describe(FailureKind::BadResponse, reply, status);
        throw HttpFailure(FailureKind::BadResponse, std::move(message), request, std::move(response));
    }
    if (reply->error() != QNetworkReply::NoError || !response) {
        const FailureKind kind = reply->error() == QNetworkReply::NoError ? FailureKind::Other
                                                                          : kindOfError(reply->error(), *watch);
        QString message = describe(kind, reply, status);
        throw HttpFailure(kind, std::move(message), request, std::move(response));
    }
    co_return std::move(*response);
}

} // namespace net

#include "HttpClient.moc"
