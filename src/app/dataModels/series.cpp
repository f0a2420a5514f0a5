/*
 * Reads a list of numbering series, with the limits and the current position as whole numbers.
 */
#include "dataModels/series.h"

const rec::Schema<Series>& Series::schema()
{
    using R = Series;
    // status is checked but not kept; seriesStatus is a separate text key and the one callers can
    // read.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("valueType", &R::valueType),
        rec::field("useSeries", &R::useSeries),
        rec::field("limitFrom", &R::limitFrom),
        rec::field("limitTill", &R::limitTill),
        rec::field("currentlyAt", &R::currentlyAt),
        rec::field("seriesStatus", &R::seriesStatus),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<Series> seriesFromMap(rec::Source source)
{
    return rec::parseList<Series>(source);
}
