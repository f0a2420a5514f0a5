#include "lockedFiles/basicApiProvider.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "framework/OffThread.h"
#include "json/Redact.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/fileHelper.h"
#include "lockedFiles/sentryInterceptor.h"
#include "lockedFiles/storageHelper.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcApi, "quelvo.api", QtWarningMsg)

const QString notAcceptablePrefix = QStringLiteral("NotAcceptableError: ");

// Answers of at least this size are decoded off the user-interface thread.
constexpr qsizetype kBytesDecodedAside = 512 * 1024;

// Reports a failure that did not come from the HTTP client and gives the
// exception the caller receives.
ApiException outsideFailure(const std::exception& e)
{
    crash::reporter().captureException(e);
    return ApiException(QString::fromUtf8(e.what()));
}

} // namespace

// ---- request logger ----

QCoro::Task<net::HttpRequest> RequestLogger::onRequest(net::HttpRequest request)
{
    if (m_enabled) {
        qCDebug(lcApi).noquote() << request.method << request.url.toString()
                                 << SentryInterceptor::bodyForReport(request.body).dump().c_str();
    }
    co_return request;
}

QCoro::Task<net::HttpResponse> RequestLogger::onResponse(net::HttpResponse response)
{
    if (m_enabled) {
        qCDebug(lcApi).noquote() << response.status << response.request.url.toString()
                                 << SentryInterceptor::bodyForReport(response.body).dump().c_str();
    }
    co_return response;
}

QCoro::Task<net::HttpFailure> RequestLogger::onError(net::HttpFailure failure)
{
    if (m_enabled)
        qCDebug(lcApi).noquote() << net::kindName(failure.kind()) << failure.request().url.toString() << failure.message();
    co_return failure;
}

// ---- client ----

const QStringList& BasicApiProvider::preSignInPaths()
{
    static const QStringList paths{
        QStringLiteral("general/getSoftwareVersion"),
        QStringLiteral("auth/saveForgotPassword"),
        QStringLiteral("auth/createForgotOtp"),
        QStringLiteral("auth/signIn"),
        QStringLiteral("auth/signUp"),
        QStringLiteral("auth/createOtp"),
    };
    return paths;
}

BasicApiProvider& BasicApiProvider::_instance()
{
    static BasicApiProvider instance;
    return instance;
}

net::HttpClient& BasicApiProvider::httpClient()
{
    if (!m_client) {
        // The token this client sends is a secret no report may hold, even
        // where a proxy or the service echoes it in free text.
        crash::reporter().setSecretSource([] {
            const std::optional<QString> token = StorageHelper::readText(QStringLiteral("token"));
            return token ? QStringList{*token} : QStringList{};
        });
        m_client = std::make_unique<net::HttpClient>();
        m_client->addInterceptor(std::make_shared<SentryInterceptor>());
        m_client->addInterceptor(std::make_shared<RequestLogger>(false));
    }
    return *m_client;
}

void BasicApiProvider::setApiBaseUrl(QObject* owner, const QString& url)
{
    BasicApiProvider& self = _instance();
    self.m_baseUrlOwner = owner;
    self.m_apiBaseUrl = url;
}

QString BasicApiProvider::_getBaseUrl(const QString& path)
{
    return preSignInPaths().contains(path) ? AppSettings::current().apiBaseUrl(true) : _signedInBaseUrl();
}

QString BasicApiProvider::_signedInBaseUrl()
{
    const BasicApiProvider& self = _instance();
    return self.m_baseUrlOwner ? self.m_apiBaseUrl : AppSettings::current().apiBaseUrl(true);
}

net::Headers BasicApiProvider::_buildHeaders(bool withToken, qsizetype bodyLength)
{
    net::Headers headers{{"content-type", "application/json"}};
    if (withToken)
        headers.append({"authorization", "Bearer " + AuthHelper::getAuthToken().toUtf8()});
    headers.append({"content-length", QByteArray::number(bodyLength)});
    return headers;
}

