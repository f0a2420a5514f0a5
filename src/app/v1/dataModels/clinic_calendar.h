#pragma once
// One day of the clinic's calendar and its status ("FULL", "HALF", "OFF").
#include "json/Record.h"

namespace v1 {

struct ClinicCalendar {
    QString id;
    QString entryDate; // the service's date text, kept as received
    qint64 entryYear = 0;
    QString entryStatus;

    QUELVO_RECORD_V1(ClinicCalendar)
};

QList<ClinicCalendar> clinicCalendarFromJson(rec::Source source);

} // namespace v1
