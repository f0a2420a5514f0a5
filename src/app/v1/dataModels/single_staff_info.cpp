/*
 * Reads the signed-in staff member through the schema of StaffInfo.
 */
#include "single_staff_info.h"

namespace v1 {

SingleStaffInfo singleStaffInfoFromJson(rec::Source source)
{
    return rec::parseOne<SingleStaffInfo>(source);
}

} // namespace v1
