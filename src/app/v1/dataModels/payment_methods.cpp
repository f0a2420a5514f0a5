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

QList<PaymentMethods> paymentMethodsFromJson(std::string_view text)
{
    return rec::parseList<PaymentMethods>(text);
}

} // namespace v1
