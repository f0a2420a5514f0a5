#pragma once
// The home screen's totals and its visits per day.
#include "json/Record.h"

struct VisitGraph {
    DateTime date;
    qint64 count = 0;
    QUELVO_RECORD(VisitGraph)
};

struct HomePage {
    qint64 allPatients = 0;
    double allPayments = 0;
    qint64 allWaiting = 0;
    QList<VisitGraph> visitGraph;
    QUELVO_RECORD(HomePage)
};

HomePage homePageFromMap(rec::Source source);
