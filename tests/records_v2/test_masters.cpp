// The clinic's master records: charges, appointment types, single values,
// medicine types, calendar, templates, schedules, series, slots, the version
// record and quick notes.
#include "RecordContract.h"
#include "Shapes.h"
#include "dataModels/appointment_type.h"
#include "dataModels/biz_calendar.h"
#include "dataModels/clipboard.h"
#include "dataModels/master_version.h"
#include "dataModels/medicine_type.h"
#include "dataModels/pre_clinic_charges.h"
#include "dataModels/quick_note.h"
#include "dataModels/schedule.h"
#include "dataModels/series.h"
#include "dataModels/single_value.h"
#include "dataModels/slot_chart.h"

#include <gtest/gtest.h>

using namespace contract;
using json::Json;

TEST(PreClinicChargesFile, KeyContract)
{
    // Runs the shared key table with the charges record as the element itself; the same table is
    // also applied to a patient's patientType.
    checkKeyContract({"pre_clinic_charges.json", true, listReader(&preClinicChargesFromMap), {{"", preClinicChargesKeys()}}});
}

TEST(PreClinicChargesFile, WrittenInOrderAndReadBackEqual)
{
    const QList<PreClinicCharges> list = preClinicChargesFromMap(fixtureText("pre_clinic_charges.json"));
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].reConsultation, 150.0);
    EXPECT_EQ(list[1].medicineCharges, 300.5);
    for (const PreClinicCharges& c : list) {
        const Json map = c.toMap();
        // The map goes through text and back before its keys are listed, so the order compared is
        // the one a receiver of the text would see. The expected side uses keysOf, which lists
        // checked keys too; that works because this table has only kept ones.
        EXPECT_EQ(keysOf(json::parse(json::write(map))), keysOf(Shape{"", preClinicChargesKeys()}));
        // Equality of the whole record shows that toMap loses no field that the comparison covers.
        EXPECT_EQ(PreClinicCharges::fromMap(map), c);
    }
    // Reals stay reals in the text, whole numbers stay whole.
    const std::string text = json::write(list[1].toMap());
    // One search covers three things: consultation is written as 500.0 and not 500, validity as 30
    // and not 30.0, and the two stand next to each other in table order. The text is printed if
    // the search fails.
    EXPECT_NE(text.find("\"consultation\":500.0,\"validity\":30,"), std::string::npos) << text;
    // The parser expects a list, so the single object is put in brackets. value(0) gives a default
    // record when the list is empty, which makes the comparison fail instead of reading out of
    // range.
    EXPECT_EQ(preClinicChargesFromMap("[" + text + "]").value(0), list[1]);
}

TEST(AppointmentTypeFile, KeyContract)
{
    // Fees are Real and the hour limits are Whole, so the two must not be swapped when a key is
    // added. status is checked only and cannot be looked up on the result.
    checkKeyContract({"appointment_type.json", true, listReader(&appointmentTypeFromMap),
                      {{"",
                        {kept("_id", Kind::Text),
                         kept("name", Kind::Text),
                         kept("appointmentFormat", Kind::Text),
                         kept("minBeforeHours", Kind::Whole),
                         kept("maxBeforeHours", Kind::Whole),
                         kept("isForBookedByStaff", Kind::Bool),
                         kept("bookedByStaffFee", Kind::Real),
                         kept("isAdjustBookedByStaffFeeInTotal", Kind::Bool),
                         kept("isForBookedByPatient", Kind::Bool),
                         kept("bookedByPatientFee", Kind::Real),
                         kept("isAdjustBookedByPatientFeeInTotal", Kind::Bool),
                         kept("isForAcute", Kind::Bool),
                         kept("isForBasicChronic", Kind::Bool),
                         kept("isForAdvanceChronic", Kind::Bool),
                         kept("isForNri", Kind::Bool),
                         kept("isForGeneral", Kind::Bool),
                         kept("isForTemporary", Kind::Bool),
                         kept("remarks", Kind::Text),
                         checked("status", Kind::Whole)}}}});
    const QList<AppointmentType> types = appointmentTypeFromMap(fixtureText("appointment_type.json"));
    EXPECT_EQ(types[0].bookedByStaffFee, 0.0);
    EXPECT_EQ(types[1].bookedByPatientFee, 150.0);
    EXPECT_EQ(types[1].appointmentFormat, "WITH_MEDICINE");
}

