#pragma once
// One patient with an outstanding balance, the whole patient embedded.
#include "dataModels/patient.h"

struct PendingPayments {
    double balance = 0;
    Patient patientId;
    QUELVO_RECORD(PendingPayments)
};

QList<PendingPayments> pendingPaymentsFromMap(rec::Source source);
