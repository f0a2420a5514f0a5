#pragma once
// One entry of a patient's ledger with its payment method and the bill lines
// it was computed from.
#include "json/Record.h"

struct PaymentMethod {
    QString id;
    QString valueName;
    QUELVO_RECORD(PaymentMethod)
};

// One bill line; also read by the payments register (all_transactions).
struct CalculationFactors {
    QString title;
    double amount = 0;
    QString symbol; // "PLUS" or "MINUS": how the line counts
    QString remarks;
    QUELVO_RECORD(CalculationFactors)
};

struct Transactions {
    QString id;
    DateTime transactionDate;
    double amount = 0;
    QString remarks;
    QString type; // "DEBIT" or "CREDIT"
    std::optional<PaymentMethod> paymentMethod; // none for a bill
    QList<CalculationFactors> calculationFactors;
    QString profileImage;
    QUELVO_RECORD(Transactions)
};

QList<Transactions> transactionsFromMap(rec::Source source);
