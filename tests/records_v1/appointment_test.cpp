/*
 * Covers what the shared rules cannot know about visits: expected values, faults in nested
 * records, and the patient read as a member. SharedRules runs over six shapes cut from one sample.
 * The separate tests read that sample too, and several change a part of its first visit before
 * Appointment::fromJson reads it. A patient's map also goes from toJson into MemberInfo::fromJson,
 * which ties the two types to the same keys.
 */
#include "RecordChecks.h"

#include "v1/dataModels/appointment.h"
#include "v1/dataModels/member_info.h"

using namespace recordtest;
using v1::Appointment;
using v1::CabinMedicine;
using v1::MemberInfo;
using v1::PatientCategory;

namespace {
// These may be absent or null, but a value that is present must still be of the right kind.
const std::set<std::string> kVisitOptional{"attendCabin",   "paySortId",     "vialRepeat",
                                           "cabinMedicine", "cabinPosology", "sachitPosology"};
const std::set<std::string> kMemberDates{"memberDob", "memberEntryDate", "createdAt", "updatedAt", "chronicDate"};
const std::set<std::string> kVisitDates{"appointDate", "createdAt", "updatedAt"};
} // namespace

// The visit at /0 has its medicines filled in, while /1 has them null, where wrongKinds tries 7
// and an empty list. The list parser is attached to one shape only, since it reads the whole file.
// PatientCategory and CabinMedicine use the default date keys, createdAt and updatedAt.
INSTANTIATE_TEST_SUITE_P(
    AppointmentFile, SharedRules,
    ::testing::Values(
        withListParser(v1Shape<Appointment>("Appointment", "appointment.json", "/0", kVisitOptional, kVisitDates),
                       v1::appointmentFromJson),
        v1Shape<Appointment>("AppointmentWithoutMedicine", "appointment.json", "/1", kVisitOptional, kVisitDates),
        v1Shape<v1::Patient>("Patient", "appointment.json", "/0/patient", {"profileLink"}, kMemberDates),
        v1Shape<v1::Patient>("PatientWithoutLink", "appointment.json", "/1/patient", {"profileLink"}, kMemberDates),
        v1Shape<PatientCategory>("PatientCategory", "appointment.json", "/0/patient/patientCategory"),
        v1Shape<CabinMedicine>("CabinMedicine", "appointment.json", "/0/cabinPosology")),
    shapeName);

TEST(AppointmentRecord, ReadsTheVisitAndItsPatient)
{
    const QList<Appointment> visits = v1::appointmentFromJson(fixtureText("appointment.json"));
    ASSERT_EQ(visits.size(), 2);
    const Appointment& a = visits.at(0);
    EXPECT_EQ(a.checkInNumber, 12);
    EXPECT_EQ(a.vialDays, 15);
    EXPECT_EQ(a.appointDate, DateTime::utc(QDate(2024, 3, 5)));
    EXPECT_EQ(a.attendCabin, "65a1f0c2e4b0a1b2c3d4b001");
    // Stops here when empty, since the next line dereferences it.
    ASSERT_TRUE(a.cabinMedicine);
    EXPECT_EQ(a.cabinMedicine->valueName, "Arnica Montana");
    EXPECT_EQ(a.patient.memberName, "Harpreet Singh Gill");
    EXPECT_EQ(a.patient.patientCategory.categoryName, "General");
    EXPECT_EQ(a.patient.memberEntryDate, DateTime::local(QDate(2023, 8, 14)));

    const Appointment& b = visits.at(1);
    EXPECT_FALSE(b.attendCabin);
    EXPECT_FALSE(b.paySortId);
    EXPECT_FALSE(b.vialRepeat || b.cabinMedicine || b.cabinPosology || b.sachitPosology);
    EXPECT_FALSE(b.patient.profileLink);
    // Local midnight here, UTC midnight for the first visit: the sample has a date of each sort.
    EXPECT_EQ(b.appointDate, DateTime::local(QDate(2024, 3, 5)));
}

TEST(AppointmentRecord, AbsentMedicineValuesAreWrittenAsNull)
{
    Json visit = fixture("appointment.json").at(0);
    for (const char* key : {"vialRepeat", "cabinMedicine", "cabinPosology", "sachitPosology", "attendCabin", "paySortId"})
        visit.erase(key);
    const Json written = Appointment::fromJson(visit).toJson();
    // The input has 42 keys left after the six erasures, yet all 48 are written.
    EXPECT_EQ(written.size(), 48u);
    for (const char* key : {"vialRepeat", "cabinMedicine", "cabinPosology", "sachitPosology", "attendCabin", "paySortId"}) {
        ASSERT_TRUE(written.contains(key)) << key;
        EXPECT_TRUE(written.at(key).is_null()) << key;
    }
    // The flag after the optional keys still stands last.
    EXPECT_EQ((--written.end()).key(), "isTCheckIn");
}

