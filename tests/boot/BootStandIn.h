#pragma once
// The professional-edition service as a v2 session meets it at start-up, on
// the stand-in service: the software version, the signed-in staff member, the
// master lists, the business record and the release note, from the sample
// answers in tests/fixtures/standin/v2. Tests change the answers (rights,
// lists, versions, failures) before they are asked.
//
//   BootStandIn v2;
//   QVERIFY(v2.start());
//   v2.signIn();                        // professional token stored
//   v2.activityControls() = {{"add_data", false}};
#include "StandInService.h"
#include "framework/AppHost.h"
#include "json/Json.h"

#include <QHash>
#include <QString>
#include <optional>

class BootStandIn {
public:
    static inline const QString staffId = QStringLiteral("65e0aa11bb22cc33dd44ef10");
    static inline const QString dbName = QStringLiteral("clinic_sanjeevani_01");

    BootStandIn();
    ~BootStandIn();

    // Listens, and points the program's settings at the stand-in; the
    // installed version is `installed`.
    bool start(const QString& installed = QStringLiteral("1.0.0"));
    // Stores a professional-edition token (claims `_id`, `newDbName`, `isV2`
    // true, `iat` issued `ageDays` days ago).
    void signIn(qint64 ageDays = 0, bool isV2 = true);

    // A sample answer from tests/fixtures/standin/v2.
    static json::Json fixture(const QString& name);
    // An unsigned token with these claims.
    static QString token(const json::Json& claims);

    // The answers served (change them freely).
    json::Json version;
    json::Json staff;
    json::Json records;
    json::Json business;
    json::Json releaseNote;
    // Answers that path ("customize/initialRecords") this way instead.
    QHash<QString, StandInService::Answer> failures;

    json::Json& pageControls() { return staff["data"]["accessLevel"]["pageControls"]; }
    json::Json& activityControls() { return staff["data"]["accessLevel"]["activityControls"]; }
    json::Json& list(const char* key) { return records["data"][key]; }

    // Requests to a v2 path ("general/getOne"), oldest first, and the paths
    // (with the "useModel" of "general/getOne" bodies) in the order asked.
    QList<StandInService::Request> requests(const QString& path) const;
    QStringList sequence() const;

    StandInService service;
};

// Start-up as the program does it, for a screen driver: the app-wide states
// registered for the run (the v1 one first), clean storage containers with
// the style defaults, and a route table with the real splash and
// placeholders for the screens it leads to.
void setUpBootShell(AppHost& host);

// The hints of the crash reports captured while it lives.
class ReportLog : public QObject {
public:
    ReportLog();
    // How many reports carry the hint {key: text}.
    int count(const char* key, const char* text) const;
    QList<json::Json> hints;
};
