/*
 * Reads one clinic document whole, checks chosen fields against the sample and writes it back.
 * Besides the shared rules, it fixes the number of written keys, the form of whole charges and the
 * dropping of keys the record does not know.
 */
#include "RecordChecks.h"

#include "v1/dataModels/business_info.h"

using namespace recordtest;
using v1::BusinessInfo;

// No optional keys are named, so the shared rules demand every key of the sample. The empty
// pointer selects the whole document.
INSTANTIATE_TEST_SUITE_P(BusinessInfoFile, SharedRules,
                         ::testing::Values(withOneParser(v1Shape<BusinessInfo>("BusinessInfo", "business_info.json", ""),
                                                         v1::businessInfoFromJson)),
                         shapeName);

TEST(BusinessInfoRecord, ReadsEveryKeyOfTheDocument)
{
    const BusinessInfo info = v1::businessInfoFromJson(fixtureText("business_info.json"));
    EXPECT_EQ(info.id, "65a1f0c2e4b0a1b2c3d4e5f6");
    EXPECT_EQ(info.businessName, "Shanti Homoeo Clinic");
    EXPECT_EQ(info.profileImage, ""); // empty text is a value
    EXPECT_EQ(info.acuteDaily, 20.5);
    EXPECT_EQ(info.basicSeriesTwoStart, 3001);
    EXPECT_TRUE(info.basicSeriesSplit);
    EXPECT_EQ(info.smsLimit, 1450);
    EXPECT_FALSE(info.mutePharmacyNotify);
    EXPECT_TRUE(info.isEnabledSharedBoard);
    EXPECT_EQ(info.softVersion, "1.4.2");
    EXPECT_EQ(info.updatedAt, DateTime::utc(QDate(2024, 3, 5), QTime(10, 30), 123456));
    // The shared board stays the text received; the record does not decode it.
    EXPECT_EQ(info.sharedBoard, R"([{"insert":"Stock check on Monday\n"}])");

    const Json written = info.toJson();
    // A field added to or removed from the written form changes this count, and the sample must
    // change with it.
    EXPECT_EQ(written.size(), 107u);
    EXPECT_EQ(written.begin().key(), "_id");
    EXPECT_EQ((--written.end()).key(), "isEnabledSharedBoard");
}

TEST(BusinessInfoRecord, WholeNumberChargeIsHeldAndWrittenAsReal)
{
    Json doc = fixture("business_info.json");
    doc["acuteConsultation"] = 500;
    doc["walletAmount"] = 0;
    const BusinessInfo info = BusinessInfo::fromJson(doc);
    EXPECT_EQ(info.acuteConsultation, 500.0);
    // Checked as text because Json compares 500 and 500.0 as equal. The comma in the pattern ends
    // the number, so 500.01 would not match.
    const std::string text = json::write(info.toJson());
    EXPECT_NE(text.find("\"acuteConsultation\":500.0,"), std::string::npos) << text;
    EXPECT_NE(text.find("\"walletAmount\":0.0,"), std::string::npos) << text;
}

// A document that is read and written again loses these two keys without an error.
TEST(BusinessInfoRecord, UnlistedKeysAreNotWritten)
{
    Json doc = fixture("business_info.json");
    doc["__v"] = 0;
    doc["staffLimit"] = 5;
    const Json written = BusinessInfo::fromJson(doc).toJson();
    EXPECT_FALSE(written.contains("__v"));
    EXPECT_FALSE(written.contains("staffLimit"));
}
