#pragma once
// One day of the clinic calendar. The day stays the text the service sent.
#include "json/Record.h"

struct BizCalendar {
    QString id;
    QString entryDate;
    QString entryStatus;
    QUELVO_RECORD(BizCalendar)
};

QList<BizCalendar> bizCalendarFromMap(rec::Source source);
