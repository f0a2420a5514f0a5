#include "dataModels/pending_payments.h"

const rec::Schema<PendingPayments>& PendingPayments::schema()
{
    using R = PendingPayments;
    static const rec::Schema<R> s{
        rec::checked<double>("totalDebit"),
        rec::checked<double>("totalCredit"),
        rec::field("balance", &R::balance),
        rec::field("patientId", &R::patientId),
    };
    return s;
}

QList<PendingPayments> pendingPaymentsFromMap(std::string_view text)
{
    return rec::parseList<PendingPayments>(text);
}
