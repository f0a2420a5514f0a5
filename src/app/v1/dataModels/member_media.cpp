/*
 * Reads a member's images from JSON as a flat list. Grouping by day into MediaCombo is left to the
 * caller, and profileImage is only a string here, so no picture is loaded.
 */
#include "member_media.h"

namespace v1 {

const rec::Schema<MemberMedia>& MemberMedia::schema()
{
    static const rec::Schema<MemberMedia> s{
        rec::field("_id", &MemberMedia::id),
        rec::field("memberId", &MemberMedia::memberId),
        rec::field("entryType", &MemberMedia::entryType),
        rec::field("mediaDate", &MemberMedia::mediaDate),
        rec::field("profileImage", &MemberMedia::profileImage),
        rec::field("remarks", &MemberMedia::remarks),
        rec::field("createdAt", &MemberMedia::createdAt),
        rec::field("updatedAt", &MemberMedia::updatedAt),
    };
    return s;
}

QList<MemberMedia> memberMediaFromJson(rec::Source source)
{
    return rec::parseList<MemberMedia>(source);
}

} // namespace v1
