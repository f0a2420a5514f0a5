/*
 * Ties the keys of follow-up documents to two records and reads a list of them.
 * TentativeFollowUp's schema holds PatientInfo as one field, so the nested patientInfo object is
 * read by the schema of PatientInfo.
 */
#include "tentative_follow_up.h"

namespace v1 {

const rec::Schema<PatientInfo>& PatientInfo::schema()
{
    // Built on the first call and shared after that; the reference handed out stays valid until
    // the program ends.
    static const rec::Schema<PatientInfo> s{
        rec::field("regNo", &PatientInfo::regNo),
        rec::field("memberName", &PatientInfo::memberName),
        rec::field("memberFavourOf", &PatientInfo::memberFavourOf),
        rec::field("memberFavourName", &PatientInfo::memberFavourName),
        rec::field("countryCode", &PatientInfo::countryCode),
        rec::field("memberContact", &PatientInfo::memberContact),
        rec::field("whatsAppCountryCode", &PatientInfo::whatsAppCountryCode),
        rec::field("whatsAppContact", &PatientInfo::whatsAppContact),
        rec::field("memberTehsil", &PatientInfo::memberTehsil),
        rec::field("memberDistrict", &PatientInfo::memberDistrict),
        rec::field("profileImage", &PatientInfo::profileImage),
        rec::field("cabin", &PatientInfo::cabin),
    };
    return s;
}

const rec::Schema<TentativeFollowUp>& TentativeFollowUp::schema()
{
    // The key is _id while the member is id: a key must match the service's spelling, not the
    // member's name.
    static const rec::Schema<TentativeFollowUp> s{
        rec::field("_id", &TentativeFollowUp::id),
        rec::field("appointDate", &TentativeFollowUp::appointDate),
        rec::field("vialDays", &TentativeFollowUp::vialDays),
        rec::field("patientInfo", &TentativeFollowUp::patientInfo),
        rec::field("tentativeDate", &TentativeFollowUp::tentativeDate),
    };
    return s;
}

QList<TentativeFollowUp> tentativeFollowUpFromMap(rec::Source source)
{
    return rec::parseList<TentativeFollowUp>(source);
}

} // namespace v1
