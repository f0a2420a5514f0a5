/*
 * Reads values of different kinds through one schema; valueType is kept so that callers can tell
 * the kinds apart.
 */
#include "dataModels/single_value.h"

const rec::Schema<SingleValue>& SingleValue::schema()
{
    using R = SingleValue;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("valueType", &R::valueType),
        rec::field("valueName", &R::valueName),
        rec::field("remarks", &R::remarks),
    };
    return s;
}

QList<SingleValue> singleValueFromMap(rec::Source source)
{
    return rec::parseList<SingleValue>(source);
}
