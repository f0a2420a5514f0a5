#pragma once
// The crash-report interceptor of the REST client: a breadcrumb "API Request"
// for every request, and a report for every failed one except a 406 answer.
// Neither carries the "authorization" header or password values (at any
// depth of the body).
#include "crash/CrashReporter.h"
#include "net/HttpClient.h"

class SentryInterceptor : public net::Interceptor {
public:
    explicit SentryInterceptor(crash::Reporter* reporter = nullptr);

    QCoro::Task<net::HttpRequest> onRequest(net::HttpRequest request) override;
    QCoro::Task<net::HttpFailure> onError(net::HttpFailure failure) override;

    // The context filed with a failure's report: url, method, headers, data,
    // statusCode, response and type.
    static json::Json failureContext(const net::HttpFailure& failure);
    // A request or answer body for a report: its JSON, redacted and cut to
    // about maxBodySize bytes; only a note of its size when it is not JSON.
    static json::Json bodyForReport(const QByteArray& body);
    static constexpr size_t maxBodySize = 4096;

    // The key under which the context is filed in a report.
    static constexpr const char* contextKey = "api_request";

private:
    crash::Reporter& reporter() const;
    crash::Reporter* m_reporter;
};
