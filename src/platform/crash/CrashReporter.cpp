/*
 * Turns exceptions, critical log messages and uncaught failures into JSON reports, removes secrets
 * from them, keeps the latest ones and posts them to an endpoint if one is set. The message
 * handler, the terminate handler and reportFailures all lead into captureException, which joins
 * the error with the stored user, tags, contexts and breadcrumbs. One mutex guards that stored
 * state, so capturing may happen on any thread, while the secret source and the sending stay on
 * the reporter's own thread. The handlers take effect only once installed with a target.
 */
#include "crash/CrashReporter.h"

#include "json/Redact.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QMutexLocker>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QThread>
#include <QUuid>
#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <typeinfo>

Q_LOGGING_CATEGORY(lcCrash, "quelvo.crash")

namespace crash {

namespace {

constexpr int kKeptReports = 20;

QString demangle(const char* name)
{
    int status = 0;
    // The demangler allocates its result with malloc, hence the free() below. A name it cannot
    // read is returned as it came.
    char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
    if (status != 0 || !out)
        return QString::fromLocal8Bit(name);
    QString result = QString::fromLocal8Bit(out);
    std::free(out);
    return result;
}

// "binary(mangled+0x1f) [0xaddr]" with the mangled part made readable.
QString readableFrame(const char* raw)
{
    QString frame = QString::fromLocal8Bit(raw);
    const qsizetype open = frame.indexOf(u'(');
    const qsizetype plus = frame.indexOf(u'+', open + 1);
    // In "app(_Z3foov+0x1f)" the bracket is at 3 and the plus at 11, so the 7 characters between
    // become "foo()". In "app(+0x1f)" the plus directly follows the bracket, there is no name, and
    // the frame is returned unchanged.
    if (open < 0 || plus <= open + 1)
        return frame;
    const QByteArray mangled = frame.mid(open + 1, plus - open - 1).toLocal8Bit();
    return frame.left(open + 1) + demangle(mangled.constData()) + frame.mid(plus);
}

bool isTokenChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~' || c == '+'
        || c == '/' || c == '=';
}

// Only the text is lowered, so word must be given in lower case. at must not exceed text.size(),
// or the unsigned subtraction wraps round.
bool startsWithNoCase(std::string_view text, size_t at, std::string_view word)
{
    if (text.size() - at < word.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != word[i])
            return false;
    }
    return true;
}

// Replaces, inside free text, what a secret looks like: "Bearer" with the
// credential after it, and any text shaped like a web token (three dotted
// Base64 parts, the first starting "eyJ").
void replaceSecretShapes(std::string& s)
{
    std::string out;
    // Everything before this index has already been carried over to out. It stays 0 when nothing
    // matched, and then s is left as it was.
    size_t copied = 0;
    for (size_t i = 0; i < s.size();) {
        size_t end = i;
        if ((s[i] == 'b' || s[i] == 'B') && startsWithNoCase(s, i, "bearer")) {
            size_t k = i + 6;
            while (k < s.size() && (s[k] == ' ' || s[k] == '\t' || s[k] == ':' || s[k] == '='))
                ++k;
            size_t t = k;
            while (t < s.size() && isTokenChar(s[t]))
                ++t;
            // A credential is long; "bearer of bad news" is no header.
            if (k > i + 6 && t >= k + 8)
                end = t;
        } else if (s.compare(i, 3, "eyJ") == 0) {
            size_t t = i;
            int dots = 0;
            // Web tokens use the URL form of Base64, so "+", "/" and "=" end the run although
            // isTokenChar accepts them. Two dots mean three parts.
            while (t < s.size() && (isTokenChar(s[t]) && s[t] != '+' && s[t] != '/' && s[t] != '=')) {
                dots += s[t] == '.';
                ++t;
            }
            if (dots >= 2)
                end = t;
        }
        if (end > i) {
            out.append(s, copied, i - copied).append(json::kRedacted);
            copied = i = end;
        } else {
            ++i;
        }
    }
    if (copied > 0) {
        out.append(s, copied, std::string::npos);
        s = std::move(out);
    }
}

std::string text(const QString& s)
{
    return s.toStdString();
}

QString isoTime(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

json::Json crumbJson(const Breadcrumb& c)
{
    json::Json out = json::Json::object();
    out["timestamp"] = text(isoTime(c.time));
    out["type"] = text(c.type);
    out["category"] = text(c.category);
    out["message"] = text(c.message);
    out["level"] = text(c.level);
    out["data"] = c.data;
    return out;
}

// Replaces the value in place when the key exists, so keys stay unique and keep their order.
void putTag(QList<QPair<QString, QString>>& tags, const QString& key, const QString& value)
{
    for (auto& t : tags) {
        if (t.first == key) {
            t.second = value;
            return;
        }
    }
    tags.append({key, value});
}

} // namespace

