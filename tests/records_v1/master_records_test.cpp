/*
 * Runs the shared record rules over seven v1 record types, then pins down behaviour that belongs
 * to single types. Each suite pairs a type with a fixture file, a JSON pointer to one sample
 * record and the function that parses a whole list. The separate tests below load the same
 * fixtures, change a value where needed, and check the parsed fields, the written JSON or the
 * thrown json::ReadError. The tests share no mutable state, so they can run in any order.
 */
#include "RecordChecks.h"

#include "v1/dataModels/chronic_series.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/dataModels/clipboard_manager.h"
#include "v1/dataModels/general_notes.h"
#include "v1/dataModels/medicine_info.h"
#include "v1/dataModels/patient_category.h"
#include "v1/dataModels/payment_methods.h"

using namespace recordtest;
using namespace v1;

// The pointer "/0" picks the first element of the fixture array as the sample. The names in braces
// are C++ field names, so the document key "_id" appears here as "id".
INSTANTIATE_TEST_SUITE_P(PaymentMethodsFile, SharedRules,
                         ::testing::Values(withByName(withListParser(v1Shape<PaymentMethods>("PaymentMethods",
                                                                                             "payment_methods.json", "/0"),
                                                                     paymentMethodsFromJson),
                                                      {"id", "methodName"})),
                         shapeName);

// Pointers count from zero, so "/1" makes the second category in the file the sample.
INSTANTIATE_TEST_SUITE_P(PatientCategoryFile, SharedRules,
                         ::testing::Values(withByName(withListParser(v1Shape<PatientCategory>("PatientCategory",
                                                                                              "patient_category.json", "/1"),
                                                                     patientCategoryFromJson),
                                                      {"id", "categoryName"})),
                         shapeName);

// Both key sets are passed empty on purpose: entryDate looks like a date but is held as plain
// text, so it must not be listed among the date keys. DayTextIsHeldAsReceived relies on the same
// rule.
INSTANTIATE_TEST_SUITE_P(ClinicCalendarFile, SharedRules,
                         ::testing::Values(withByName(withListParser(v1Shape<ClinicCalendar>("ClinicCalendar",
                                                                                             "clinic_calendar.json", "/0",
                                                                                             {}, {}),
                                                                     clinicCalendarFromJson),
                                                      {"id", "entryDate", "entryStatus"})),
                         shapeName);

INSTANTIATE_TEST_SUITE_P(MedicineInfoFile, SharedRules,
                         ::testing::Values(withByName(withListParser(v1Shape<MedicineInfo>("MedicineInfo",
                                                                                           "medicine_info.json", "/0"),
                                                                     medicineInfoFromJson),
                                                      {"id", "valueName", "valueType", "materiaRemarks"})),
                         shapeName);

INSTANTIATE_TEST_SUITE_P(
    ClipboardManagerFile, SharedRules,
    ::testing::Values(withByName(withListParser(v1Shape<ClipboardManager>("ClipboardManager", "clipboard_manager.json", "/1"),
                                                clipboardManagerFromJson),
                                 {"id", "clipBody", "isUseOnRegister", "isUseOnPrescription", "isUseOnPrescriptionExists"})),
    shapeName);

INSTANTIATE_TEST_SUITE_P(ChronicSeriesFile, SharedRules,
                         ::testing::Values(withListParser(v1Shape<ChronicSeries>("ChronicSeries", "chronic_series.json", "/0"),
                                                          chronicSeriesFromJson)),
                         shapeName);

INSTANTIATE_TEST_SUITE_P(GeneralNotesFile, SharedRules,
                         ::testing::Values(withListParser(v1Shape<GeneralNotes>("GeneralNotes", "general_notes.json", "/0"),
                                                          generalNotesFromJson)),
                         shapeName);

// Neither reading nor writing may parse or reformat entryDate. "08/03/2024" has to come back in
// that form rather than as "2024-03-08", and both "not a date" and the empty text are accepted.
TEST(ClinicCalendarRecord, DayTextIsHeldAsReceived)
{
    for (const char* text : {"2024-03-08", "08/03/2024", "not a date", ""}) {
        Json day = fixture("clinic_calendar.json").at(0);
        day["entryDate"] = text;
        const ClinicCalendar read = ClinicCalendar::fromJson(day);
        EXPECT_EQ(read.entryDate, QString::fromUtf8(text));
        EXPECT_EQ(read.toJson().at("entryDate"), text);
    }
}

// The three statuses differ, so any reordering, for example by date, would show up as a mismatch
// at one of the positions.
TEST(ClinicCalendarRecord, ListKeepsTheArrayOrder)
{
    const QList<ClinicCalendar> days = clinicCalendarFromJson(fixtureText("clinic_calendar.json"));
    ASSERT_EQ(days.size(), 3);
    EXPECT_EQ(days.at(0).entryStatus, "OFF");
    EXPECT_EQ(days.at(1).entryStatus, "HALF");
    EXPECT_EQ(days.at(2).entryStatus, "FULL");
    EXPECT_EQ(days.at(2).entryYear, 2024);
}

// materiaRemarks may contain serialized JSON or ordinary prose, and the reader must not try to
// tell them apart. Parsing it would fail on the second record and change the type of the first.
TEST(MedicineInfoRecord, RemarksStayTextWhetherOrNotTheyAreADocument)
{
    const QList<MedicineInfo> values = medicineInfoFromJson(fixtureText("medicine_info.json"));
    ASSERT_EQ(values.size(), 2);
    // In a raw string, \n is a backslash followed by the letter n. The outer parse must therefore
    // leave the inner document's own escape untouched.
    EXPECT_EQ(values.at(0).materiaRemarks, R"([{"insert":"Bruised feeling, sore\n"}])");
    EXPECT_EQ(values.at(1).materiaRemarks, "plain remark, not a document");
    EXPECT_EQ(values.at(0).cabinDataHindi, QStringLiteral("चोट और दर्द के लिए"));
}

// Booleans are not coerced: the number 1, the text "true" and null are all refused. One bad
// element makes the parser throw instead of returning the elements that could be read.
TEST(ClipboardManagerRecord, FlagThatIsNotABooleanFailsTheWholeList)
{
    for (const Json& flag : {Json(1), Json("true"), Json(nullptr)}) {
        // The list is loaded again for each flag, and only its second element is changed, so the
        // throw can come from nothing but that flag.
        Json list = fixture("clipboard_manager.json");
        list[1]["isUseOnRegister"] = flag;
        EXPECT_THROW(clipboardManagerFromJson(json::write(list)), json::ReadError) << flag.dump();
    }
}

// Goes from parsed records through the list model to rows looked up by field name, which is how
// QML sees them. Both access paths are covered: a whole row from get and a single field from
// value.
TEST(ClipboardManagerRecord, ListedFieldsReachQmlRows)
{
    RecordListModel model;
    model.setRecords(clipboardManagerFromJson(fixtureText("clipboard_manager.json")));
    ASSERT_EQ(model.count(), 2);
    const QVariantMap row = model.get(0);
    EXPECT_EQ(row.value("id"), "65a1f0c2e4b0a1b2c3d4f001");
    EXPECT_EQ(row.value("isUseOnRegister"), true);
    EXPECT_EQ(model.value(1, "isUseOnPrescriptionExists"), true);
    // Rows use the field name "id"; the document key must not leak through as a second name for
    // the same value.
    EXPECT_FALSE(row.contains("_id"));
}
