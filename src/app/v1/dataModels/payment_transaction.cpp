/*
 * Reads payments from JSON and prints them for debugging. Despite its name, MemberId is not an id
 * but a whole member record with its own schema, so the file maps two records: the member and the
 * ledger entry. paymentTransactionFromJson parses a list of entries, and the two debug operators
 * each turn their record into log text in the same way.
 */
#include "payment_transaction.h"

namespace v1 {

// These are the keys of MemberInfo without profileLink, 38 instead of 39, in another order. A key
// added to the member document may be needed in both tables.
const rec::Schema<MemberId>& MemberId::schema()
{
    // memberRelatives goes through rec::values, as in MemberInfo, while patientCategory is listed
    // as an ordinary field although it is a nested record.
    static const rec::Schema<MemberId> s{
        rec::field("_id", &MemberId::id),
        rec::field("patientType", &MemberId::patientType),
        rec::field("regNo", &MemberId::regNo),
        rec::field("memberName", &MemberId::memberName),
        rec::field("memberFavourOf", &MemberId::memberFavourOf),
        rec::field("memberFavourName", &MemberId::memberFavourName),
        rec::field("countryCode", &MemberId::countryCode),
        rec::field("memberContact", &MemberId::memberContact),
        rec::field("whatsAppCountryCode", &MemberId::whatsAppCountryCode),
        rec::field("whatsAppContact", &MemberId::whatsAppContact),
        rec::field("whatsAppStatus", &MemberId::whatsAppStatus),
        rec::field("memberDob", &MemberId::memberDob),
        rec::field("memberAddress", &MemberId::memberAddress),
        rec::field("memberTehsil", &MemberId::memberTehsil),
        rec::field("memberDistrict", &MemberId::memberDistrict),
        rec::field("patientCategory", &MemberId::patientCategory),
        rec::field("cabin", &MemberId::cabin),
        rec::field("memberEmail", &MemberId::memberEmail),
        rec::field("memberOccupation", &MemberId::memberOccupation),
        rec::field("memberBloodGp", &MemberId::memberBloodGp),
        rec::field("memberMarital", &MemberId::memberMarital),
        rec::field("preferredLanguage", &MemberId::preferredLanguage),
        rec::field("memberPinCode", &MemberId::memberPinCode),
        rec::field("memberState", &MemberId::memberState),
        rec::field("memberCountry", &MemberId::memberCountry),
        rec::field("courierAddress", &MemberId::courierAddress),
        rec::field("memberPassword", &MemberId::memberPassword),
        rec::values("memberRelatives", &MemberId::memberRelatives),
        rec::field("memberEntryDate", &MemberId::memberEntryDate),
        rec::field("chronicDate", &MemberId::chronicDate),
        rec::field("priceHead", &MemberId::priceHead),
        rec::field("priceValue", &MemberId::priceValue),
        rec::field("discount", &MemberId::discount),
        rec::field("dayPrice", &MemberId::dayPrice),
        rec::field("profileImage", &MemberId::profileImage),
        rec::field("status", &MemberId::status),
        rec::field("createdAt", &MemberId::createdAt),
        rec::field("updatedAt", &MemberId::updatedAt),
    };
    return s;
}

// The same fifteen keys as MemberTransaction, whose memberId is a plain string. Choose the type by
// the form in which the source carries the member, not by the key names, which do not differ.
const rec::Schema<PaymentTransaction>& PaymentTransaction::schema()
{
    static const rec::Schema<PaymentTransaction> s{
        rec::field("_id", &PaymentTransaction::id),
        rec::field("transDate", &PaymentTransaction::transDate),
        rec::field("transTime", &PaymentTransaction::transTime),
        rec::field("transAmount", &PaymentTransaction::transAmount),
        rec::field("transDescription", &PaymentTransaction::transDescription),
        rec::field("transType", &PaymentTransaction::transType),
        rec::field("transSource", &PaymentTransaction::transSource),
        rec::field("entryType", &PaymentTransaction::entryType),
        rec::field("profileImage", &PaymentTransaction::profileImage),
        rec::field("status", &PaymentTransaction::status),
        rec::field("createdAt", &PaymentTransaction::createdAt),
        rec::field("updatedAt", &PaymentTransaction::updatedAt),
        rec::field("memberId", &PaymentTransaction::memberId),
        rec::field("paySortId", &PaymentTransaction::paySortId),
        rec::field("transPaymentMethod", &PaymentTransaction::transPaymentMethod),
    };
    return s;
}

QList<PaymentTransaction> paymentTransactionFromJson(rec::Source source)
{
    return rec::parseList<PaymentTransaction>(source);
}

// For a member printed on its own. The password is among the fields of this record, and the
// operator does no filtering, so the text must keep coming from rec::toLogString and not from a
// plain JSON dump.
QDebug operator<<(QDebug debug, const MemberId& member)
{
    // Declared before the stream is changed, so that it records the caller's quoting and spacing
    // and puts them back when the function returns.
    QDebugStateSaver saver(debug);
    debug.noquote().nospace() << "MemberId(" << rec::toLogString(member) << ')';
    return debug;
}

// Hands the whole transaction to rec::toLogString in one call and does not use the MemberId
// operator above, so a change to that operator's layout does not show up here.
QDebug operator<<(QDebug debug, const PaymentTransaction& transaction)
{
    QDebugStateSaver saver(debug);
    // With noquote the log text appears as it is; otherwise QDebug would wrap a QString in quotes
    // and escape the quotes inside it.
    debug.noquote().nospace() << "PaymentTransaction(" << rec::toLogString(transaction) << ')';
    return debug;
}

} // namespace v1