StackTrace currentStackTrace()
{
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    StackTrace trace;
    // The array and its texts are one malloc block, so a single free() releases them all. On
    // failure the trace is empty.
    char** symbols = ::backtrace_symbols(frames, count);
    if (!symbols)
        return trace;
    for (int i = 1; i < count; ++i) // frame 0 is this function
        trace << readableFrame(symbols[i]);
    std::free(symbols);
    return trace;
}

// Cleans every text in two passes: first the exact secrets known to the program, then whatever
// merely looks like one. The limits bound the size of each text and of the whole.
json::Json scrubbed(const json::Json& value, const QStringList& secrets, size_t maxTotal)
{
    std::vector<std::string> known;
    for (const QString& secret : secrets) {
        // Very short texts would blot out ordinary words.
        if (secret.size() >= 8)
            known.push_back(secret.toStdString());
    }
    json::RedactLimits limits;
    limits.maxText = kMaxText;
    limits.maxTotal = maxTotal;
    limits.dropAuthorization = true;
    limits.cleanText = [&known](std::string& s) {
        for (const std::string& secret : known) {
            constexpr size_t marker = sizeof json::kRedacted - 1;
            // The search resumes behind the inserted marker; otherwise a secret that occurs within
            // the marker would be replaced again without end.
            for (size_t at = s.find(secret); at != std::string::npos; at = s.find(secret, at + marker))
                s.replace(at, secret.size(), json::kRedacted);
        }
        replaceSecretShapes(s);
    };
    return json::redacted(value, limits);
}

json::Json headersForReport(const net::Headers& headers)
{
    json::Json out = json::Json::object();
    // A header name that occurs twice keeps only its last value.
    for (const net::Header& h : net::withoutAuthorization(headers))
        out[h.first.toStdString()] = h.second.toStdString();
    return scrubbed(out);
}

Reporter::Reporter(Options options, QObject* parent) : QObject(parent), _options(std::move(options)) {}

void Reporter::setOptions(const Options& options)
{
    QMutexLocker lock(&_mutex);
    _options = options;
    // A lowered limit takes effect at once, dropping the oldest crumbs; a negative limit counts as
    // 0.
    while (_breadcrumbs.size() > size_t(std::max(0, _options.maxBreadcrumbs)))
        _breadcrumbs.pop_front();
}

Options Reporter::options() const
{
    QMutexLocker lock(&_mutex);
    return _options;
}

void Reporter::setSecretSource(std::function<QStringList()> source)
{
    QMutexLocker lock(&_mutex);
    _secretSource = std::move(source);
}

// Asks the source for fresh secrets only on the reporter's own thread. Other threads get the list
// from the last such call, which is empty until there has been one.
QStringList Reporter::secrets()
{
    std::function<QStringList()> source;
    {
        QMutexLocker lock(&_mutex);
        if (QThread::currentThread() != thread() || !_secretSource)
            return _secrets;
        // Copied so that it can be called with the mutex released; a source that uses the reporter
        // would otherwise block on the lock.
        source = _secretSource;
    }
    QStringList fresh = source();
    QMutexLocker lock(&_mutex);
    _secrets = fresh;
    return fresh;
}

void Reporter::setUser(const QString& id)
{
    QMutexLocker lock(&_mutex);
    _userId = id;
}

void Reporter::clearUser()
{
    setUser({});
}

QString Reporter::userId() const
{
    QMutexLocker lock(&_mutex);
    return _userId;
}

void Reporter::setTag(const QString& key, const QString& value)
{
    QMutexLocker lock(&_mutex);
    putTag(_tags, key, value);
}

void Reporter::removeTag(const QString& key)
{
    QMutexLocker lock(&_mutex);
    _tags.removeIf([&](const auto& t) { return t.first == key; });
}

QList<QPair<QString, QString>> Reporter::tags() const
{
    QMutexLocker lock(&_mutex);
    return _tags;
}

void Reporter::setContext(const QString& key, const json::Json& value)
{
    // secrets() takes the mutex itself, so the cleaning is done before the lock below.
    json::Json clean = scrubbed(value, secrets(), kMaxContextSize);
    QMutexLocker lock(&_mutex);
    _contexts[text(key)] = std::move(clean);
}

void Reporter::removeContext(const QString& key)
{
    QMutexLocker lock(&_mutex);
    _contexts.erase(text(key));
}

json::Json Reporter::contexts() const
{
    QMutexLocker lock(&_mutex);
    return _contexts;
}

