/*
 * Checks the v1 records for members, enquiries, media and follow-ups, first with the shared rules
 * and then with tests for optional dates, number kinds and nested patients. The suites take
 * records from fixtures by JSON pointer, including records embedded in others, and attach list or
 * single-record parsers where one exists. The tests further down edit a copy of a fixture record,
 * parse it, and look at both the fields and the JSON written back. A failed read is expected to
 * surface as json::ReadError, even when only a nested record is at fault.
 */
#include "RecordChecks.h"

#include "v1/dataModels/member_enquiry.h"
#include "v1/dataModels/member_info.h"
#include "v1/dataModels/member_media.h"
#include "v1/dataModels/tentative_follow_up.h"

using namespace recordtest;
using namespace v1;

namespace {
// Document keys, not C++ field names, that hold dates in a member record. Both member shapes below
// use this set.
const std::set<std::string> kMemberDates{"memberDob", "memberEntryDate", "createdAt", "updatedAt", "chronicDate"};
}

// Covers a member with a link, a member without one, and the category nested inside a member. The
// first argument of each shape labels the test through shapeName, and GoogleTest needs those
// labels to be unique within a suite.
INSTANTIATE_TEST_SUITE_P(
    MemberInfoFile, SharedRules,
    ::testing::Values(withOneParser(withListParser(v1Shape<MemberInfo>("MemberInfo", "member_info.json", "/0",
                                                                       {"profileLink"}, kMemberDates),
                                                   memberInfoFromJson),
                                    [](std::string_view text) {
                                        // The one-member parser, given the text of one member.
                                        const Json list = json::parse(text);
                                        // The text may arrive as the whole fixture list or as one
                                        // member. A list is reduced to its first element, the same
                                        // record that "/0" selects; anything else is passed on
                                        // unchanged, so malformed members still reach the parser.
                                        return singlePatientFromMap(json::write(list.is_array() ? list.at(0) : list));
                                    }),
                      v1Shape<MemberInfo>("MemberInfoWithoutLink", "member_info.json", "/1", {"profileLink"},
                                          kMemberDates),
                      v1Shape<PatientCategory>("PatientCategory", "member_info.json", "/0/patientCategory")),
    shapeName);

// memberEntryDate may be missing in both shapes but counts as a date only in the first. The second
// fixture record has no value there, so there is no date text to check.
INSTANTIATE_TEST_SUITE_P(
    MemberEnquiryFile, SharedRules,
    ::testing::Values(withListParser(v1Shape<MemberEnquiry>("MemberEnquiry", "member_enquiry.json", "/0",
                                                            {"memberEntryDate"},
                                                            {"memberEntryDate", "createdAt", "updatedAt"}),
                                     memberEnquiryFromJson),
                      v1Shape<MemberEnquiry>("MemberEnquiryWithoutDate", "member_enquiry.json", "/1",
                                             {"memberEntryDate"}, {"createdAt", "updatedAt"})),
    shapeName);

INSTANTIATE_TEST_SUITE_P(MemberMediaFile, SharedRules,
                         ::testing::Values(withListParser(v1Shape<MemberMedia>("MemberMedia", "member_media.json", "/1", {},
                                                                               {"mediaDate", "createdAt", "updatedAt"}),
                                                          memberMediaFromJson)),
                         shapeName);

// The patient is also checked on its own, from the second follow-up. Its date set is empty because
// the two dates belong to the enclosing record.
INSTANTIATE_TEST_SUITE_P(
    TentativeFollowUpFile, SharedRules,
    ::testing::Values(withListParser(readOnlyShape<TentativeFollowUp>("TentativeFollowUp", "tentative_follow_up.json", "/0",
                                                                      {"appointDate", "tentativeDate"}),
                                     tentativeFollowUpFromMap),
                      readOnlyShape<PatientInfo>("PatientInfo", "tentative_follow_up.json", "/1/patientInfo", {})),
    shapeName);

// Takes one object and refuses an array, even though the array holds valid members. It does not
// fall back to the first element.
TEST(MemberInfoRecord, SingleMemberParser)
{
    const Json list = fixture("member_info.json");
    const MemberInfo one = singlePatientFromMap(json::write(list.at(1)));
    EXPECT_EQ(one.regNo, "N-12");
    EXPECT_EQ(one.dayPrice, 120.25);
    EXPECT_FALSE(one.profileLink);
    EXPECT_THROW(singlePatientFromMap(json::write(list)), json::ReadError);
}

