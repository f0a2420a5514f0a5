#pragma once
// A member's ledger entry as the generic record path returns it: the member
// by its id.
#include "payment_methods.h"

namespace v1 {

// The entry's payment method is the payment-method document itself.
using TransPaymentMethod = PaymentMethods;

struct MemberTransaction {
    QString id;
    QString memberId;
    DateTime transDate;
    qint64 transTime = 0; // hhmmss digits: 160000 is 16:00:00
    double transAmount = 0;
    QString transDescription;
    QString transType; // "Debit" or "Credit"
    QString transSource;
    std::optional<TransPaymentMethod> transPaymentMethod;
    QString entryType;
    std::optional<QString> paySortId;
    QString profileImage;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MemberTransaction)
};

QList<MemberTransaction> memberTransactionFromJson(rec::Source source);

} // namespace v1
