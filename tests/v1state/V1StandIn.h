#pragma once
// The standard-edition service as the v1 state meets it at the start of a
// session, on the stand-in service: the software version, the signed-in staff
// member, the six shared lists, the business record and the release note,
// from the sample answers in tests/fixtures/standin/v1. Tests change the
// answers (rights, calendar size, versions, failures) before they are asked.
//
//   V1StandIn v1;
//   QVERIFY(v1.start());
//   v1.signIn();                       // token stored, program pointed here
//   v1.pageControls() = {{"cabin", false}};
#include "StandInService.h"
#include "framework/AppHost.h"
#include "json/Json.h"

#include <QString>
#include <optional>

class V1StandIn {
public:
    static inline const QString staffId = QStringLiteral("65a1f0c2e4b0a1b2c3d4b001");
    static inline const QString dbName = QStringLiteral("clinic_shanti_01");

    V1StandIn();
    ~V1StandIn();

    // Listens, and points the program's settings at the stand-in.
    bool start();
    // Stores a standard-edition token (claims `_id`, `newDbName`, `isV2`
    // false, `iat` now) and points the app-wide state at the v1 addresses.
    void signIn(const QString& id = staffId);

    // A sample answer from tests/fixtures/standin/v1.
    static json::Json fixture(const QString& name);
    // An unsigned token with these claims.
    static QString token(const json::Json& claims);

    // The answers served (change them freely).
    json::Json staff;
    json::Json lists;
    json::Json business;
    json::Json version;
    json::Json releaseNote;
    // When set, answers that path (relative, "common/getMultipleAll") instead.
    std::optional<std::pair<QString, StandInService::Answer>> failure;

    json::Json& pageControls() { return staff["data"]["accessLevel"]["pageControls"]; }
    json::Json& activityControls() { return staff["data"]["accessLevel"]["activityControls"]; }
    // "docs" of shared list `index` (0 payment methods ... 5 clipboards).
    json::Json& listDocs(int index) { return lists["data"][size_t(index)]["data"]["docs"]; }
    // A clinic on an ordinary day: no special message and the calendar a year
    // ahead, so no notice opens over the screens a few seconds after home.
    void ordinaryDay();
    // `count` calendar entries from today on, by the weekly pattern (Sundays
    // off, Saturdays half days).
    void setCalendarEntries(int count);

    // Requests to a v1 path ("common/getOne"), oldest first.
    QList<StandInService::Request> requests(const QString& path) const;
    // The bodies of "common/getOne" requests for one model.
    QList<json::Json> getOneBodies(const QString& model) const;

    StandInService service;
};

// Start-up as the program does it, for a screen driver: both app-wide states
// registered for the run (the v1 one first), a route table whose screens are
// placeholders, and clean storage containers.
void setUpV1Shell(AppHost& host);
