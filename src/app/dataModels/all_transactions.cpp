/*
 * Maps rows of the payments register onto AllTransactions, using nested tables for the short
 * patient and the payment method.
 */
#include "dataModels/all_transactions.h"

const rec::Schema<PaymentMethodId>& PaymentMethodId::schema()
{
    using R = PaymentMethodId;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("valueName", &R::valueName),
    };
    return s;
}

const rec::Schema<PatientId>& PatientId::schema()
{
    using R = PatientId;
    // dob is read as a DateTime, while regNo stays text.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("regNo", &R::regNo),
        rec::field("name", &R::name),
        rec::field("favourOf", &R::favourOf),
        rec::field("favourName", &R::favourName),
        rec::field("dob", &R::dob),
        rec::field("address", &R::address),
    };
    return s;
}

const rec::Schema<AllTransactions>& AllTransactions::schema()
{
    using R = AllTransactions;
    // The checked entries name a key and a type but no member, so transactionTime, type,
    // profileImage and status can't be read from the parsed row. To keep one, add a member and
    // bind it with rec::field. paymentMethod is a nested object with "_id" and "valueName", not a
    // bare id.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("patientId", &R::patientId),
        rec::field("transactionDate", &R::transactionDate),
        rec::checked<qint64>("transactionTime"),
        rec::field("amount", &R::amount),
        rec::field("remarks", &R::remarks),
        rec::checked<QString>("type"),
        rec::field("source", &R::source),
        rec::field("paymentMethod", &R::paymentMethod),
        rec::field("prescriber", &R::prescriber),
        rec::field("calculationFactors", &R::calculationFactors),
        rec::checked<QString>("profileImage"),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<AllTransactions> allTransactionsFromMap(rec::Source source)
{
    return rec::parseList<AllTransactions>(source);
}
