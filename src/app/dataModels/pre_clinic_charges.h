#pragma once
// The charges of one patient type. It also travels whole inside every patient
// (its "patientType"), so it is written back with the patient's copy.
#include "json/Record.h"

struct PreClinicCharges {
    QString id;
    QString name;
    double consultation = 0;
    qint64 validity = 0;
    double reConsultation = 0;
    qint64 medicineDays = 0;
    double medicineCharges = 0;
    double visitCharges = 0;
    QString series;
    QString useForAlphaContinuous;
    QUELVO_RECORD_WRITABLE(PreClinicCharges)
};

QList<PreClinicCharges> preClinicChargesFromMap(rec::Source source);