TEST(AppointmentRecord, PatientChargesTakeAnyNumber)
{
    Json visit = fixture("appointment.json").at(0);
    visit["patient"]["priceValue"] = 300;
    visit["patient"]["discount"] = 12.5;
    visit["patient"]["dayPrice"] = 0;
    const Appointment a = Appointment::fromJson(visit);
    EXPECT_EQ(a.patient.priceValue, 300.0);
    EXPECT_EQ(a.patient.discount, 12.5);
    const std::string text = json::write(a.patient.toJson());
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // It pins the order of the charges and their form: 300 is written as 300.0 and 0 as 0.0.
    EXPECT_EQ(text.rfind(R"({"priceHead":"consultation_charges","priceValue":300.0,"discount":12.5,"dayPrice":0.0,)", 0), 0u)
        << text;
}

// The key must hold a list, but its elements are kept as raw Json of differing kinds, here an
// object next to the number 3.
TEST(AppointmentRecord, RelativesAreTakenOverElementForElement)
{
    const QList<Appointment> visits = v1::appointmentFromJson(fixtureText("appointment.json"));
    EXPECT_TRUE(visits.at(0).patient.memberRelatives.empty());
    const Json& mixed = visits.at(1).patient.memberRelatives;
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(mixed.at(1).at("relation"), "Brother");
    EXPECT_EQ(mixed.at(2), 3);
    EXPECT_EQ(visits.at(1).patient.toJson().at("memberRelatives"), mixed);
}

// Each case starts from a fresh copy of the visit, so just one fault can cause the error.
TEST(AppointmentRecord, NestedPatientFailureFailsTheVisit)
{
    const Json visit = fixture("appointment.json").at(0);
    Json noPatient = visit;
    noPatient["patient"] = nullptr;
    EXPECT_THROW(Appointment::fromJson(noPatient), json::ReadError);

    Json noChronicDate = visit;
    noChronicDate["patient"].erase("chronicDate");
    EXPECT_THROW(Appointment::fromJson(noChronicDate), json::ReadError);

    Json badCategory = visit;
    // Whole, but real: an integer key does not take 40.0.
    badCategory["patient"]["patientCategory"]["fullDayLimit"] = 40.0;
    EXPECT_THROW(Appointment::fromJson(badCategory), json::ReadError);

    Json badMedicine = visit;
    // The key is optional as a whole, yet a medicine that is present must be complete.
    badMedicine["sachitPosology"].erase("valueType");
    EXPECT_THROW(Appointment::fromJson(badMedicine), json::ReadError);
}

// The same key name holds text on the visit and an object on the patient, so each kind is tried in
// the other's place.
TEST(AppointmentRecord, CategoryIsTextOnTheVisitAndObjectOnThePatient)
{
    const Json visit = fixture("appointment.json").at(0);
    Json objectOnVisit = visit;
    objectOnVisit["patientCategory"] = visit.at("patient").at("patientCategory");
    EXPECT_THROW(Appointment::fromJson(objectOnVisit), json::ReadError);

    Json textOnPatient = visit;
    textOnPatient["patient"]["patientCategory"] = "65a1f0c2e4b0a1b2c3d4c001";
    EXPECT_THROW(Appointment::fromJson(textOnPatient), json::ReadError);
}

TEST(AppointmentRecord, PatientMapReadsBackAsMember)
{
    for (const Appointment& visit : v1::appointmentFromJson(fixtureText("appointment.json"))) {
        // The texts of both maps are parsed below with nlohmann::json, which sorts keys and so
        // takes their order out of the comparison.
        const Json patientMap = visit.patient.toJson();
        const MemberInfo member = MemberInfo::fromJson(patientMap);
        // Same keys and values; only the order of the keys differs.
        EXPECT_EQ(nlohmann::json::parse(json::write(member.toJson())), nlohmann::json::parse(json::write(patientMap)));
        EXPECT_EQ(member.id, visit.patient.id);
        EXPECT_EQ(member.memberDob, visit.patient.memberDob);
        EXPECT_EQ(member.patientCategory, visit.patient.patientCategory);
        EXPECT_EQ(member.profileLink, visit.patient.profileLink);
    }
}

// Follows the link from absent to null and back: empty in the patient, null in its map, empty
// again in the member.
TEST(AppointmentRecord, PatientWithoutLinkStillReadsAsMember)
{
    Json visit = fixture("appointment.json").at(0);
    visit["patient"].erase("profileLink");
    const Appointment a = Appointment::fromJson(visit);
    EXPECT_FALSE(a.patient.profileLink);
    const Json map = a.patient.toJson();
    EXPECT_TRUE(map.at("profileLink").is_null());
    EXPECT_FALSE(MemberInfo::fromJson(map).profileLink);
}