// Real fields accept a JSON integer and widen it, but the integer field does not accept a real.
// Numeric text is refused for the real fields as well.
TEST(MemberInfoRecord, NumbersOfEachKind)
{
    Json member = fixture("member_info.json").at(0);
    member["priceValue"] = 300;
    const MemberInfo read = MemberInfo::fromJson(member);
    EXPECT_EQ(read.priceValue, 300.0);
    // The integer 300 goes in and 300.0 comes out, so a whole amount keeps its decimal form in the
    // written text. The trailing comma in the search string rules out a longer number such as
    // 300.01.
    EXPECT_NE(json::write(read.toJson()).find(R"("priceValue":300.0,)"), std::string::npos);
    EXPECT_EQ(read.status, 1);
    for (const char* key : {"priceValue", "discount", "dayPrice"}) {
        Json bad = fixture("member_info.json").at(0);
        bad[key] = "300";
        EXPECT_THROW(MemberInfo::fromJson(bad), json::ReadError) << key;
    }
    // The integer priceValue set earlier has already been read successfully, so the throw here can
    // only come from status. 1.0 is refused although it equals a whole number.
    member["status"] = 1.0;
    EXPECT_THROW(MemberInfo::fromJson(member), json::ReadError);
}

// An empty array must not turn into null on the way through, since the two are different values in
// the document.
TEST(MemberInfoRecord, EmptyRelativesStayAnEmptyArray)
{
    const MemberInfo read = MemberInfo::fromJson(fixture("member_info.json").at(0));
    EXPECT_TRUE(read.memberRelatives.is_array());
    EXPECT_TRUE(read.memberRelatives.empty());
    EXPECT_EQ(json::write(read.toJson().at("memberRelatives")), "[]");
}

// Null reads as no value and is written back as an explicit null rather than a dropped key.
// Optional does not mean lenient: a number such as 20240307 still fails.
TEST(MemberEnquiryRecord, EntryDateIsOptional)
{
    const QList<MemberEnquiry> enquiries = memberEnquiryFromJson(fixtureText("member_enquiry.json"));
    ASSERT_EQ(enquiries.size(), 2);
    // A date without a zone is taken as local time, and it is written back without a zone suffix.
    // Treating it as UTC would break both this check and the next.
    EXPECT_EQ(enquiries.at(0).memberEntryDate, DateTime::local(QDate(2024, 3, 7)));
    EXPECT_EQ(enquiries.at(0).toJson().at("memberEntryDate"), "2024-03-07T00:00:00.000");
    EXPECT_FALSE(enquiries.at(1).memberEntryDate);
    EXPECT_TRUE(enquiries.at(1).toJson().at("memberEntryDate").is_null());

    Json bad = fixture("member_enquiry.json").at(0);
    bad["memberEntryDate"] = 20240307;
    EXPECT_THROW(MemberEnquiry::fromJson(bad), json::ReadError);
}

// entryType is free text, not a closed set, so an unfamiliar kind must not make the record
// unreadable.
TEST(MemberMediaRecord, AnyKindOfImageTextIsAccepted)
{
    Json item = fixture("member_media.json").at(0);
    for (const char* kind : {"Writing", "Before", "After", "X-ray"}) {
        item["entryType"] = kind;
        EXPECT_EQ(MemberMedia::fromJson(item).entryType, QString::fromUtf8(kind));
    }
}

TEST(TentativeFollowUpRecord, ReadsInOrderWithItsPatient)
{
    const QList<TentativeFollowUp> due = tentativeFollowUpFromMap(fixtureText("tentative_follow_up.json"));
    ASSERT_EQ(due.size(), 2);
    EXPECT_EQ(due.at(0).patientInfo.regNo, "B-437");
    EXPECT_EQ(due.at(1).patientInfo.regNo, "N-12");
    EXPECT_EQ(due.at(0).vialDays, 15);
    // This date is expected in UTC, unlike the enquiry's entry date, which is local. Comparing
    // against a local midnight would tie the result to the machine's time zone.
    EXPECT_EQ(due.at(0).tentativeDate, DateTime::utc(QDate(2024, 3, 20)));
    EXPECT_EQ(due.at(1).patientInfo.cabin, "65a1f0c2e4b0a1b2c3d4b001");
}

// The error has to travel up from the nested patient, through its follow-up, to the list parser.
// The first follow-up is intact but is not returned on its own.
TEST(TentativeFollowUpRecord, PatientWithoutCabinFailsTheList)
{
    Json list = fixture("tentative_follow_up.json");
    list[1]["patientInfo"].erase("cabin");
    EXPECT_THROW(tentativeFollowUpFromMap(json::write(list)), json::ReadError);
}
