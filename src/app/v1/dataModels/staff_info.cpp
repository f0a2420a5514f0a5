/*
 * Maps staff documents to StaffInfo records: the schema ties each JSON key to a member, the list
 * parser reads through it, and the debug operator prints the record by way of rec::toLogString.
 */
#include "staff_info.h"

namespace v1 {

const rec::Schema<StaffInfo>& StaffInfo::schema()
{
    static const rec::Schema<StaffInfo> s{
        rec::field("_id", &StaffInfo::id),
        rec::field("staffName", &StaffInfo::staffName),
        rec::field("staffContact", &StaffInfo::staffContact),
        rec::withDefault("staffPassword", &StaffInfo::staffPassword, QString()),
        rec::field("profileImage", &StaffInfo::profileImage),
        rec::field("accessLevel", &StaffInfo::accessLevel),
        rec::any("otp", &StaffInfo::otp),
        rec::field("status", &StaffInfo::status),
        rec::field("createdAt", &StaffInfo::createdAt),
        rec::field("updatedAt", &StaffInfo::updatedAt),
    };
    return s;
}

QList<StaffInfo> staffInfoFromJson(rec::Source source)
{
    return rec::parseList<StaffInfo>(source);
}

QDebug operator<<(QDebug debug, const StaffInfo& staff)
{
    // The saver puts back the stream's quoting and spacing on return, so noquote and nospace end
    // here.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "StaffInfo(" << rec::toLogString(staff) << ')';
    return debug;
}

} // namespace v1
