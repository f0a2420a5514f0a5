#pragma once
// One patient numbering series: its range and current position.
#include "json/Record.h"

struct Series {
    QString id;
    QString valueType;
    QString useSeries;
    qint64 limitFrom = 0;
    qint64 limitTill = 0;
    qint64 currentlyAt = 0;
    QString seriesStatus;
    QUELVO_RECORD(Series)
};

QList<Series> seriesFromMap(rec::Source source);
