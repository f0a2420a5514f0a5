#pragma once
// The crash and error reporter: keeps the user, tags, contexts and the last
// breadcrumbs, and on capture sends one JSON report with POST to the
// configured endpoint. Sending is fire and forget with a time-out, so a dead
// endpoint never holds the program up; with no endpoint nothing is sent.
// Everything that enters a report is scrubbed: secret-looking keys are
// filtered at any depth and "authorization" entries are dropped.
#include "json/Json.h"
#include "net/Http.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <chrono>
#include <deque>
#include <exception>
#include <functional>

namespace crash {

struct Options {
    QUrl endpoint;                  // empty: reports are captured but never sent
    double errorSampleRate = 1.0;   // share of error reports sent
    double tracesSampleRate = 0.1;  // share of performance traces kept
    double profilesSampleRate = 0.1;
    int maxBreadcrumbs = 50;
    std::chrono::milliseconds sendTimeout{10000};
    QString release;
    QString environment;
};

struct Breadcrumb {
    QString type = QStringLiteral("default");
    QString category;
    QString message;
    json::Json data = json::Json::object();
    QString level = QStringLiteral("info");
    QDateTime time; // now, when left invalid
};

// What one report carries beyond the reporter's own state.
struct Capture {
    json::Json hint = json::Json::object();
    json::Json contexts = json::Json::object(); // added to (and over) the reporter's contexts
    QList<QPair<QString, QString>> tags;         // added to (and over) the reporter's tags
    QString level = QStringLiteral("error");
};

using StackTrace = QStringList;

// The calling thread's stack, innermost frame first, without this function.
StackTrace currentStackTrace();

// The longest text a report keeps (bytes), and the rough size budgets of one
// report, one context and one breadcrumb's data.
inline constexpr size_t kMaxText = 4096;
inline constexpr size_t kMaxReportSize = 256 * 1024;
inline constexpr size_t kMaxContextSize = 16 * 1024;
inline constexpr size_t kMaxCrumbSize = 2 * 1024;

// Everything a report may show of a value: secret values filtered and
// "authorization" entries dropped, at any depth; inside every text and key,
// each of `secrets`, "Bearer" with what follows it and web-token-shaped text
// replaced; texts cut to kMaxText; nesting cut at json::kMaxDepth; members
// past `maxTotal` bytes (0: no budget) left out.
json::Json scrubbed(const json::Json& value, const QStringList& secrets = {}, size_t maxTotal = 0);
// Request headers as a map for a report, without "authorization".
json::Json headersForReport(const net::Headers& headers);

class Reporter : public QObject {
    Q_OBJECT
public:
    explicit Reporter(Options options = {}, QObject* parent = nullptr);

    void setOptions(const Options& options);
    Options options() const;

    // Where the reporter learns the secrets of the moment (the session
    // token) that no text of a report may hold; asked on the reporter's
    // thread at each breadcrumb, context and report.
    void setSecretSource(std::function<QStringList()> source);

    void setUser(const QString& id);
    void clearUser();
    QString userId() const;

    void setTag(const QString& key, const QString& value);
    void removeTag(const QString& key);
    QList<QPair<QString, QString>> tags() const;

    void setContext(const QString& key, const json::Json& value);
    void removeContext(const QString& key);
    json::Json contexts() const;

    // Keeps the last `maxBreadcrumbs`, oldest dropped first.
    void addBreadcrumb(Breadcrumb crumb);
    QList<Breadcrumb> breadcrumbs() const;
    void clearBreadcrumbs();

    // Builds the report and, when an endpoint is set, sends it without
    // waiting. Returns the report's id; empty when sampled out. Any thread.
    QString captureException(const QString& type, const QString& text, const StackTrace& trace, Capture extra = {});
    // The exception's type and text, with the stack of the caller.
    QString captureException(const std::exception& error, Capture extra = {});
    // Inside a catch block: the exception in flight, whatever its type.
    QString captureCurrentException(Capture extra = {});

    // The bodies of the last reports captured (newest last), already scrubbed.
    QList<json::Json> lastReports() const;

signals:
    // Each captured report's body, as sent; emitted whether or not it is sent.
    void reportCaptured(const QByteArray& body);

private:
    void send(const QByteArray& body, const Options& options);
    // The secrets from the source (on the reporter's thread; elsewhere the
    // last ones learnt).
    QStringList secrets();

    mutable QMutex _mutex;
    Options _options;
    QString _userId;
    QList<QPair<QString, QString>> _tags;
    json::Json _contexts = json::Json::object();
    std::deque<Breadcrumb> _breadcrumbs;
    QList<json::Json> _lastReports;
    std::function<QStringList()> _secretSource;
    QStringList _secrets;
};

// The reporter of the run, made at first use.
Reporter& reporter();

// Sends qCritical and qFatal messages (framework errors) to `target` as
// reports, then hands every message to the handler that was installed before.
void installMessageHandler(Reporter* target = &reporter());
// Reports an exception that escapes everything (std::terminate) before the
// program ends. The report is captured; whether it leaves the machine before
// the end depends on the network.
void installTerminateHandler(Reporter* target = &reporter());

// Awaits `task` and reports whatever escapes it, with `hint`; for work that
// nobody awaits, whose failures would otherwise vanish.
QCoro::Task<> reportFailures(QCoro::Task<> task, json::Json hint = json::Json::object(), Reporter* target = &reporter());

} // namespace crash
