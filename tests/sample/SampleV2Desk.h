#pragma once
// The professional sample clinic's front desk, held in memory: finished
// visits waiting to be billed at the payment desk and handed out at the
// pharmacy desk, the patients' balances, the payment save (which marks the
// visit paid and keeps the ledger lines) and the pharmacy clears.
#include "StandInService.h"
#include "json/Json.h"

#include <QString>
#include <optional>

class SampleV2Desk {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of the desks'; nothing otherwise.
    // `visitTemplate` is a complete visit document whose fields the sample
    // visits start from.
    std::optional<Answer> answer(const QString& path, const json::Json& body, const json::Json& visitTemplate);

    // A visit finished elsewhere (another desk, a test) joins the visits.
    void addVisit(json::Json visit) { m_visits.push_back(std::move(visit)); }
    // The visits and the transactions saved so far (for tests).
    const json::Json& visits() const { return m_visits; }
    const json::Json& transactions() const { return m_transactions; }

    // One "useWhere" of the desks applied to a visit: plain values must be
    // equal, {"$lte": day} compares the visit's day.
    static bool matches(const json::Json& visit, const json::Json& where);

private:
    void seed(const json::Json& visitTemplate);
    Answer list(const json::Json& body) const;
    Answer balance(const json::Json& body) const;
    Answer pay(const json::Json& body);
    json::Json* find(const std::string& id);

    json::Json m_visits;
    json::Json m_transactions = json::Json::array();
    json::Json m_balances = json::Json::object(); // by patient id
    int m_stamp = 0;
};
