#pragma once
// The professional sample clinic's front-desk lists, held in memory: the
// finished visits of the last days for the prints list (with the desks'
// visits of today; the clinic's ledger holds them and the bills of the paid
// ones), the patients who owe the clinic, the clipboard templates with their
// marks and each staff member's quick notes.
#include "SampleV2Desk.h"
#include "StandInService.h"
#include "json/Json.h"

#include <QSet>
#include <QString>
#include <optional>
#include <vector>

class SampleDeskLists {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of these lists'; nothing otherwise.
    // `desk` holds today's visits of the payment and pharmacy desks;
    // `visitTemplate` is a complete visit document the sample visits start from.
    std::optional<Answer> answer(const QString& path, const json::Json& body, SampleV2Desk& desk,
        const json::Json& visitTemplate);

    // The stored templates and notes (for tests).
    const std::vector<json::Json>& clipboards() const { return m_clipboards; }
    const std::vector<json::Json>& quickNotes() const { return m_notes; }

private:
    void seed(const json::Json& visitTemplate, SamplePatientLedger& ledger);
    Answer prints(const json::Json& body, SampleV2Desk& desk, const json::Json& visitTemplate) const;
    Answer pending(const json::Json& body) const;
    Answer page(const std::vector<json::Json>& docs, const json::Json& body) const;
    Answer insert(std::vector<json::Json>& docs, const json::Json& body);
    Answer update(std::vector<json::Json>& docs, const json::Json& body);
    Answer mark(const json::Json& body);

    bool m_seeded = false;
    std::vector<json::Json> m_history;  // finished visits of the past days
    std::vector<json::Json> m_pending;  // PendingPayments documents
    std::vector<json::Json> m_clipboards;
    std::vector<json::Json> m_notes;
    QSet<QString> m_medicinePrinted, m_paymentPrinted; // visit ids
    int m_nextId = 1;
};
