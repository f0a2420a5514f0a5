/*
 * Reads ledger entries together with what they were built from. Each entry goes through the
 * Transactions schema, which in turn reads the payment method and the bill lines through the
 * schemas of PaymentMethod and CalculationFactors.
 */
#include "dataModels/transactions.h"

const rec::Schema<PaymentMethod>& PaymentMethod::schema()
{
    using R = PaymentMethod;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::checked<QString>("valueType"),
        rec::field("valueName", &R::valueName),
        rec::checked<QString>("remarks"),
        rec::checked<qint64>("status"),
    };
    return s;
}

const rec::Schema<CalculationFactors>& CalculationFactors::schema()
{
    using R = CalculationFactors;
    // The direction of a line is in symbol, so a total needs both keys: an amount of 50 with
    // "MINUS" counts against the bill.
    static const rec::Schema<R> s{
        rec::field("title", &R::title),
        rec::field("amount", &R::amount),
        rec::field("symbol", &R::symbol),
        rec::field("remarks", &R::remarks),
    };
    return s;
}

const rec::Schema<Transactions>& Transactions::schema()
{
    using R = Transactions;
    // patientId, transactionTime, source and prescriber are checked but not kept, so the record
    // alone does not tell which patient an entry belongs to. paymentMethod is optional because a
    // bill has none.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::checked<QString>("patientId"),
        rec::field("transactionDate", &R::transactionDate),
        rec::checked<qint64>("transactionTime"),
        rec::field("amount", &R::amount),
        rec::field("remarks", &R::remarks),
        rec::field("type", &R::type),
        rec::checked<QString>("source"),
        rec::field("paymentMethod", &R::paymentMethod),
        rec::checked<std::optional<QString>>("prescriber"),
        rec::field("calculationFactors", &R::calculationFactors),
        rec::field("profileImage", &R::profileImage),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<Transactions> transactionsFromMap(rec::Source source)
{
    return rec::parseList<Transactions>(source);
}
