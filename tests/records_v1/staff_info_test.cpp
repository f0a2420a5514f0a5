/*
 * Checks staff records in both their list form and their single signed-in form, along with the
 * access level nested in them and the access control list. The suites apply the shared rules at
 * several JSON pointers of the same fixtures. The tests after them cover what is specific to
 * staff: a one-time code that may be any JSON value, permission maps whose contents are not
 * inspected, and a nested access level that must be readable. The last test compares the two staff
 * types field by field, so their fixtures have to describe the same person.
 */
#include "RecordChecks.h"

#include "v1/dataModels/access_controls.h"
#include "v1/dataModels/single_staff_info.h"
#include "v1/dataModels/staff_info.h"

using namespace recordtest;
using v1::AccessControls;
using v1::AccessLevel;
using v1::SingleStaffInfo;
using v1::StaffInfo;

// otp is passed in the last set, apart from the dates, because it has no fixed kind. The second
// shape repeats the check on a record whose code is null.
INSTANTIATE_TEST_SUITE_P(
    StaffInfoFile, SharedRules,
    ::testing::Values(
        withByName(withListParser(v1Shape<StaffInfo>("StaffInfo", "staff_info.json", "/0", {},
                                                     {"createdAt", "updatedAt"}, {"otp"}),
                                  v1::staffInfoFromJson),
                   {"id", "staffName"}),
        v1Shape<StaffInfo>("StaffInfoNullOtp", "staff_info.json", "/1", {}, {"createdAt", "updatedAt"}, {"otp"}),
        withByName(v1Shape<AccessLevel>("AccessLevel", "staff_info.json", "/0/accessLevel"), {"id", "accessName"})),
    shapeName);

// This fixture is one object rather than an array. An empty JSON pointer means the whole document,
// so the nested pointer starts directly at "/accessLevel" with no index.
INSTANTIATE_TEST_SUITE_P(
    SingleStaffInfoFile, SharedRules,
    ::testing::Values(withOneParser(v1Shape<SingleStaffInfo>("SingleStaffInfo", "single_staff_info.json", "",
                                                             {}, {"createdAt", "updatedAt"}, {"otp"}),
                                    v1::singleStaffInfoFromJson),
                      withByName(v1Shape<AccessLevel>("AccessLevel", "single_staff_info.json", "/accessLevel"),
                                 {"id", "accessName"})),
    shapeName);

INSTANTIATE_TEST_SUITE_P(AccessControlsFile, SharedRules,
                         ::testing::Values(withByName(withListParser(v1Shape<AccessControls>("AccessControls",
                                                                                              "access_controls.json", "/0"),
                                                                     v1::accessControlsFromJson),
                                                      {"id", "accessName"})),
                         shapeName);

// The code is stored as raw JSON, so null, a number, text, an object and an array must all survive
// reading and writing unchanged. Converting to text, for instance, would turn 482913 into "482913"
// and fail the comparison.
TEST(StaffRecord, OneTimeCodeIsHeldAsAnyValue)
{
    const Json staff = fixture("staff_info.json").at(0);
    const std::vector<Json> values{nullptr, 482913, "771204", Json{{"code", "1234"}, {"expires", 300}}, Json::array({1, 2})};
    for (const Json& otp : values) {
        Json doc = staff;
        doc["otp"] = otp;
        const StaffInfo read = StaffInfo::fromJson(doc);
        EXPECT_EQ(read.otp, otp);
        EXPECT_EQ(read.toJson().at("otp"), otp);
    }
    // A missing code is tolerated on reading but not reproduced: the written record has the key
    // with null. Absent and null therefore look the same after one round trip.
    Json without = staff;
    without.erase("otp");
    const Json written = StaffInfo::fromJson(without).toJson();
    ASSERT_TRUE(written.contains("otp"));
    EXPECT_TRUE(written.at("otp").is_null());
}

// Values in these maps need not be booleans, and an empty map is valid. Both "yes" and 1 are kept
// as they came, so code that uses a permission has to check its kind first.
TEST(StaffRecord, AccessMapsAreHeldWithoutLookingAtTheirValues)
{
    Json staff = fixture("staff_info.json").at(0);
    staff["accessLevel"]["pageControls"] = Json::object();
    staff["accessLevel"]["activityControls"] = Json{{"add_data", "yes"}, {"allow_prescription", 1}};
    const StaffInfo read = StaffInfo::fromJson(staff);
    EXPECT_TRUE(read.accessLevel.pageControls.empty());
    EXPECT_EQ(read.accessLevel.activityControls.at("allow_prescription"), 1);
    EXPECT_EQ(read.toJson().at("accessLevel"), staff.at("accessLevel"));
}

// The access level is required and must be an object. Null, an empty array and a bare id are each
// refused, and one such staff member is enough to lose the whole list.
TEST(StaffRecord, UnreadableAccessLevelFailsTheStaffAndTheList)
{
    const Json list = fixture("staff_info.json");
    for (const Json& level : {Json(nullptr), Json::array(), Json("65a1f0c2e4b0a1b2c3d4a001")}) {
        Json bad = list;
        bad[1]["accessLevel"] = level;
        EXPECT_THROW(v1::staffInfoFromJson(json::write(bad)), json::ReadError) << level.dump();
    }
    // Here the access level is an object but lacks a required key of its own, which must be just
    // as fatal as having the wrong kind.
    Json bad = list;
    bad[0]["accessLevel"].erase("status");
    EXPECT_THROW(v1::staffInfoFromJson(json::write(bad)), json::ReadError);
}

// The two types are separate, yet their accessLevel fields compare directly because they share one
// nested type. The first list entry and the single document must keep the same id and permissions.
TEST(StaffRecord, SignedInStaffReadsTheSameDocument)
{
    const SingleStaffInfo me = v1::singleStaffInfoFromJson(fixtureText("single_staff_info.json"));
    const QList<StaffInfo> all = v1::staffInfoFromJson(fixtureText("staff_info.json"));
    EXPECT_EQ(me.id, all.at(0).id);
    EXPECT_EQ(me.accessLevel, all.at(0).accessLevel);
    EXPECT_EQ(me.accessLevel.activityControls.at("allow_prescription"), true);
    EXPECT_EQ(me.otp, "771204");
}
