#pragma once
// One value of a list kept by kind (payment methods, patient tags, ...).
#include "json/Record.h"

struct SingleValue {
    QString id;
    QString valueType; // the kind, such as "PAYMENT_METHOD" or "PATIENT_TAGS"
    QString valueName;
    QString remarks;
    QUELVO_RECORD(SingleValue)
};

QList<SingleValue> singleValueFromMap(rec::Source source);
