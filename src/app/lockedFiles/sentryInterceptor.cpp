/*
 * Feeds the crash reporter from the REST client's request and error hooks. onRequest leaves a
 * breadcrumb; onError files a capture whose context comes from failureContext, which passes both
 * bodies through bodyForReport. Each hook hands its argument back unchanged, so reporting does not
 * alter the traffic.
 */
#include "lockedFiles/sentryInterceptor.h"

#include "json/Redact.h"
#include "lockedFiles/basicApiProvider.h"

SentryInterceptor::SentryInterceptor(crash::Reporter* reporter) : m_reporter(reporter) {}

crash::Reporter& SentryInterceptor::reporter() const
{
    // Looked up on each call, with the global reporter standing in for null. An injected reporter
    // is held by bare pointer and must outlive the interceptor.
    return m_reporter ? *m_reporter : crash::reporter();
}

json::Json SentryInterceptor::bodyForReport(const QByteArray& body)
{
    if (body.isEmpty())
        return "";
    QString problem;
    if (std::optional<json::Json> decoded = BasicApiProvider::decodeAnswer(body, &problem)) {
        json::RedactLimits limits;
        // The same limit applies to a single text and to the whole, so one long value cannot
        // exceed the total by itself.
        limits.maxText = maxBodySize;
        limits.maxTotal = maxBodySize;
        return json::redacted(*decoded, limits);
    }
    // Text that is not JSON (an error page echoing the request, a cut-off
    // answer) cannot be redacted by key: only its size is kept.
    return QStringLiteral("[%1 bytes that %2]").arg(body.size()).arg(problem).toStdString();
}

QCoro::Task<net::HttpRequest> SentryInterceptor::onRequest(net::HttpRequest request)
{
    crash::Breadcrumb crumb;
    crumb.type = QStringLiteral("http");
    crumb.category = QStringLiteral("http");
    crumb.message = QStringLiteral("API Request");
    // The request body is left out here; it appears only in the context of a failure.
    crumb.data = json::Json{
        {"method", request.method.toStdString()},
        {"url", request.url.toString().toStdString()},
        {"headers", crash::headersForReport(request.headers)},
    };
    reporter().addBreadcrumb(std::move(crumb));
    co_return request;
}

json::Json SentryInterceptor::failureContext(const net::HttpFailure& failure)
{
    const net::HttpRequest& request = failure.request();
    json::Json context{
        {"url", request.url.toString().toStdString()},
        {"method", request.method.toStdString()},
        {"headers", crash::headersForReport(request.headers)},
        {"data", bodyForReport(request.body)},
    };
    // A failure without an answer has no "statusCode" key, and "--" takes the place of the
    // response.
    if (failure.response()) {
        context["statusCode"] = failure.response()->status;
        context["response"] = bodyForReport(failure.response()->body);
    } else {
        context["response"] = "--";
    }
    context["type"] = net::kindName(failure.kind()).toStdString();
    return context;
}

QCoro::Task<net::HttpFailure> SentryInterceptor::onError(net::HttpFailure failure)
{
    // The status can be read only when there is an answer, so failures without one are reported
    // too.
    const bool notAcceptable = failure.response() && failure.response()->status == 406;
    if (!notAcceptable) {
        crash::Capture capture;
        capture.contexts = json::Json{{contextKey, failureContext(failure)}};
        capture.tags = {
            {QStringLiteral("endpoint"), failure.request().url.toString()},
            {QStringLiteral("error_type"), net::kindName(failure.kind())},
        };
        reporter().captureException(failure, std::move(capture));
    }
    co_return failure;
}
