#pragma once
// The bookable slots of one day.
#include "json/Record.h"

// One slot. The service names its id "id" (not "_id"): the start and end
// times joined by an underscore.
struct TimeSlot {
    QString id;
    QString slot; // the label shown for the slot
    bool isActive = false;
    QUELVO_RECORD(TimeSlot)
};

struct SlotChart {
    qint64 minutesPerSlot = 0;
    QList<TimeSlot> timeSlots;
    QUELVO_RECORD(SlotChart)
};

QList<SlotChart> slotChartFromMap(rec::Source source);
