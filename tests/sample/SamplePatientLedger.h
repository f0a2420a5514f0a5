#pragma once
// The professional sample clinic's patient ledgers and repeat prescriptions,
// held in memory: each register patient gets a few finished visits of the
// past months with their bills and payments, the balance follows the
// ledger, a repeat adds a visit of today with its bill (and payment), and
// payments entered or corrected on the ledger are kept.
#include "StandInService.h"
#include "json/Json.h"

#include <QString>
#include <optional>
#include <set>
#include <string>

class SamplePatientLedger {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of the ledger's or the repeat's (for
    // a patient of `patients`, the register's patient documents); nothing
    // otherwise. `records` are the clinic's start-up lists (payment methods),
    // `visitTemplate` a complete visit document the sample visits start from.
    std::optional<Answer> answer(const QString& path, const json::Json& body, const json::Json& patients,
        const json::Json& records, const json::Json& visitTemplate);

    // What is kept (for tests).
    const json::Json& transactions() const { return m_transactions; }
    const json::Json& visits() const { return m_visits; }

private:
    const json::Json* patientOf(const std::string& id, const json::Json& patients) const;
    void seed(const json::Json& patient, int index, const json::Json& visitTemplate);
    std::string nextId(qint64 secsSinceEpoch);
    json::Json paymentMethod(const std::string& id) const;
    double balanceOf(const std::string& patientId) const;
    json::Json transaction(const std::string& patientId, const std::string& day, int time, double amount,
        const std::string& remarks, const char* type, const char* source, const std::string& methodId,
        json::Json lines);
    Answer listTransactions(const json::Json& body) const;
    Answer lastVisits(const json::Json& body) const;
    Answer repeat(const json::Json& body, const json::Json& patients, const json::Json& visitTemplate);
    Answer insert(const json::Json& body);
    Answer update(const json::Json& body);

    json::Json m_transactions = json::Json::array();
    json::Json m_visits = json::Json::array();
    json::Json m_methods = json::Json::array(); // the clinic's payment methods
    std::set<std::string> m_seeded;            // patients whose history exists
    int m_counter = 0;
};
