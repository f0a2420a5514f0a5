#pragma once
// A numbering range for chronic patients and its current position.
#include "json/Record.h"

namespace v1 {

struct ChronicSeries {
    QString id;
    QString useSeries;
    qint64 limitFrom = 0;
    qint64 limitTill = 0;
    qint64 currentlyAt = 0;
    QString seriesStatus; // "CURRENT" or "NEXT"
    qint64 status = 0;
    DateTime createdAt;
    DateTime updatedAt;

    QUELVO_RECORD_V1(ChronicSeries)
};

QList<ChronicSeries> chronicSeriesFromJson(rec::Source source);

} // namespace v1