// Cleans message and data on entry, so the stored crumbs hold the secrets neither known nor
// recognised at that moment.
void Reporter::addBreadcrumb(Breadcrumb crumb)
{
    if (!crumb.time.isValid())
        crumb.time = QDateTime::currentDateTimeUtc();
    const QStringList secretTexts = secrets();
    crumb.data = scrubbed(crumb.data.is_null() ? json::Json::object() : crumb.data, secretTexts, kMaxCrumbSize);
    crumb.message = QString::fromStdString(scrubbed(crumb.message.toStdString(), secretTexts).get<std::string>());
    QMutexLocker lock(&_mutex);
    const size_t limit = size_t(std::max(0, _options.maxBreadcrumbs));
    if (limit == 0)
        return;
    // Makes room before adding: with a limit of 3 and 3 crumbs stored, the oldest goes and the
    // count ends at 3 again.
    while (_breadcrumbs.size() >= limit)
        _breadcrumbs.pop_front();
    _breadcrumbs.push_back(std::move(crumb));
}

QList<Breadcrumb> Reporter::breadcrumbs() const
{
    QMutexLocker lock(&_mutex);
    return QList<Breadcrumb>(_breadcrumbs.begin(), _breadcrumbs.end());
}

void Reporter::clearBreadcrumbs()
{
    QMutexLocker lock(&_mutex);
    _breadcrumbs.clear();
}

// Builds, cleans, stores and announces one report and returns its id, or an empty string when
// sampling skips it. secrets() comes before the lock because it takes the same mutex.
QString Reporter::captureException(const QString& type, const QString& message, const StackTrace& trace, Capture extra)
{
    const QStringList secretTexts = secrets();
    QMutexLocker lock(&_mutex);
    const Options options = _options;
    // The random number lies in [0, 1), so a rate of 0.25 keeps about a quarter, 0 keeps none, and
    // 1 or more skips the draw.
    if (options.errorSampleRate < 1.0 && QRandomGenerator::global()->generateDouble() >= options.errorSampleRate)
        return {};

    const QString id = QUuid::createUuid().toString(QUuid::Id128);
    json::Json report = json::Json::object();
    report["event_id"] = text(id);
    report["timestamp"] = text(isoTime(QDateTime::currentDateTimeUtc()));
    report["level"] = text(extra.level);
    report["platform"] = "native";
    if (!options.release.isEmpty())
        report["release"] = text(options.release);
    if (!options.environment.isEmpty())
        report["environment"] = text(options.environment);
    if (!_userId.isEmpty())
        report["user"] = json::Json{{"id", text(_userId)}};

    // Works on a copy, so the caller's extra tags override the stored ones in this report only.
    QList<QPair<QString, QString>> tags = _tags;
    for (const auto& t : extra.tags)
        putTag(tags, t.first, t.second);
    json::Json tagJson = json::Json::object();
    for (const auto& t : tags)
        tagJson[text(t.first)] = text(t.second);
    report["tags"] = std::move(tagJson);

    // Also a copy; an extra context replaces the stored one of the same key as a whole, without
    // merging their fields.
    json::Json contexts = _contexts;
    if (extra.contexts.is_object())
        for (auto it = extra.contexts.begin(); it != extra.contexts.end(); ++it)
            contexts[it.key()] = it.value();
    report["contexts"] = std::move(contexts);

    json::Json crumbs = json::Json::array();
    for (const Breadcrumb& c : _breadcrumbs)
        crumbs.push_back(crumbJson(c));
    report["breadcrumbs"] = std::move(crumbs);

    json::Json frames = json::Json::array();
    for (const QString& f : trace)
        frames.push_back(text(f));
    report["exception"] = json::Json{{"type", text(type)}, {"value", text(message)}, {"stacktrace", std::move(frames)}};
    report["hint"] = extra.hint.is_null() ? json::Json::object() : extra.hint;

    // Cleans the finished report, so that type, message, trace, tags and hint are covered too. The
    // kept copy is the same as the one sent.
    report = scrubbed(report, secretTexts, kMaxReportSize);
    _lastReports.append(report);
    while (_lastReports.size() > kKeptReports)
        _lastReports.removeFirst();
    // Released before the signal, because a directly connected slot may call back into methods
    // that lock the mutex.
    lock.unlock();

    const QByteArray body = json::writeBytes(report);
    emit reportCaptured(body);
    if (!options.endpoint.isEmpty()) {
        // From another thread the sending is queued and happens when the reporter's event loop
        // runs, so body and options are captured by value.
        if (QThread::currentThread() == thread())
            send(body, options);
        else
            QMetaObject::invokeMethod(this, [this, body, options] { send(body, options); }, Qt::QueuedConnection);
    }
    return id;
}

