#pragma once
// The signed-in staff member: the same document as a StaffInfo, read as one
// record rather than a list.
#include "staff_info.h"

namespace v1 {

using SingleStaffInfo = StaffInfo;

SingleStaffInfo singleStaffInfoFromJson(std::string_view text);

} // namespace v1
