/*
 * Reads ledger entries from JSON in the form where memberId is a plain id string.
 * transPaymentMethod is a nested PaymentMethods record, read by that type's schema, and both it
 * and paySortId are optional, so they need a test before use.
 */
#include "member_transaction.h"

namespace v1 {

const rec::Schema<MemberTransaction>& MemberTransaction::schema()
{
    // transTime is an integer, so a morning time loses its leading zero: 93005 stands for
    // 09:30:05. Pad to six digits before splitting it as text.
    static const rec::Schema<MemberTransaction> s{
        rec::field("_id", &MemberTransaction::id),
        rec::field("memberId", &MemberTransaction::memberId),
        rec::field("transDate", &MemberTransaction::transDate),
        rec::field("transTime", &MemberTransaction::transTime),
        rec::field("transAmount", &MemberTransaction::transAmount),
        rec::field("transDescription", &MemberTransaction::transDescription),
        rec::field("transType", &MemberTransaction::transType),
        rec::field("transSource", &MemberTransaction::transSource),
        rec::field("transPaymentMethod", &MemberTransaction::transPaymentMethod),
        rec::field("entryType", &MemberTransaction::entryType),
        rec::field("paySortId", &MemberTransaction::paySortId),
        rec::field("profileImage", &MemberTransaction::profileImage),
        rec::field("status", &MemberTransaction::status),
        rec::field("createdAt", &MemberTransaction::createdAt),
        rec::field("updatedAt", &MemberTransaction::updatedAt),
    };
    return s;
}

QList<MemberTransaction> memberTransactionFromJson(rec::Source source)
{
    return rec::parseList<MemberTransaction>(source);
}

} // namespace v1