QCoro::Task<json::Json> BasicApiProvider::jsonApi(QString path, QString method, json::Json body, bool withToken)
{
    net::HttpRequest request;
    try {
        request.method = method.toUtf8();
        request.url = QUrl(_getBaseUrl(path) + path);
        request.body = json::writeBytes(body);
        request.headers = _buildHeaders(withToken, request.body.size());
    } catch (const std::exception& e) {
        throw outsideFailure(e);
    }
    co_return co_await _send(std::move(request));
}

QCoro::Task<json::Json> BasicApiProvider::jsonFileApi(QString path, QByteArray bytes, std::optional<QString> mimeType)
{
    net::HttpRequest request;
    try {
        const QString name = FileHelper::createFileName(mimeType.value_or(QStringLiteral("image/jpeg")));
        const json::Json body{{"fileName", name.toStdString()}, {"fileData", bytes.toBase64().toStdString()}};
        request.method = "POST";
        request.url = QUrl(_signedInBaseUrl() + path);
        request.body = json::writeBytes(body);
        request.headers = _buildHeaders(true, request.body.size());
    } catch (const std::exception& e) {
        throw outsideFailure(e);
    }
    co_return co_await _send(std::move(request));
}

std::optional<json::Json> BasicApiProvider::decodeAnswer(const QByteArray& body, QString* problem)
{
    const std::string_view text(body.constData(), size_t(body.size()));
    // Copying, writing and redacting a decoded value recurse once per level:
    // an answer nested deeper than any the service sends is a bad answer.
    if (json::nestsDeeperThan(text, json::kMaxDepth)) {
        if (problem)
            *problem = QStringLiteral("nests deeper than %1 levels").arg(json::kMaxDepth);
        return std::nullopt;
    }
    try {
        return json::parse(text);
    } catch (const json::ReadError&) {
        if (problem)
            *problem = QStringLiteral("is not JSON");
        return std::nullopt;
    }
}

QCoro::Task<json::Json> BasicApiProvider::_send(net::HttpRequest request)
{
    net::HttpClient& client = _instance().httpClient();
    // A stalled service must not leave the caller waiting for good: without
    // a receive time-out of the client's own, the setting's holds.
    net::Timeouts limits = client.timeouts();
    if (limits.receive.count() <= 0)
        limits.receive = AppSettings::current().receiveTimeout;
    std::optional<net::HttpFailure> failure;
    std::optional<net::HttpResponse> response;
    try {
        response = co_await client.send(request, limits);
    } catch (const net::HttpFailure& f) {
        failure = f;
    } catch (const std::exception& e) {
        throw outsideFailure(e);
    }

    if (response) {
        // An answer that is not a JSON map (an empty body, a page from a
        // proxy) is no answer of the service: it fails like an error answer.
        QString problem = QStringLiteral("is not a JSON map");
        std::optional<json::Json> decoded;
        if (response->body.size() >= kBytesDecodedAside) {
            // A large answer (a list of thousands of records) is decoded on a
            // worker, so the window keeps drawing meanwhile.
            // Named, not a temporary of the co_await (g++ 12 can destroy such
            // temporaries twice).
            auto decoding = offThread([body = response->body] {
                QString why = QStringLiteral("is not a JSON map");
                std::optional<json::Json> value = decodeAnswer(body, &why);
                return std::pair(std::move(value), why);
            });
            std::pair<std::optional<json::Json>, QString> outcome = co_await decoding;
            decoded = std::move(outcome.first);
            problem = outcome.second;
        } else {
            decoded = decodeAnswer(response->body, &problem);
        }
        if (decoded && decoded->is_object()) {
            // Freeing a body of many megabytes takes longer than a frame.
            if (response->body.size() >= kBytesDecodedAside)
                releaseOffThread(std::move(response->body));
            co_return std::move(*decoded);
        }
        failure.emplace(net::FailureKind::BadResponse,
            QStringLiteral("The answer (status %1) %2").arg(response->status).arg(problem), response->request,
            *response);
        for (const auto& interceptor : client.interceptors())
            failure = co_await interceptor->onError(std::move(*failure));
    }

    _handleError(*failure);
    throw ApiException(failure->message());
}

