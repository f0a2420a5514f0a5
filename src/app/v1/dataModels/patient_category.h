#pragma once
// A patient category with its patient limits and working times for a full
// and a half day. Visits, members and payments embed the same document, so
// this one class serves all of them.
#include "json/Record.h"

namespace v1 {

struct PatientCategory {
    QString id;
    QString categoryName;
    qint64 fullDayLimit = 0;
    QString fullDayStart; // time of day as text, "09:00"
    QString fullDayEnd;
    qint64 halfDayLimit = 0;
    QString halfDayStart;
    QString halfDayEnd;
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(PatientCategory)
};

QList<PatientCategory> patientCategoryFromJson(rec::Source source);

} // namespace v1
