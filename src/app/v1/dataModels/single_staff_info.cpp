#include "single_staff_info.h"

namespace v1 {

SingleStaffInfo singleStaffInfoFromJson(std::string_view text)
{
    return rec::parseOne<SingleStaffInfo>(text);
}

} // namespace v1
