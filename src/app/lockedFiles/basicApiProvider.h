#pragma once
// The one REST client. Every request of both generations goes through it:
// it picks the base address by path, adds the JSON and bearer headers, sends
// the body and returns the decoded answer map. A failed request first runs
// the central failure handling (_handleError: a toast, a local log-out on a
// rejected token, or the way through "/network-issue"), then the call throws
// ApiException with the failure's text.
//
//   json::Json body{{"useModel", "Patient"}, {"usePage", 1}};
//   json::Json answer = co_await BasicApiProvider::jsonApi("general/getAll", "POST", body, true);
#include "json/Json.h"
#include "net/HttpClient.h"

#include <QByteArray>
#include <QPointer>
#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>
#include <stdexcept>

class Router;

// What a failed call throws; what() is the failure's text.
class ApiException : public std::runtime_error {
public:
    explicit ApiException(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString text() const { return QString::fromUtf8(what()); }
};

// Passes requests, answers and failures on unchanged. Switched off; when on,
// it writes them (redacted) to the developer log.
class RequestLogger : public net::Interceptor {
public:
    explicit RequestLogger(bool enabled = false) : m_enabled(enabled) {}
    bool enabled() const { return m_enabled; }
    QCoro::Task<net::HttpRequest> onRequest(net::HttpRequest request) override;
    QCoro::Task<net::HttpResponse> onResponse(net::HttpResponse response) override;
    QCoro::Task<net::HttpFailure> onError(net::HttpFailure failure) override;

private:
    bool m_enabled;
};

class BasicApiProvider {
public:
    // The six paths sent without the token, always to the professional
    // edition's address.
    static const QStringList& preSignInPaths();

    // The one instance (made at first use) and its HTTP client, made at the
    // client's first use with the crash-report interceptor and the logger.
    static BasicApiProvider& _instance();
    net::HttpClient& httpClient();

    // POST (or PUT, as the caller says) `body` to the path; the answer map.
    static QCoro::Task<json::Json> jsonApi(QString path, QString method, json::Json body, bool withToken);
    // Uploads a file as {"fileName", "fileData" (Base64)} with POST and the
    // token to apiBaseUrl + path; the MIME type defaults to "image/jpeg".
    static QCoro::Task<json::Json> jsonFileApi(QString path, QByteArray bytes, std::optional<QString> mimeType = {});

    // The data address of signed-in calls and uploads, given by the app-wide
    // state that holds it and kept while `owner` lives; without one the
    // professional edition's address of the settings.
    static void setApiBaseUrl(QObject* owner, const QString& url);
    // The professional edition's data address for the pre-sign-in paths,
    // otherwise the address given above.
    static QString _getBaseUrl(const QString& path);
    // "content-type", "authorization" (with the token) and "content-length".
    static net::Headers _buildHeaders(bool withToken, qsizetype bodyLength);
    // An answer body decoded from JSON; nothing when it is not JSON or nests
    // deeper than json::kMaxDepth levels (`problem` then says which). Every
    // answer the client reads or reports is decoded here.
    static std::optional<json::Json> decodeAnswer(const QByteArray& body, QString* problem = nullptr);
    // The central failure handling of one failed request.
    static void _handleError(const net::HttpFailure& failure);

    // The message a failure shows (after the "NotAcceptableError: " cut) and
    // whether it was a not-acceptable one; what _handleError decides on.
    struct FailureMessage {
        QString text;
        bool notAcceptable = false;
    };
    static FailureMessage _failureMessage(const net::HttpFailure& failure);
    static bool _isSessionEnding(const QString& message);
    // The start-up load reached the home route: a refusal during a later
    // start-up counts from one again.
    static void startupSucceeded();

private:
    BasicApiProvider() = default;
    // Opens "/network-issue" after a failure: in place of the splash (the
    // start-up starts again), over any other screen (whose view and typed
    // input wait underneath for the way back), not twice over a screen.
    static void _openFailurePage(Router& router, bool timedOut);
    static QCoro::Task<json::Json> _send(net::HttpRequest request);
    static QString _signedInBaseUrl();

    std::unique_ptr<net::HttpClient> m_client;
    QPointer<QObject> m_baseUrlOwner;
    QString m_apiBaseUrl;
    // 401 refusals without a session message seen on the splash since the
    // last start-up that reached home.
    int m_startupRefusals = 0;
};
