#pragma once
// The weekly schedule of the clinic or of one prescriber: the time windows of
// each weekday, in order.
#include "json/Record.h"

struct Day {
    QString startTime;
    QString endTime;
    bool isEnabled = false;
    QUELVO_RECORD(Day)
};

struct Schedule {
    QString id;
    QList<Day> monday;
    QList<Day> tuesday;
    QList<Day> wednesday;
    QList<Day> thursday;
    QList<Day> friday;
    QList<Day> saturday;
    QList<Day> sunday;
    QUELVO_RECORD(Schedule)
};

QList<Schedule> scheduleFromMap(rec::Source source);
Schedule singleScheduleFromMap(rec::Source source);
