/*
 * Maps the JSON keys of a balance document to its fields. PatientBalance reads the charge under
 * eligibleFor through EligibleFor's own schema, and patientBalanceFromMap parses one such
 * document, not a list.
 */
#include "dataModels/patient_balance.h"

const rec::Schema<EligibleFor>& EligibleFor::schema()
{
    using R = EligibleFor;
    static const rec::Schema<R> s{
        rec::field("name", &R::name),
        rec::field("type", &R::type),
        rec::field("amount", &R::amount),
    };
    return s;
}

const rec::Schema<PatientBalance>& PatientBalance::schema()
{
    using R = PatientBalance;
    // Built on the first call and shared by reference for the rest of the run.
    static const rec::Schema<R> s{
        rec::field("balance", &R::balance),
        rec::field("eligibleFor", &R::eligibleFor),
        rec::field("bookingFee", &R::bookingFee),
    };
    return s;
}

PatientBalance patientBalanceFromMap(rec::Source source)
{
    return rec::parseOne<PatientBalance>(source);
}
