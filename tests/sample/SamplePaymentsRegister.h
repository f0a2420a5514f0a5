#pragma once
// The professional sample clinic's payments register, held in memory: the
// payments of the last week listed by range, prescriber and shift, and the
// corrections and deletes of the transaction form. Every payment of the
// clinic's ledger (the desk's, the booking fees, the ledger's own) is listed
// with them as the ledger holds it now.
#include "SampleV2Desk.h"
#include "StandInService.h"
#include "json/Json.h"

#include <QDate>
#include <QString>
#include <optional>

class SamplePaymentsRegister {
public:
    using Answer = StandInService::Answer;

    // The answer when the request is one of the register's; nothing otherwise.
    std::optional<Answer> answer(const QString& path, const QByteArray& method, const json::Json& body, const SampleV2Desk& desk);

    // The payments held (for tests), the deleted ones with "status" 0.
    const json::Json& payments() const { return m_payments; }

private:
    void seed();
    // The ledger's payments as the register lists them.
    json::Json ledgerPayments(const SampleV2Desk& desk) const;
    json::Json patientOf(const std::string& id, const SampleV2Desk& desk) const;
    json::Json payment(const char* patientId, const QDate& day, qint64 time, double amount, const QString& methodId,
        const QString& prescriber, const char* source, const char* remarks, const json::Json& lines);

    json::Json m_payments;
    int m_ids = 0;
};
