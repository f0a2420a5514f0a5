/*
 * Reads a list of patients with their outstanding balances, each row carrying the whole patient
 * under patientId.
 */
#include "dataModels/pending_payments.h"

const rec::Schema<PendingPayments>& PendingPayments::schema()
{
    using R = PendingPayments;
    // The debit and credit totals are checked but not kept; only the balance can be read
    // afterwards.
    static const rec::Schema<R> s{
        rec::checked<double>("totalDebit"),
        rec::checked<double>("totalCredit"),
        rec::field("balance", &R::balance),
        rec::field("patientId", &R::patientId),
    };
    return s;
}

QList<PendingPayments> pendingPaymentsFromMap(rec::Source source)
{
    return rec::parseList<PendingPayments>(source);
}