BasicApiProvider::FailureMessage BasicApiProvider::_failureMessage(const net::HttpFailure& failure)
{
    const auto& response = failure.response();
    if (!response)
        return {QStringLiteral("Server Not Available!"), false};
    if (response->body.trimmed().isEmpty())
        return {QStringLiteral("Something Went Wrong"), false};

    const std::optional<json::Json> body = decodeAnswer(response->body);
    // A body that is not a JSON map (an HTML error page, plain text) comes
    // from something in front of the service, not from the service itself.
    if (!body || !body->is_object())
        return {QStringLiteral("Server Not Available!"), false};

    const json::Json* message = json::member(*body, "message");
    if (!message || message->is_null())
        return {QStringLiteral("Something Went Wrong"), false};
    QString text = message->is_string() ? json::toQString(message->get<std::string>())
                                        : QString::fromUtf8(json::writeBytes(*message));
    const qsizetype at = text.indexOf(notAcceptablePrefix);
    if (at < 0)
        return {text, false};
    text = text.mid(at + notAcceptablePrefix.size());
    const qsizetype next = text.indexOf(notAcceptablePrefix);
    if (next >= 0)
        text = text.left(next);
    return {text, true};
}

bool BasicApiProvider::_isSessionEnding(const QString& message)
{
    static const QStringList messages{
        QStringLiteral("Invalid Login!"),
        QStringLiteral("Invalid Token"),
        QStringLiteral("FastifyError [FST_JWT_AUTHORIZATION_TOKEN_INVALID]: Authorization token is invalid: The token is malformed."),
    };
    return messages.contains(message);
}

void BasicApiProvider::_handleError(const net::HttpFailure& failure)
{
    const bool timedOut = net::isTimeout(failure.kind());
    const FailureMessage message = _failureMessage(failure);
    if (_isSessionEnding(message.text)) {
        commonUtils::localLogoutAction(QStringLiteral("Login Session Expired"));
        return;
    }
    AppHost* host = AppHost::current();
    const bool onSplash = host && host->router().currentRoute() == QLatin1String("/splash");
    const auto& response = failure.response();
    // A refusal that is no session message comes back on every start-up
    // load: once it came twice in a row, starting again cannot help, and a
    // new sign-in is the way on.
    if (onSplash && response && response->status == 401 && !message.notAcceptable
        && ++_instance().m_startupRefusals >= 2) {
        _instance().m_startupRefusals = 0;
        commonUtils::localLogoutAction(QStringLiteral("Login Session Expired"));
        return;
    }
    commonWidgets::myMaterialBanner(json::Json{{"message", message.text.toStdString()}}, QStringLiteral("error"));
    if (!message.notAcceptable && host)
        _openFailurePage(host->router(), timedOut);
}

void BasicApiProvider::_openFailurePage(Router& router, bool timedOut)
{
    QVariantMap arguments{{QStringLiteral("isNetworkIssue"), timedOut}};
    const QString current = router.currentRoute();
    const bool overScreen = current == QLatin1String("/network-issue")
        && router.arguments().value(QStringLiteral("overScreen")).toBool();
    if (overScreen)
        return; // already shown over the screen the user works on
    if (current.isEmpty() || current == QLatin1String("/splash") || current == QLatin1String("/network-issue")) {
        // On the way in there is nothing to keep: the splash starts again.
        router.offNamed(QStringLiteral("/network-issue"), arguments);
        return;
    }
    // Over the screen, never in place of it: what was typed there stays for
    // the way back.
    arguments.insert(QStringLiteral("overScreen"), true);
    router.toNamed(QStringLiteral("/network-issue"), arguments);
}

void BasicApiProvider::startupSucceeded()
{
    _instance().m_startupRefusals = 0;
}
