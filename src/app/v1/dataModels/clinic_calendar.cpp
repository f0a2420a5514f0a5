/*
 * Reads calendar days from JSON. Since entryDate is a text member, no date is parsed here, and a
 * caller that needs a real date must convert it.
 */
#include "clinic_calendar.h"

namespace v1 {

const rec::Schema<ClinicCalendar>& ClinicCalendar::schema()
{
    static const rec::Schema<ClinicCalendar> s{
        rec::field("_id", &ClinicCalendar::id),
        rec::field("entryDate", &ClinicCalendar::entryDate),
        rec::field("entryYear", &ClinicCalendar::entryYear),
        rec::field("entryStatus", &ClinicCalendar::entryStatus),
    };
    return s;
}

QList<ClinicCalendar> clinicCalendarFromJson(rec::Source source)
{
    return rec::parseList<ClinicCalendar>(source);
}

} // namespace v1
