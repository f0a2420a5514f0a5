#pragma once
// The signed-in staff member: the same document as a StaffInfo, read as one
// record rather than a list.
#include "staff_info.h"

namespace v1 {

using SingleStaffInfo = StaffInfo;

SingleStaffInfo singleStaffInfoFromJson(rec::Source source);

} // namespace v1