TEST(SingleValueFile, KeyContract)
{
    // valueType is kept here, whereas the schedule record only checks a key of the same name.
    checkKeyContract({"single_value.json", true, listReader(&singleValueFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("valueType", Kind::Text), kept("valueName", Kind::Text),
                         kept("remarks", Kind::Text)}}}});
}

TEST(MedicineTypeFile, KeyContract)
{
    checkKeyContract({"medicine_type.json", true, listReader(&medicineTypeFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("name", Kind::Text), kept("dosageDisplay", Kind::Text),
                         kept("displayCount", Kind::Whole), checked("status", Kind::Whole)}}}});
}

TEST(BizCalendarFile, KeyContract)
{
    // entryDate is Text on purpose and not Date, so its content is not parsed as a day; entryYear
    // is checked but not kept.
    checkKeyContract({"biz_calendar.json", true, listReader(&bizCalendarFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("entryDate", Kind::Text), checked("entryYear", Kind::Whole),
                         kept("entryStatus", Kind::Text)}}}});
}

TEST(BizCalendarFile, TheDayStaysTextEvenWhenItIsNotADate)
{
    Json doc = loadFixture("biz_calendar.json");
    doc[0]["entryDate"] = "sometime in August";
    // The edited document is written to text again so that it takes the same path as a real
    // answer. Only element 0 was changed, so day 1 still shows the fixture's own date.
    const QList<BizCalendar> days = bizCalendarFromMap(json::write(doc));
    EXPECT_EQ(days[0].value(u"entryDate"), QVariant("sometime in August"));
    EXPECT_EQ(days[1].value(u"entryDate"), QVariant("2024-10-31"));
    EXPECT_EQ(days[1].value(u"entryStatus"), QVariant("WORKING"));
}

TEST(ClipboardFile, KeyContract)
{
    checkKeyContract({"clipboard.json", true, listReader(&clipboardFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("clipTitle", Kind::Text), kept("clipBody", Kind::Text),
                         kept("isUseOnRegister", Kind::Bool), kept("isUseOnPrescription", Kind::Bool),
                         kept("isUseOnPrescriptionExists", Kind::Bool), checked("status", Kind::Whole),
                         kept("updatedAt", Kind::Date)}}}});
    const QList<Clipboard> clips = clipboardFromMap(fixtureText("clipboard.json"));
    // The braces in the body are ordinary characters at this stage: reading leaves {name} and
    // {regNo} as they are and fills nothing in.
    EXPECT_EQ(clips[0].value(u"clipBody").toString(), "Dear {name}, your file number is {regNo}.");
    EXPECT_EQ(clips[0].value(u"isUseOnRegister"), QVariant(true));
    EXPECT_EQ(clips[1].value(u"isUseOnPrescription"), QVariant(true));
    // The two prescription flags differ only by the ending of their names, so both are looked up
    // separately.
    EXPECT_EQ(clips[1].value(u"isUseOnPrescriptionExists"), QVariant(true));
}

TEST(ScheduleFile, KeyContract)
{
    // One table for an entry of any weekday, since the days share the same form.
    const std::vector<Key> dayKeys = {kept("startTime", Kind::Text), kept("endTime", Kind::Text),
                                      kept("isEnabled", Kind::Bool)};
    // Entry keys are listed for Monday's second and Sunday's first entry only; the other days are
    // covered as Records at the top level. Both fixtures below use these places, so each needs two
    // Monday entries and one Sunday entry. In the list, the first row cannot supply the Sunday
    // one, because its Sunday is empty.
    const std::vector<Shape> shapes = {
        {"",
         {kept("_id", Kind::Text), checked("valueType", Kind::Text), kept("monday", Kind::Records),
          kept("tuesday", Kind::Records), kept("wednesday", Kind::Records), kept("thursday", Kind::Records),
          kept("friday", Kind::Records), kept("saturday", Kind::Records), kept("sunday", Kind::Records)}},
        {"/monday/1", dayKeys},
        {"/sunday/0", dayKeys},
    };
    checkKeyContract({"schedule.json", true, listReader(&scheduleFromMap), shapes});
    checkKeyContract({"schedule_single.json", false, oneReader(&singleScheduleFromMap), shapes});
}

