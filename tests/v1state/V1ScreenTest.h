#pragma once
// What every v1 screen test on the stand-in holds and asks: fresh storage,
// the standard-edition stand-in (V1StandIn), the program started signed in
// at the home page, the toasts it showed, and the requests it sent.
//
//   class TstSomething : public V1ScreenTest {
//       Q_OBJECT
//       void startSignedIn() { signInAndStart([](const QString& path, const QString& model, const Json& body) { ... }); }
//   private slots:
//       void init() { QVERIFY(begin()); }
//       void cleanup() { const QStringList w = end(); QVERIFY2(w.isEmpty(), ...); }
//   };
#include "ScreenDriver.h"
#include "StandInService.h"
#include "V1StandIn.h"
#include "json/Json.h"

#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>

class V1ScreenTest : public QObject {
public:
    using Answer = StandInService::Answer;
    // A test's own answers, after `answers` and the start-up answers; `path`
    // is relative ("common/getAll"), `model` the body's "useModel".
    using Fallback = std::function<std::optional<Answer>(const QString& path, const QString& model, const json::Json& body)>;

    static inline const QString v1Api = QStringLiteral("/zorvikHub/_api/");

protected:
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<V1StandIn> v1;
    std::unique_ptr<ScreenDriver> d;
    QStringList toasts;
    // Answers set by a test, by "path model" first, then by path.
    QHash<QString, std::function<Answer(const json::Json&)>> answers;

    // A test's start: fresh storage and a listening stand-in, no answers set.
    bool begin();
    // A test's end: the program, the stand-in and the storage dropped; the
    // warnings the program logged.
    QStringList end();
    // Signs in, serves media as a small picture, then `answers`, the start-up
    // answers and `fallback`, and starts the program at the home page.
    void signInAndStart(const Fallback& fallback = {});
    // Starts the program as it starts, collecting its toasts, and waits for
    // the home page.
    void startProgram();

    QString route() const;
    bool reach(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs);
    // Bodies sent to a v1 path, oldest first; of one model when given.
    QList<json::Json> bodies(const QString& path, const QString& model = {}) const;
    // The list pages asked of one model ("common/getAll" with "usePage").
    QList<json::Json> listBodies(const QString& model) const;
    static QStringList keysOf(const json::Json& body);
    // Answers the confirmation dialog.
    bool confirm(bool ok);
};
