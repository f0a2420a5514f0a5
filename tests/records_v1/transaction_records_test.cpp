/*
 * Checks the two v1 transaction records, the payment method and member embedded in them, and how
 * these relate to the standalone records. The shared rules run first on samples picked by JSON
 * pointer; the tests then change single keys and parse again. In a member transaction memberId is
 * text, while in a payment it is an optional embedded member. Later tests turn an embedded member
 * into a full member record and compare an embedded method with its master document, so edits to
 * one fixture can break tests that read another.
 */
#include "RecordChecks.h"

#include "v1/dataModels/member_info.h"
#include "v1/dataModels/member_transaction.h"
#include "v1/dataModels/payment_transaction.h"

using namespace recordtest;
using namespace v1;

namespace {
// Keys that hold dates in the transactions themselves. The dates of an embedded member are listed
// separately below, because its shape is checked at its own pointer.
const std::set<std::string> kTransDates{"transDate", "createdAt", "updatedAt"};
const std::set<std::string> kMemberDates{"memberDob", "memberEntryDate", "createdAt", "updatedAt", "chronicDate"};
} // namespace

// Debit and credit are the same type; the two samples differ in the data they carry. The nested
// method is taken from the credit, which is the entry known to have one.
INSTANTIATE_TEST_SUITE_P(
    MemberTransactionFile, SharedRules,
    ::testing::Values(withListParser(v1Shape<MemberTransaction>("Debit", "member_transaction.json", "/0",
                                                                {"transPaymentMethod", "paySortId"}, kTransDates),
                                     memberTransactionFromJson),
                      v1Shape<MemberTransaction>("Credit", "member_transaction.json", "/1",
                                                 {"transPaymentMethod", "paySortId"}, kTransDates),
                      v1Shape<TransPaymentMethod>("TransPaymentMethod", "member_transaction.json",
                                                  "/1/transPaymentMethod")),
    shapeName);

// The embedded member is checked as a record of its own, with no optional keys listed. Its pointer
// goes through the second payment, while the category and method come from the first.
INSTANTIATE_TEST_SUITE_P(
    PaymentTransactionFile, SharedRules,
    ::testing::Values(withListParser(v1Shape<PaymentTransaction>("PaymentTransaction", "payment_transaction.json", "/0",
                                                                 {"memberId", "paySortId", "transPaymentMethod"},
                                                                 kTransDates),
                                     paymentTransactionFromJson),
                      v1Shape<PaymentTransaction>("PaymentTransactionWithoutSort", "payment_transaction.json", "/1",
                                                  {"memberId", "paySortId", "transPaymentMethod"}, kTransDates),
                      v1Shape<MemberId>("MemberId", "payment_transaction.json", "/1/memberId", {}, kMemberDates),
                      v1Shape<PatientCategory>("PatientCategory", "payment_transaction.json", "/0/memberId/patientCategory"),
                      v1Shape<TransPaymentMethod>("TransPaymentMethod", "payment_transaction.json",
                                                  "/0/transPaymentMethod")),
    shapeName);

// transTime must be a JSON integer, so both "160000" and 160000.0 fail even though they denote the
// same number. transAmount is real: 500 is accepted and written as 500.0, but "500" is not.
TEST(MemberTransactionRecord, NumbersOfEachKind)
{
    Json entry = fixture("member_transaction.json").at(1);
    entry["transAmount"] = 500;
    const MemberTransaction read = MemberTransaction::fromJson(entry);
    EXPECT_EQ(read.transTime, 160000);
    EXPECT_EQ(read.transAmount, 500.0);
    EXPECT_NE(json::write(read.toJson()).find(R"("transAmount":500.0,)"), std::string::npos);
    for (const Json& time : {Json("160000"), Json(160000.0)}) {
        Json bad = entry;
        bad["transTime"] = time;
        EXPECT_THROW(MemberTransaction::fromJson(bad), json::ReadError) << time.dump();
    }
    // entry still has its valid transTime, because the loop above changed only copies. The throw
    // is therefore due to the amount alone.
    entry["transAmount"] = "500";
    EXPECT_THROW(MemberTransaction::fromJson(entry), json::ReadError);
}

// A missing method reads as no value and is written as null. The credit is read as well, to show
// that a method which is present is not dropped.
TEST(MemberTransactionRecord, DebitWithoutPaymentMethod)
{
    Json debit = fixture("member_transaction.json").at(0);
    debit.erase("transPaymentMethod");
    const MemberTransaction read = MemberTransaction::fromJson(debit);
    EXPECT_FALSE(read.transPaymentMethod);
    EXPECT_TRUE(read.toJson().at("transPaymentMethod").is_null());
    const MemberTransaction credit = MemberTransaction::fromJson(fixture("member_transaction.json").at(1));
    ASSERT_TRUE(credit.transPaymentMethod);
    EXPECT_EQ(credit.transPaymentMethod->methodName, "UPI");
}

