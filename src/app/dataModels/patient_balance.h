#pragma once
// A patient's current balance, the charge they are due for now and the
// booking fee; read whenever a screen prepares a bill, a booking or a ledger.
#include "json/Record.h"

struct EligibleFor {
    QString name;
    QString type; // the price head the bill applies
    double amount = 0;
    QUELVO_RECORD(EligibleFor)
};

struct PatientBalance {
    double balance = 0;
    EligibleFor eligibleFor;
    double bookingFee = 0;
    QUELVO_RECORD(PatientBalance)
};

PatientBalance patientBalanceFromMap(rec::Source source);