QString Reporter::captureException(const std::exception& error, Capture extra)
{
    // typeid gives the actual type of the object, such as std::runtime_error, not the base class.
    // The trace shows where the error was captured, not where it was thrown.
    return captureException(demangle(typeid(error).name()), QString::fromUtf8(error.what()), currentStackTrace(),
                            std::move(extra));
}

// Must be called while an exception is being handled, since rethrowing a null exception_ptr is
// undefined. The rethrow is how the type is regained: a std::exception keeps its name and message,
// anything else is reported as unknown.
QString Reporter::captureCurrentException(Capture extra)
{
    try {
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        return captureException(e, std::move(extra));
    } catch (...) {
        return captureException(QStringLiteral("unknown"), QStringLiteral("An unknown exception"), currentStackTrace(),
                                std::move(extra));
    }
}

QList<json::Json> Reporter::lastReports() const
{
    QMutexLocker lock(&_mutex);
    return _lastReports;
}

void Reporter::send(const QByteArray& body, const Options& options)
{
    QNetworkRequest request(options.endpoint);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // The transfer time-out also covers an endpoint that accepts and never answers.
    request.setTransferTimeout(int(options.sendTimeout.count()));
    QNetworkReply* reply = net::networkManager()->post(request, body);
    connect(reply, &QNetworkReply::finished, reply, [reply] {
        // Logged at debug level, which messageHandler ignores, so a failed delivery does not cause
        // another report.
        if (reply->error() != QNetworkReply::NoError)
            qCDebug(lcCrash) << "crash report not delivered:" << reply->errorString();
        reply->deleteLater();
    });
}

Reporter& reporter()
{
    // Created on first use and never deleted, so it can still be used while static objects are
    // being destroyed. The thread making the first call becomes the reporter's own thread, the one
    // that secrets() and the sending depend on.
    static Reporter* instance = new Reporter();
    return *instance;
}

namespace {
Reporter* g_messageTarget = nullptr;
QtMessageHandler g_previousHandler = nullptr;
// Stops a critical message logged during a capture from starting another capture on the same
// thread. Being per thread, it does not suppress messages from other threads.
thread_local bool t_inHandler = false;

void messageHandler(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if ((type == QtCriticalMsg || type == QtFatalMsg) && g_messageTarget && !t_inHandler) {
        t_inHandler = true;
        Capture extra;
        extra.level = type == QtFatalMsg ? QStringLiteral("fatal") : QStringLiteral("error");
        extra.hint["category"] = context.category ? context.category : "";
        if (context.file) {
            extra.hint["file"] = context.file;
            extra.hint["line"] = context.line;
        }
        if (context.function)
            extra.hint["function"] = context.function;
        g_messageTarget->captureException(type == QtFatalMsg ? QStringLiteral("qFatal") : QStringLiteral("qCritical"),
                                          message, currentStackTrace(), std::move(extra));
        t_inHandler = false;
    }
    // Each message is passed on, reported or not, so installing the reporter does not silence the
    // earlier log output.
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

Reporter* g_terminateTarget = nullptr;
std::terminate_handler g_previousTerminate = nullptr;

void terminateHandler()
{
    // std::terminate can also be reached with no exception active; then there is nothing to
    // capture.
    if (g_terminateTarget && std::current_exception()) {
        Capture extra;
        extra.level = QStringLiteral("fatal");
        extra.hint["mechanism"] = "uncaught exception";
        g_terminateTarget->captureCurrentException(std::move(extra));
    }
    if (g_previousTerminate)
        g_previousTerminate();
    // A terminate handler must not return, so this ends the process if the previous handler is
    // absent or comes back.
    std::abort();
}
} // namespace

void installMessageHandler(Reporter* target)
{
    g_messageTarget = target;
    QtMessageHandler previous = qInstallMessageHandler(messageHandler);
    // On a repeated install the previous handler is this one; storing it would make messageHandler
    // call itself without end. Only the target changes then.
    if (previous != messageHandler)
        g_previousHandler = previous;
}

void installTerminateHandler(Reporter* target)
{
    g_terminateTarget = target;
    std::terminate_handler previous = std::set_terminate(terminateHandler);
    // The same guard as for the message handler, against terminateHandler calling itself.
    if (previous != terminateHandler)
        g_previousTerminate = previous;
}

// Awaits the task and reports what it throws. The exception ends here, so whoever awaits this
// coroutine sees a normal finish. The target is used only after the task is done and must live
// until then.
QCoro::Task<> reportFailures(QCoro::Task<> task, json::Json hint, Reporter* target)
{
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    Capture extra;
    extra.hint = std::move(hint);
    try {
        // Thrown again because captureCurrentException needs the exception to be the one currently
        // handled.
        std::rethrow_exception(failure);
    } catch (...) {
        target->captureCurrentException(std::move(extra));
    }
}

} // namespace crash
