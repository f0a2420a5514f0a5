#pragma once
// The totals of the v1 home page and its visits per day.
#include "json/Record.h"

namespace v1 {

struct VisitGraph {
    DateTime date; // written back as the calendar date alone
    qint64 count = 0;

    QUELVO_RECORD_V1(VisitGraph)
};

struct DashboardData {
    qint64 allPatients = 0;
    double allPayments = 0;
    qint64 allWaiting = 0;
    QList<VisitGraph> visitGraph;

    QUELVO_RECORD_V1(DashboardData)
};

DashboardData dashboardDataFromJson(rec::Source source);

} // namespace v1
