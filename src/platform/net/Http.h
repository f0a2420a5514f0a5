#pragma once
// Plain values of the HTTP client: request, answer, failure and the token that
// cancels a request. Header names keep their order and spelling; look-ups
// ignore case.
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QUrl>
#include <exception>
#include <memory>
#include <optional>

class QNetworkAccessManager;

namespace net {

using Header = QPair<QByteArray, QByteArray>;
using Headers = QList<Header>;

// The value of the first header named `name` (any case), or nothing.
std::optional<QByteArray> headerValue(const Headers& headers, const QByteArray& name);
// Replaces every header named `name` (any case) by one with `value`, in place of the first.
void setHeader(Headers& headers, const QByteArray& name, const QByteArray& value);
void removeHeader(Headers& headers, const QByteArray& name);
// The headers without "authorization": what may be shown or reported.
Headers withoutAuthorization(const Headers& headers);

class CancelNotifier : public QObject {
    Q_OBJECT
signals:
    void cancelled();
};

// Shared by copies of a request: cancelling any copy cancels the request.
class CancelToken {
public:
    CancelToken();
    void cancel();
    bool isCancelled() const;
    // Emits cancelled() once, when cancel() is first called.
    CancelNotifier* notifier() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    Headers headers;
    QByteArray body;
    std::optional<CancelToken> cancelToken;

    std::optional<QByteArray> header(const QByteArray& name) const { return headerValue(headers, name); }
    void setHeader(const QByteArray& name, const QByteArray& value) { net::setHeader(headers, name, value); }
};

struct HttpResponse {
    int status = 0;
    Headers headers;
    QByteArray body;
    HttpRequest request; // the request as it was sent

    std::optional<QByteArray> header(const QByteArray& name) const { return headerValue(headers, name); }
};

enum class FailureKind {
    ConnectionTimeout, // no connection within the connection time-out
    SendTimeout,       // the request was not sent within the send time-out
    ReceiveTimeout,    // the answer stalled longer than the receive time-out
    BadResponse,       // an answer came, with a status outside 200-299
    Cancelled,         // cancelled through the request's token
    ConnectionError,   // refused, unreachable, closed, or the secure handshake failed
    Other,
};

// The kind's name, as reports and logs show it ("receiveTimeout", ...).
QString kindName(FailureKind kind);
bool isTimeout(FailureKind kind);

// Every failure of the client. what() is the client's description of it.
class HttpFailure : public std::exception {
public:
    HttpFailure(FailureKind kind, QString message, HttpRequest request, std::optional<HttpResponse> response = {});

    FailureKind kind() const { return _kind; }
    QString message() const { return _message; }
    const HttpRequest& request() const { return _request; }
    // The answer, for BadResponse (and whatever else came with one).
    const std::optional<HttpResponse>& response() const { return _response; }

    void setMessage(QString message);
    HttpRequest& request() { return _request; }
    std::optional<HttpResponse>& response() { return _response; }

    const char* what() const noexcept override { return _what.constData(); }

private:
    FailureKind _kind;
    QString _message;
    QByteArray _what;
    HttpRequest _request;
    std::optional<HttpResponse> _response;
};

// The one network access manager of the run (made at first use, owned by the
// application object). Use from the UI thread only.
QNetworkAccessManager* networkManager();

} // namespace net
