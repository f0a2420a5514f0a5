/*
 * Reads enquiries from JSON into a list, one record for each enquiry. Apart from enquiryFor,
 * enquiryMsg and appTime, the keys also occur in the schema of MemberInfo, which lets the contact
 * details of an enquiry line up by name with those of a registered member.
 */
#include "member_enquiry.h"

namespace v1 {

const rec::Schema<MemberEnquiry>& MemberEnquiry::schema()
{
    // memberEntryDate is listed like the other keys; that it may have no value comes from its
    // std::optional type in the struct, not from anything in this table.
    static const rec::Schema<MemberEnquiry> s{
        rec::field("_id", &MemberEnquiry::id),
        rec::field("memberName", &MemberEnquiry::memberName),
        rec::field("memberFavourOf", &MemberEnquiry::memberFavourOf),
        rec::field("memberFavourName", &MemberEnquiry::memberFavourName),
        rec::field("countryCode", &MemberEnquiry::countryCode),
        rec::field("memberContact", &MemberEnquiry::memberContact),
        rec::field("whatsAppCountryCode", &MemberEnquiry::whatsAppCountryCode),
        rec::field("whatsAppContact", &MemberEnquiry::whatsAppContact),
        rec::field("whatsAppStatus", &MemberEnquiry::whatsAppStatus),
        rec::field("memberAddress", &MemberEnquiry::memberAddress),
        rec::field("memberEmail", &MemberEnquiry::memberEmail),
        rec::field("memberPinCode", &MemberEnquiry::memberPinCode),
        rec::field("memberState", &MemberEnquiry::memberState),
        rec::field("memberCountry", &MemberEnquiry::memberCountry),
        rec::field("enquiryFor", &MemberEnquiry::enquiryFor),
        rec::field("enquiryMsg", &MemberEnquiry::enquiryMsg),
        rec::field("appTime", &MemberEnquiry::appTime),
        rec::field("memberEntryDate", &MemberEnquiry::memberEntryDate),
        rec::field("status", &MemberEnquiry::status),
        rec::field("createdAt", &MemberEnquiry::createdAt),
        rec::field("updatedAt", &MemberEnquiry::updatedAt),
    };
    return s;
}

QList<MemberEnquiry> memberEnquiryFromJson(rec::Source source)
{
    return rec::parseList<MemberEnquiry>(source);
}

} // namespace v1
