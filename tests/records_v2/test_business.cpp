// The clinic's business record, staff members and access levels.
#include "RecordContract.h"
#include "dataModels/biz_info.h"
#include "dataModels/biz_staff.h"

#include <gtest/gtest.h>

using namespace contract;
using json::Json;

namespace {

// Serves the access level document and the accessLevel nested in a staff member, so both are held
// to the same keys. The two control sets are Map because their entries are data, such as
// "payments" or "delete_data", and not fixed keys that could be listed here.
std::vector<Key> accessLevelKeys()
{
    return {kept("_id", Kind::Text), kept("accessName", Kind::Text), kept("status", Kind::Whole),
            kept("pageControls", Kind::Map), kept("activityControls", Kind::Map)};
}

// The list and the single staff document share these shapes, so a key added here must be present
// in both fixtures. accessLevel appears twice on purpose: as a Record key of the staff member, and
// as a place with its own keys.
std::vector<Shape> staffShapes()
{
    return {{"",
             {kept("_id", Kind::Text), kept("staffName", Kind::Text), kept("staffContact", Kind::Text),
              kept("profileImage", Kind::Text), kept("accessLevel", Kind::Record), kept("newCaseLimit", Kind::Whole),
              kept("followUpLimit", Kind::Whole), kept("minutesPerSlot", Kind::Whole),
              kept("isDirectCheckIn", Kind::Bool), checked("status", Kind::Whole)}},
            {"/accessLevel", accessLevelKeys()}};
}

} // namespace

TEST(BizInfoFile, KeyContract)
{
    // The closing "" of a shape is its defaultText and applies to that shape's DefaultText keys,
    // so a missing city and a null city both read as an empty text. Shapes without such keys leave
    // it out. Plain Text keys in the same shape, such as countryCode, get no default. The same
    // name may occur with different kinds, since a key is tied to its place: whatsapp is text
    // under "/socialMedia" but a Record under "/notificationSettings".
    const std::vector<Shape> shapes = {
        {"",
         {kept("address", Kind::Record),
          kept("printSettings", Kind::Record),
          kept("businessSettings", Kind::Record),
          kept("defaultSettings", Kind::Record),
          kept("_id", Kind::Text),
          kept("businessName", Kind::DefaultText),
          kept("countryCode", Kind::Text),
          kept("businessContact", Kind::Text),
          kept("businessAdditionalContact", Kind::DefaultText),
          kept("businessEmail", Kind::DefaultText),
          kept("ownerName", Kind::DefaultText),
          kept("profileImage", Kind::DefaultText),
          kept("sharedBoard", Kind::Text),
          kept("smsLimit", Kind::Whole),
          checked("walletAmount", Kind::Whole),
          kept("softVersion", Kind::Text),
          checked("status", Kind::Whole),
          kept("socialMedia", Kind::Record),
          kept("bankDetails", Kind::Record),
          kept("notificationSettings", Kind::Record)},
         true,
         ""},
        {"/address",
         {kept("street", Kind::DefaultText), kept("city", Kind::DefaultText), kept("state", Kind::DefaultText),
          kept("country", Kind::DefaultText), kept("pinCode", Kind::DefaultText),
          kept("mapLocation", Kind::DefaultText)},
         true,
         ""},
        {"/printSettings", {kept("printLogo", Kind::Bool), kept("printBankDetails", Kind::Bool)}},
        {"/businessSettings",
         {kept("allowOldReg", Kind::Bool), kept("openWhatsApp", Kind::Bool), kept("mutePharmacyNotify", Kind::Bool),
          kept("profileLink", Kind::Bool), kept("isPopIfWhatsAppNumberMissing", Kind::Bool),
          kept("isEnabledSharedBoard", Kind::Bool), kept("gotoBookAppointment", Kind::Bool),
          kept("editCostPerDay", Kind::Bool), kept("editMedicineDays", Kind::Bool),
          kept("pharmacyAfterPayment", Kind::Bool), kept("medicineBeforePaymentOnRepeat", Kind::Bool)}},
        {"/defaultSettings",
         {kept("preferredLanguage", Kind::DefaultText), kept("paymentMethod", Kind::DefaultText),
          kept("patientRegistrationType", Kind::DefaultText), kept("patientTypeIfTemporary", Kind::DefaultText)},
         true,
         ""},
        {"/socialMedia",
         {kept("twitter", Kind::DefaultText), kept("facebook", Kind::DefaultText),
          kept("instagram", Kind::DefaultText), kept("whatsapp", Kind::DefaultText),
          kept("website", Kind::DefaultText)},
         true,
         ""},
        {"/bankDetails",
         {kept("name", Kind::DefaultText), kept("branchName", Kind::DefaultText),
          kept("accountType", Kind::DefaultText), kept("holderName", Kind::DefaultText),
          kept("accountNumber", Kind::DefaultText), kept("ifscCode", Kind::DefaultText),
          kept("upiId", Kind::DefaultText)},
         true,
         ""},
        {"/notificationSettings", {kept("whatsapp", Kind::Record), kept("email", Kind::Record)}},
        {"/notificationSettings/whatsapp",
         {kept("onRegister", Kind::Bool), kept("onAppointment", Kind::Bool), kept("onBalanceUpdate", Kind::Bool),
          kept("onCalendarModify", Kind::Bool), kept("onAppointmentReminder", Kind::Bool),
          kept("onBirthday", Kind::Bool), kept("onAnniversary", Kind::Bool), checked("senderId", Kind::Text)}},
        {"/notificationSettings/email", {kept("onLogin", Kind::Bool)}},
    };
    // The document is one object and not a list, so places such as "/address" start at its root.
    checkKeyContract({"biz_info.json", false, oneReader(&bizInfoFromMap), shapes});
}

