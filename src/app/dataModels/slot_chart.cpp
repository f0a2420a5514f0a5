/*
 * Reads slot charts, each a slot length in minutes with its list of slots, which go through
 * TimeSlot's own schema.
 */
#include "dataModels/slot_chart.h"

const rec::Schema<TimeSlot>& TimeSlot::schema()
{
    using R = TimeSlot;
    static const rec::Schema<R> s{
        rec::field("id", &R::id),
        rec::field("slot", &R::slot),
        rec::field("isActive", &R::isActive),
    };
    return s;
}

const rec::Schema<SlotChart>& SlotChart::schema()
{
    using R = SlotChart;
    static const rec::Schema<R> s{
        rec::field("minutesPerSlot", &R::minutesPerSlot),
        rec::field("timeSlots", &R::timeSlots),
    };
    return s;
}

// The result is a list, so a caller that wants a single chart has to pick it out.
QList<SlotChart> slotChartFromMap(rec::Source source)
{
    return rec::parseList<SlotChart>(source);
}
