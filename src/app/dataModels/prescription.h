#pragma once
// A reduced view of a visit document: its vitals, booking day and slot.
#include "dataModels/prescription_patient.h"

struct Prescription {
    Vitals vitals;
    QString id;
    QString bookedFor;
    DateTime appDate;
    QString slotId;
    QString bookingRemarks;
    QUELVO_RECORD(Prescription)
};

QList<Prescription> prescriptionFromMap(rec::Source source);
