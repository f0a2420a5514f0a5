#pragma once
// A medicine vocabulary value: a cabin medicine, a posology, a Sachit
// posology or a vial repetition.
#include "json/Record.h"

namespace v1 {

struct MedicineInfo {
    QString id;
    QString valueType;
    QString valueName;
    QString cabinDataAbbreviation;
    QString materiaRemarks; // Delta JSON text, or plain text
    QString cabinDataHindi;
    QString cabinDataPunjabi;
    QString cabinDataEnglish;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(MedicineInfo)
};

QList<MedicineInfo> medicineInfoFromJson(rec::Source source);

} // namespace v1
