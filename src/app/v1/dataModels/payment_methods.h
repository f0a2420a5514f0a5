#pragma once
// A payment method of the clinic (cash, bank and the like). The ledger
// records carry the same document as their TransPaymentMethod.
#include "json/Record.h"

namespace v1 {

struct PaymentMethods {
    QString id;
    QString methodName;
    QString remarks;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(PaymentMethods)
};

QList<PaymentMethods> paymentMethodsFromJson(rec::Source source);

} // namespace v1
