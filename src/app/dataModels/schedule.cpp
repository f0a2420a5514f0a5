/*
 * Reads weekly schedules, where each weekday key holds a list of Day windows read through Day's
 * own schema. One Schedule table serves both entry points, so a change to it affects lists and
 * single documents alike.
 */
#include "dataModels/schedule.h"

const rec::Schema<Day>& Day::schema()
{
    using R = Day;
    static const rec::Schema<R> s{
        rec::field("startTime", &R::startTime),
        rec::field("endTime", &R::endTime),
        rec::field("isEnabled", &R::isEnabled),
    };
    return s;
}

const rec::Schema<Schedule>& Schedule::schema()
{
    using R = Schedule;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::checked<QString>("valueType"),
        rec::field("monday", &R::monday),
        rec::field("tuesday", &R::tuesday),
        rec::field("wednesday", &R::wednesday),
        rec::field("thursday", &R::thursday),
        rec::field("friday", &R::friday),
        rec::field("saturday", &R::saturday),
        rec::field("sunday", &R::sunday),
    };
    return s;
}

QList<Schedule> scheduleFromMap(rec::Source source)
{
    return rec::parseList<Schedule>(source);
}

// For a source that is one schedule document; a list of them goes to scheduleFromMap.
Schedule singleScheduleFromMap(rec::Source source)
{
    return rec::parseOne<Schedule>(source);
}