TEST(BizInfoFile, ReadsFixture)
{
    const BizInfo b = bizInfoFromMap(fixtureText("biz_info.json"));
    EXPECT_EQ(b.id, "65e0aa11bb22cc33dd44ed00");
    // The document's "_id" is offered under the name "id", and the lookup by name must give the
    // same value as the member.
    EXPECT_EQ(b.value(u"id").toString(), b.id);
    EXPECT_EQ(b.smsLimit, 0); // a zero balance, not a missing one
    EXPECT_TRUE(b.businessSettings.profileLink);
    EXPECT_EQ(b.defaultSettings.paymentMethod, "65e0aa11bb22cc33dd44ee80");
    EXPECT_TRUE(b.notificationSettings.whatsapp.onRegister);
    // One flag that is true and one that is false from the same record, so a reader that gave
    // every flag the same value would fail.
    EXPECT_FALSE(b.notificationSettings.whatsapp.onBalanceUpdate);
    EXPECT_TRUE(b.notificationSettings.email.onLogin);
    EXPECT_EQ(b.bankDetails.upiId, "sanjeevani@sbi");
    // The pin code is text, so its digits are compared as characters and not as a number.
    EXPECT_EQ(b.address.pinCode, "160062");
}

TEST(BizAccessLevelFile, KeyContract)
{
    checkKeyContract({"biz_access_level.json", true, listReader(&bizAccessLevelFromMap), {{"", accessLevelKeys()}}});
    const QList<BizAccessLevel> levels = bizAccessLevelFromMap(fixtureText("biz_access_level.json"));
    ASSERT_EQ(levels.size(), 2);
    EXPECT_EQ(levels[0].status, 2);
    // An empty control map must remain an object. Both conditions are needed, because an empty
    // list would also satisfy empty().
    EXPECT_TRUE(levels[0].pageControls.is_object() && levels[0].pageControls.empty());
    // A control that is switched off is read as false in the map, so callers can look it up by its
    // name.
    EXPECT_EQ(levels[1].activityControls["delete_data"], false);
    EXPECT_EQ(levels[1].value(u"accessName").toString(), "Reception");
    // The same kind of map reached by name: it arrives as a QVariant and has to be turned into a
    // QVariantMap before an entry can be looked up.
    EXPECT_EQ(levels[1].value(u"pageControls").toMap().value("payments"), true);
}

TEST(BizStaffFile, KeyContract)
{
    checkKeyContract({"biz_staff.json", true, listReader(&bizStaffFromMap), staffShapes()});
    // The second run puts the same shapes through the parser for one record. The fixture, the
    // isList flag and the reader must change together, as they all describe the same document
    // form.
    checkKeyContract({"biz_staff_single.json", false, oneReader(&singleBizStaffFromMap), staffShapes()});
}

TEST(BizStaffFile, ReadsFixture)
{
    const QList<BizStaff> staff = bizStaffFromMap(fixtureText("biz_staff.json"));
    ASSERT_EQ(staff.size(), 2);
    EXPECT_EQ(staff[0].value(u"staffName").toString(), "Dr. Meera Kapoor");
    EXPECT_EQ(staff[0].accessLevel.accessName, "Administrator");
    EXPECT_EQ(staff[0].minutesPerSlot, 15);
    EXPECT_TRUE(staff[1].isDirectCheckIn);
    // Compares whole records: the single fixture holds the same staff member as the first row of
    // the list, so both parsers must yield equal values. An edit to that member in one fixture has
    // to be repeated in the other.
    EXPECT_EQ(singleBizStaffFromMap(fixtureText("biz_staff_single.json")), staff[0]);
    // What the service sends beyond the record's keys is not held.
    EXPECT_FALSE(staff[0].value(u"staffPassword").isValid());
}
