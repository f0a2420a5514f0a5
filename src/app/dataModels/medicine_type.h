#pragma once
// A kind of medicine and how a prescription shows it.
#include "json/Record.h"

struct MedicineType {
    QString id;
    QString name;
    QString dosageDisplay;
    qint64 displayCount = 0;
    QUELVO_RECORD(MedicineType)
};

QList<MedicineType> medicineTypeFromMap(rec::Source source);
