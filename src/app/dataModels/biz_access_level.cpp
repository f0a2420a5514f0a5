/*
 * Reads access levels, binding the two rights maps with rec::map into raw JSON members, so a new
 * right needs no change to this table.
 */
#include "dataModels/biz_access_level.h"

const rec::Schema<BizAccessLevel>& BizAccessLevel::schema()
{
    using R = BizAccessLevel;
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("accessName", &R::accessName),
        rec::field("status", &R::status),
        rec::map("pageControls", &R::pageControls),
        rec::map("activityControls", &R::activityControls),
    };
    return s;
}

QList<BizAccessLevel> bizAccessLevelFromMap(rec::Source source)
{
    return rec::parseList<BizAccessLevel>(source);
}
