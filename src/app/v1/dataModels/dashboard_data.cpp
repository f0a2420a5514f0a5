/*
 * Maps the home page totals and the visits per day to and from JSON. VisitGraph has its own schema
 * because DashboardData holds a list of those records as one of its four fields.
 */
#include "dashboard_data.h"

namespace v1 {

namespace {
// The graph's days go back as yyyy-MM-dd, taken in the value's own zone.
json::Json calendarDate(const DateTime& value)
{
    // A value of 00:30 on 2 May at +05:30 gives 2 May, though in UTC it is still 1 May.
    return value.toCalendarDateString();
}
} // namespace

const rec::Schema<VisitGraph>& VisitGraph::schema()
{
    static const rec::Schema<VisitGraph> s{
        rec::field("date", &VisitGraph::date).writtenAs(&calendarDate),
        rec::field("count", &VisitGraph::count),
    };
    return s;
}

const rec::Schema<DashboardData>& DashboardData::schema()
{
    static const rec::Schema<DashboardData> s{
        rec::field("allPatients", &DashboardData::allPatients),
        rec::field("allPayments", &DashboardData::allPayments),
        rec::field("allWaiting", &DashboardData::allWaiting),
        rec::field("visitGraph", &DashboardData::visitGraph),
    };
    return s;
}

DashboardData dashboardDataFromJson(rec::Source source)
{
    return rec::parseOne<DashboardData>(source);
}

} // namespace v1
