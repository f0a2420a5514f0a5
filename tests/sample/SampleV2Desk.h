#pragma once
// The professional sample clinic's front desk, held in memory: finished
// visits waiting to be billed at the payment desk and handed out at the
// pharmacy desk, the payment save (which marks the visit paid and writes the
// bill and the payment to the clinic's ledger) and the pharmacy clears.
#include "SamplePatientLedger.h"
#include "StandInService.h"
#include "json/Json.h"

#include <QString>
#include <functional>
#include <optional>

class SampleV2Desk {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of the desks'; nothing otherwise.
    // `visitTemplate` is a complete visit document whose fields the sample
    // visits start from.
    std::optional<Answer> answer(const QString& path, const json::Json& body, const json::Json& visitTemplate);

    // A visit finished elsewhere (another desk, a test) joins the visits.
    void addVisit(json::Json visit);
    // The visits (for tests and the other lists).
    const json::Json& visits() const { return m_visits; }
    // The clinic's ledger that balances are read from and payments written
    // to: the one given, else a ledger of the desk's own.
    void useLedger(SamplePatientLedger* ledger) { m_ledger = ledger; }
    SamplePatientLedger& ledger() { return m_ledger ? *m_ledger : m_ownLedger; }
    const SamplePatientLedger& ledger() const { return m_ledger ? *m_ledger : m_ownLedger; }
    // Told of every visit the desks change (paid, dispensed), so that other
    // lists holding it follow.
    std::function<void(const json::Json& visit)> onVisitChanged;

    // A patient by id: the register's or the ledger's (see
    // SamplePatientLedger::patient), else the one a visit of the desks
    // carries; null when none knows him.
    const json::Json* knownPatient(const std::string& patientId) const;

    // One "useWhere" of the desks applied to a visit: plain values must be
    // equal, {"$lte": day} compares the visit's day.
    static bool matches(const json::Json& visit, const json::Json& where);

private:
    void seed(const json::Json& visitTemplate);
    Answer list(const json::Json& body) const;
    Answer balance(const json::Json& body);
    const json::Json* patientOf(const std::string& patientId) const;
    Answer pay(const json::Json& body);
    json::Json* find(const std::string& id);

    json::Json m_visits;
    SamplePatientLedger* m_ledger = nullptr;
    SamplePatientLedger m_ownLedger;
    int m_stamp = 0;
    bool m_seeded = false;
};
