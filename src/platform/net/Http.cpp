/*
 * Edits header lists without regard to case, carries a cancel signal between copies of a token,
 * and provides failure values and the shared network manager. Cancelling is both a flag and a
 * signal: a late holder of the token reads the flag, while one already waiting is told through the
 * notifier.
 */
#include "net/Http.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QPointer>

namespace net {

std::optional<QByteArray> headerValue(const Headers& headers, const QByteArray& name)
{
    for (const Header& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return std::nullopt;
}

void setHeader(Headers& headers, const QByteArray& name, const QByteArray& value)
{
    bool placed = false;
    // The index moves on only when an entry stays, since removal shifts the next one into its
    // place. Setting "X" in the list A, X, x replaces entry 1, removes entry 2 and leaves two.
    for (qsizetype i = 0; i < headers.size();) {
        if (headers[i].first.compare(name, Qt::CaseInsensitive) == 0) {
            if (!placed) {
                headers[i] = Header(name, value);
                placed = true;
                ++i;
            } else {
                headers.removeAt(i);
            }
        } else {
            ++i;
        }
    }
    if (!placed)
        headers.append(Header(name, value));
}

void removeHeader(Headers& headers, const QByteArray& name)
{
    headers.removeIf([&](const Header& h) { return h.first.compare(name, Qt::CaseInsensitive) == 0; });
}

Headers withoutAuthorization(const Headers& headers)
{
    // Works on a copy, so the caller's list keeps its authorization entry.
    Headers out = headers;
    removeHeader(out, QByteArrayLiteral("authorization"));
    return out;
}

// The notifier is a QObject and cannot be copied, so copies of a token share one State by pointer.
struct CancelToken::State {
    bool cancelled = false;
    CancelNotifier notifier;
};

CancelToken::CancelToken() : _state(std::make_shared<State>()) {}

void CancelToken::cancel()
{
    if (_state->cancelled)
        return;
    // Set before the signal goes out: receivers already see isCancelled() as true, and one that
    // calls cancel() again returns early instead of emitting twice.
    _state->cancelled = true;
    // Keep the state alive while receivers run, whatever they drop.
    auto keep = _state;
    emit keep->notifier.cancelled();
}

bool CancelToken::isCancelled() const
{
    return _state->cancelled;
}

CancelNotifier* CancelToken::notifier() const
{
    // The State owns the notifier, so the pointer is good only while some copy of the token lives.
    return &_state->notifier;
}

QString kindName(FailureKind kind)
{
    switch (kind) {
    case FailureKind::ConnectionTimeout: return QStringLiteral("connectionTimeout");
    case FailureKind::SendTimeout: return QStringLiteral("sendTimeout");
    case FailureKind::ReceiveTimeout: return QStringLiteral("receiveTimeout");
    case FailureKind::BadResponse: return QStringLiteral("badResponse");
    case FailureKind::Cancelled: return QStringLiteral("cancelled");
    case FailureKind::ConnectionError: return QStringLiteral("connectionError");
    case FailureKind::Other: return QStringLiteral("other");
    }
    return QStringLiteral("other");
}

bool isTimeout(FailureKind kind)
{
    return kind == FailureKind::ConnectionTimeout || kind == FailureKind::SendTimeout
        || kind == FailureKind::ReceiveTimeout;
}

HttpFailure::HttpFailure(FailureKind kind, QString message, HttpRequest request, std::optional<HttpResponse> response)
    : _kind(kind), _request(std::move(request)), _response(std::move(response))
{
    // Goes through setMessage() so that the bytes behind what() are filled too.
    setMessage(std::move(message));
}

void HttpFailure::setMessage(QString message)
{
    _message = std::move(message);
    // what() returns a pointer into these bytes, so they are stored and renewed with the message;
    // a pointer taken earlier does not outlast this call.
    _what = _message.toUtf8();
}

namespace {
// Turns null by itself when the manager is destroyed, and deleting null does nothing.
QPointer<QNetworkAccessManager> g_manager;

void dropManager()
{
    delete g_manager.data();
}
} // namespace

QNetworkAccessManager* networkManager()
{
    if (!g_manager) {
        g_manager = new QNetworkAccessManager;
        // Gone while the application object still stands: secure sockets
        // need it when they close.
        qAddPostRoutine(dropManager);
    }
    return g_manager;
}

} // namespace net