// The key memberId means different things in the two files: here it must be text, so the embedded
// member object from a payment is refused.
TEST(MemberTransactionRecord, MemberIsGivenByItsId)
{
    Json entry = fixture("member_transaction.json").at(0);
    entry["memberId"] = fixture("payment_transaction.json").at(0).at("memberId");
    EXPECT_THROW(MemberTransaction::fromJson(entry), json::ReadError);
}

// Null stands for a payment without a member. A bare id is refused instead of being treated as a
// missing member, which would silently lose the link to that member.
TEST(PaymentTransactionRecord, EmbeddedMemberIsOptionalButMustBeAnObject)
{
    Json payment = fixture("payment_transaction.json").at(0);
    const PaymentTransaction full = PaymentTransaction::fromJson(payment);
    ASSERT_TRUE(full.memberId);
    EXPECT_EQ(full.memberId->memberName, "Harpreet Singh Gill");

    for (const Json& none : {Json(nullptr)}) {
        Json without = payment;
        without["memberId"] = none;
        const PaymentTransaction read = PaymentTransaction::fromJson(without);
        EXPECT_FALSE(read.memberId);
        EXPECT_TRUE(read.toJson().at("memberId").is_null());
    }
    payment["memberId"] = "65a1f0c2e4b0a1b2c3d51001";
    EXPECT_THROW(PaymentTransaction::fromJson(payment), json::ReadError);
}

// An extra link in the embedded member does not fail the read; it is dropped. Checks the written
// JSON as well as the schema, so the field cannot come back through either.
TEST(PaymentTransactionRecord, MemberLinkIsNeitherKeptNorWritten)
{
    Json payment = fixture("payment_transaction.json").at(0);
    payment["memberId"]["profileLink"] = "https://docs.example.com/d/harpreet-gill";
    const Json written = PaymentTransaction::fromJson(payment).toJson();
    EXPECT_FALSE(written.at("memberId").contains("profileLink"));
    // The exact key count catches any other field that is added or lost. It has to be updated
    // together with the member's schema.
    EXPECT_EQ(written.at("memberId").size(), 38u);
    EXPECT_FALSE(MemberId::schema().fieldNames().contains("profileLink"));
}

// Writes the embedded member and reads the result as a full member. This works only while the two
// types agree on every required key and its kind, the link being optional.
TEST(PaymentTransactionRecord, EmbeddedMemberReadsAsMemberWithoutLink)
{
    const QList<PaymentTransaction> payments = paymentTransactionFromJson(fixtureText("payment_transaction.json"));
    ASSERT_EQ(payments.size(), 2);
    const MemberId& embedded = *payments.at(1).memberId;
    const MemberInfo member = MemberInfo::fromJson(embedded.toJson());
    EXPECT_FALSE(member.profileLink);
    Json memberMap = nlohmann::ordered_json::parse(json::write(member.toJson()));
    // The full member writes profileLink even when it is empty, as null. It has to be removed
    // before comparing, since the embedded form has no such key.
    memberMap.erase("profileLink");
    // nlohmann::json keeps object keys sorted, whereas ordered_json also compares their order.
    // Parsing both sides again makes this a comparison of content alone.
    EXPECT_EQ(nlohmann::json::parse(json::write(memberMap)), nlohmann::json::parse(json::write(embedded.toJson())));
    EXPECT_EQ(member.memberRelatives, embedded.memberRelatives);
    EXPECT_EQ(member.patientCategory, embedded.patientCategory);
}

// The second payment refers to the same method as the second master entry. The last check compares
// written text, so key order and number formatting must match the fixture too, not just the
// values.
TEST(PaymentTransactionRecord, PaymentMethodOfBothFilesIsThePaymentMethodDocument)
{
    const Json method = fixture("payment_methods.json").at(1);
    const PaymentMethods master = PaymentMethods::fromJson(method);
    const PaymentTransaction payment = paymentTransactionFromJson(fixtureText("payment_transaction.json")).at(1);
    ASSERT_TRUE(payment.transPaymentMethod);
    EXPECT_EQ(*payment.transPaymentMethod, master);
    EXPECT_EQ(json::write(payment.transPaymentMethod->toJson()), json::write(method));
}
