/*
 * Reads staff members, singly or as a list, through the same key table, so both readers give
 * records of the same shape.
 */
#include "dataModels/biz_staff.h"

const rec::Schema<BizStaff>& BizStaff::schema()
{
    using R = BizStaff;
    // accessLevel is a nested object read with BizAccessLevel's table: a staff record carries the
    // rights themselves, not just the id of a level.
    static const rec::Schema<R> s{
        rec::field("_id", &R::id),
        rec::field("staffName", &R::staffName),
        rec::field("staffContact", &R::staffContact),
        rec::field("profileImage", &R::profileImage),
        rec::field("accessLevel", &R::accessLevel),
        rec::field("newCaseLimit", &R::newCaseLimit),
        rec::field("followUpLimit", &R::followUpLimit),
        rec::field("minutesPerSlot", &R::minutesPerSlot),
        rec::field("isDirectCheckIn", &R::isDirectCheckIn),
        rec::checked<qint64>("status"),
    };
    return s;
}

QList<BizStaff> bizStaffFromMap(rec::Source source)
{
    return rec::parseList<BizStaff>(source);
}

BizStaff singleBizStaffFromMap(rec::Source source)
{
    return rec::parseOne<BizStaff>(source);
}
