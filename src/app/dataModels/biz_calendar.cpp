/*
 * Reads clinic calendar days into BizCalendar records.
 */
#include "dataModels/biz_calendar.h"

const rec::Schema<BizCalendar>& BizCalendar::schema()
{
    using R = BizCalendar;
    // entryYear is named with its type but has no member; callers get the year from entryDate's
    // text.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("entryDate", &R::entryDate),
        rec::checked<qint64>("entryYear"),
        rec::field("entryStatus", &R::entryStatus),
    };
    return s;
}

QList<BizCalendar> bizCalendarFromMap(rec::Source source)
{
    return rec::parseList<BizCalendar>(source);
}
