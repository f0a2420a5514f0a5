/*
 * Reads the chronic numbering ranges from JSON through one schema that pairs each key with a
 * member. The numbers are taken as they come: currentlyAt is not compared here with limitFrom or
 * limitTill, so code that hands out numbers must do that.
 */
#include "chronic_series.h"

namespace v1 {

const rec::Schema<ChronicSeries>& ChronicSeries::schema()
{
    static const rec::Schema<ChronicSeries> s{
        rec::field("_id", &ChronicSeries::id),
        rec::field("useSeries", &ChronicSeries::useSeries),
        rec::field("limitFrom", &ChronicSeries::limitFrom),
        rec::field("limitTill", &ChronicSeries::limitTill),
        rec::field("currentlyAt", &ChronicSeries::currentlyAt),
        rec::field("seriesStatus", &ChronicSeries::seriesStatus),
        rec::field("status", &ChronicSeries::status),
        rec::field("createdAt", &ChronicSeries::createdAt),
        rec::field("updatedAt", &ChronicSeries::updatedAt),
    };
    return s;
}

QList<ChronicSeries> chronicSeriesFromJson(rec::Source source)
{
    return rec::parseList<ChronicSeries>(source);
}

} // namespace v1
