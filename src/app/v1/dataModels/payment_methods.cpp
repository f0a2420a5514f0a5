/*
 * Reads payment methods from JSON. TransPaymentMethod is an alias of this type, so a changed key
 * here also changes the method embedded in ledger entries.
 */
#include "payment_methods.h"

namespace v1 {

const rec::Schema<PaymentMethods>& PaymentMethods::schema()
{
    static const rec::Schema<PaymentMethods> s{
        rec::field("_id", &PaymentMethods::id),
        rec::field("methodName", &PaymentMethods::methodName),
        rec::field("remarks", &PaymentMethods::remarks),
        rec::field("status", &PaymentMethods::status),
        rec::field("createdAt", &PaymentMethods::createdAt),
        rec::field("updatedAt", &PaymentMethods::updatedAt),
    };
    return s;
}

QList<PaymentMethods> paymentMethodsFromJson(rec::Source source)
{
    return rec::parseList<PaymentMethods>(source);
}

} // namespace v1
