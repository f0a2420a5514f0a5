/*
 * Reads registered members from JSON, either as a list or as one object, and prints a member for
 * debugging. Both readers go through the same schema, so they accept the same keys, and the debug
 * output is built from the record as well.
 */
#include "member_info.h"

namespace v1 {

// The Patient embedded in a visit has the same 39 members in another order, and its JSON is meant
// to read back as a MemberInfo. Keep the two in step when a key is added, renamed or removed.
const rec::Schema<MemberInfo>& MemberInfo::schema()
{
    // memberRelatives uses rec::values because the member is a raw JSON array whose items may be
    // of any kind. patientCategory is a nested record with a schema of its own.
    static const rec::Schema<MemberInfo> s{
        rec::field("_id", &MemberInfo::id),
        rec::field("countryCode", &MemberInfo::countryCode),
        rec::field("memberContact", &MemberInfo::memberContact),
        rec::field("whatsAppCountryCode", &MemberInfo::whatsAppCountryCode),
        rec::field("whatsAppContact", &MemberInfo::whatsAppContact),
        rec::field("whatsAppStatus", &MemberInfo::whatsAppStatus),
        rec::field("status", &MemberInfo::status),
        rec::field("priceValue", &MemberInfo::priceValue),
        rec::field("discount", &MemberInfo::discount),
        rec::field("dayPrice", &MemberInfo::dayPrice),
        rec::field("cabin", &MemberInfo::cabin),
        rec::field("courierAddress", &MemberInfo::courierAddress),
        rec::field("createdAt", &MemberInfo::createdAt),
        rec::field("memberAddress", &MemberInfo::memberAddress),
        rec::field("memberBloodGp", &MemberInfo::memberBloodGp),
        rec::field("memberCountry", &MemberInfo::memberCountry),
        rec::field("memberDistrict", &MemberInfo::memberDistrict),
        rec::field("memberDob", &MemberInfo::memberDob),
        rec::field("memberEmail", &MemberInfo::memberEmail),
        rec::field("memberEntryDate", &MemberInfo::memberEntryDate),
        rec::field("chronicDate", &MemberInfo::chronicDate),
        rec::field("memberFavourName", &MemberInfo::memberFavourName),
        rec::field("memberFavourOf", &MemberInfo::memberFavourOf),
        rec::field("memberMarital", &MemberInfo::memberMarital),
        rec::field("memberName", &MemberInfo::memberName),
        rec::field("memberOccupation", &MemberInfo::memberOccupation),
        rec::field("memberPassword", &MemberInfo::memberPassword),
        rec::field("memberPinCode", &MemberInfo::memberPinCode),
        rec::values("memberRelatives", &MemberInfo::memberRelatives),
        rec::field("memberState", &MemberInfo::memberState),
        rec::field("memberTehsil", &MemberInfo::memberTehsil),
        rec::field("patientCategory", &MemberInfo::patientCategory),
        rec::field("patientType", &MemberInfo::patientType),
        rec::field("priceHead", &MemberInfo::priceHead),
        rec::field("preferredLanguage", &MemberInfo::preferredLanguage),
        rec::field("profileImage", &MemberInfo::profileImage),
        rec::field("regNo", &MemberInfo::regNo),
        rec::field("profileLink", &MemberInfo::profileLink),
        rec::field("updatedAt", &MemberInfo::updatedAt),
    };
    return s;
}

QList<MemberInfo> memberInfoFromJson(rec::Source source)
{
    return rec::parseList<MemberInfo>(source);
}

// Expects one object where memberInfoFromJson expects a list, so the two cannot be swapped for the
// same source.
MemberInfo singlePatientFromMap(rec::Source source)
{
    return rec::parseOne<MemberInfo>(source);
}

QDebug operator<<(QDebug debug, const MemberInfo& member)
{
    // Copies of a QDebug share one stream, so noquote and nospace would otherwise stay in force
    // for whatever the caller prints next. The saver restores the settings on return.
    QDebugStateSaver saver(debug);
    // This operator filters nothing itself. The promise that passwords show as "[Filtered]" rests
    // on rec::toLogString, so keep printing through it.
    debug.noquote().nospace() << "MemberInfo(" << rec::toLogString(member) << ')';
    return debug;
}

} // namespace v1
