#pragma once
// The HTTP client: one request in, one answer or one HttpFailure out, through a
// chain of interceptors. Every request carries a full address; time-outs are
// off unless set.
#include "net/Http.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <memory>
#include <optional>
#include <vector>

namespace net {

// A stage of the chain. The client runs onRequest of every interceptor in the
// order they were added, then sends; the answer goes through onResponse in the
// same order, a failure through onError. Each stage returns what the next one
// sees, changed or not. An HttpFailure thrown from onRequest or onResponse
// becomes the call's failure and goes through onError; any other exception
// leaves the client as it is.
class Interceptor {
public:
    virtual ~Interceptor() = default;
    virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request);
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    virtual QCoro::Task<HttpFailure> onError(HttpFailure failure);
};

// Zero means no limit.
struct Timeouts {
    std::chrono::milliseconds connect{0}; // until the connection stands
    std::chrono::milliseconds send{0};    // from the first byte of the body until the request is out
    std::chrono::milliseconds receive{0}; // the longest silence while waiting for or reading the answer
};

class HttpClient {
public:
    // `manager` defaults to the run's one network access manager.
    explicit HttpClient(Timeouts timeouts = {}, QNetworkAccessManager* manager = nullptr);

    void addInterceptor(std::shared_ptr<Interceptor> interceptor);
    const std::vector<std::shared_ptr<Interceptor>>& interceptors() const { return _interceptors; }
    void setTimeouts(Timeouts timeouts) { _timeouts = timeouts; }
    Timeouts timeouts() const { return _timeouts; }

    // The answer (status 200-299), or an HttpFailure thrown after the
    // interceptors' onError. The client must outlive the call. Redirects are
    // not followed: a 3xx answer is a BadResponse. An answer cut off before
    // its end fails as a ConnectionError without the answer. `limits`, when
    // given, replace the client's time-outs for this call.
    QCoro::Task<HttpResponse> send(HttpRequest request, std::optional<Timeouts> limits = std::nullopt);

private:
    QCoro::Task<HttpResponse> transport(HttpRequest request, Timeouts timeouts);

    Timeouts _timeouts;
    QNetworkAccessManager* _manager;
    std::vector<std::shared_ptr<Interceptor>> _interceptors;
};

} // namespace net
