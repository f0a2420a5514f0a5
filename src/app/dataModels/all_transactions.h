#pragma once
// One row of the clinic's payments register: a transaction with the patient
// in short form. Unlike a ledger entry it requires its payment method and a
// prescriber, and keeps the source and the patient.
#include "dataModels/transactions.h"

struct PaymentMethodId {
    QString id;
    QString valueName;
    QUELVO_RECORD(PaymentMethodId)
};

struct PatientId {
    QString id;
    QString regNo;
    QString name;
    QString favourOf;
    QString favourName;
    DateTime dob;
    QString address;
    QUELVO_RECORD(PatientId)
};

struct AllTransactions {
    QString id;
    PatientId patientId;
    DateTime transactionDate;
    double amount = 0;
    QString remarks;
    QString source;
    PaymentMethodId paymentMethod;
    QString prescriber;
    QList<CalculationFactors> calculationFactors;
    QUELVO_RECORD(AllTransactions)
};

QList<AllTransactions> allTransactionsFromMap(rec::Source source);