TEST(ScheduleFile, ReadsFixture)
{
    const QList<Schedule> list = scheduleFromMap(fixtureText("schedule.json"));
    ASSERT_EQ(list.size(), 2);
    // A day without entries reads as an empty list, not as a failure.
    EXPECT_TRUE(list[0].sunday.isEmpty());
    ASSERT_EQ(list[0].wednesday.size(), 2);
    EXPECT_EQ(list[0].wednesday[1].value(u"endTime"), QVariant("20:00"));
    EXPECT_EQ(list[0].wednesday[1].value(u"isEnabled"), QVariant(false));
    // The single fixture repeats the second row of the list, so the two have to be edited
    // together.
    EXPECT_EQ(singleScheduleFromMap(fixtureText("schedule_single.json")), list[1]);
}

TEST(SeriesFile, KeyContract)
{
    // Two keys have similar names but different rules: seriesStatus is kept text, while status is
    // a whole number that is only checked.
    checkKeyContract({"series.json", true, listReader(&seriesFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("valueType", Kind::Text), kept("useSeries", Kind::Text),
                         kept("limitFrom", Kind::Whole), kept("limitTill", Kind::Whole), kept("currentlyAt", Kind::Whole),
                         kept("seriesStatus", Kind::Text), checked("status", Kind::Whole)}}}});
}

TEST(SlotChartFile, KeyContract)
{
    // The slot's key is plain "id", unlike the "_id" of most records here, and it needs at least
    // three slots in the fixture to reach "/timeSlots/2".
    checkKeyContract({"slot_chart.json", true, listReader(&slotChartFromMap),
                      {{"", {kept("minutesPerSlot", Kind::Whole), kept("timeSlots", Kind::Records)}},
                       {"/timeSlots/2", {kept("id", Kind::Text), kept("slot", Kind::Text), kept("isActive", Kind::Bool)}}}});
}

TEST(SlotChartFile, TheSlotIdIsUnderIdNotUnderscoreId)
{
    Json doc = loadFixture("slot_chart.json");
    EXPECT_EQ(slotChartFromMap(json::write(doc))[1].timeSlots[1].value(u"id"), QVariant("1015_1030"));
    // A reference into doc, so the changes below end up in the text that is parsed at the end.
    Json& slot = doc[1]["timeSlots"][0];
    // The copy must come before the erase, or the value would be gone. Keeping it makes the key's
    // name the only difference from a slot that reads correctly.
    slot["_id"] = slot["id"];
    slot.erase("id");
    // The required "id" is now missing and "_id" does not stand in for it, so the whole read fails
    // instead of giving a slot with an empty id.
    EXPECT_THROW(slotChartFromMap(json::write(doc)), json::ReadError);
}

TEST(MasterVersionFile, KeyContract)
{
    // This record keeps its status, which most of the other masters only check, so do not bring it
    // into line with them.
    checkKeyContract({"master_version.json", false, oneReader(&masterVersionFromMap),
                      {{"",
                        {kept("_id", Kind::Text), kept("softVersion", Kind::Text), kept("softMessage", Kind::Text),
                         kept("forceUpdate", Kind::Bool), kept("specialMessage", Kind::Text),
                         kept("status", Kind::Whole)}}}});
    const MasterVersion v = masterVersionFromMap(fixtureText("master_version.json"));
    // The version is text and is compared as such; it has two dots and could not be read as a
    // number.
    EXPECT_EQ(v.softVersion, "2.4.1");
    EXPECT_FALSE(v.forceUpdate);
}

TEST(QuickNoteFile, KeyContract)
{
    // staffId and status must be present and of the right kind, yet neither can be looked up on a
    // note afterwards.
    checkKeyContract({"quick_note.json", true, listReader(&quickNoteFromMap),
                      {{"",
                        {kept("_id", Kind::Text), checked("staffId", Kind::Text), kept("noteTitle", Kind::Text),
                         kept("noteBody", Kind::Text), checked("status", Kind::Whole), kept("updatedAt", Kind::Date)}}}});
}
