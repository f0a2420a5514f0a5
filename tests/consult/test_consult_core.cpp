// The pure rules of the consultation: the medicine-days multiple, the charge
// rule, the day groups of report images, the medicine lines and the save body.
#include "lockedFiles/consultCore.h"
#include "lockedFiles/medicineSlots.h"
#include "dynamicFiles/otherPrescription/OtherPrescriptionController.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"

#include <gtest/gtest.h>

using consultCore::ChargeInputs;
using consultCore::Charges;

// The remainder decides: 16 against 15 leaves 1 and gives the message, 15 leaves 0 and gives none.
// Zero is a multiple of any number, and a negative count follows the same rule, so -10 passes and
// -7 fails against 5.
TEST(ConsultCore, MedicineDaysMultiple)
{
    struct Case {
        const char* text;
        qint64 multiple;
        const char* error;
    };
    const Case cases[] = {
        {"10", 5, ""},
        {"7", 5, "Only multiples of 5 are acceptable"},
        {"0", 5, ""},
        {"15", 15, ""},
        {"16", 15, "Only multiples of 15 are acceptable"},
        {"7", 1, ""},
        // A multiple of 0 (or below) sets no rule and divides nothing.
        {"7", 0, ""},
        {"7", -3, ""},
        // Not a whole number: left to the numeric check.
        {"", 5, ""},
        {"abc", 5, ""},
        {"7.5", 5, ""},
        {" 12 ", 4, ""},
        {"-10", 5, ""},
        {"-7", 5, "Only multiples of 5 are acceptable"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(consultCore::medicineDaysError(QString::fromLatin1(c.text), c.multiple), QString::fromLatin1(c.error))
            << c.text << " / " << c.multiple;
    }
}

// The visit's own price of 120 is taken only when both heads are gen_visit_charges; in the other
// rows the eligible amount wins. Two rows put the general head on one side only, so a rule that
// looked at a single side would fail one of them.
TEST(ConsultCore, ChargeRule)
{
    const QString gen = QStringLiteral("gen_visit_charges");
    // Rows are filled by position: three eligible values, the own head and price, the day price,
    // the type's medicine charges and its medicine days. Reordering fields of like type would
    // shift numbers without a compile error.
    struct Case {
        const char* name;
        ChargeInputs in;
        Charges out;
    };
    // Of the day prices here only -1 is replaced, by the type's 300.5; 0 stays 0 and 12.5 stays
    // 12.5. The last output is the multiple for medicine days, and the 0 of the final row is a
    // value medicineDaysError() treats as no rule.
    const Case cases[] = {
        {"eligible head and amount",
            {"re_consultation", "Re-consultation", 250, "consultation", 500, 12.5, 300.5, 15},
            {"re_consultation", "Re-consultation", 250, 12.5, 15}},
        {"own price kept for a general visit",
            {gen, "GENERAL VISIT", 150, gen, 120, 10, 300, 5},
            {gen, "GENERAL VISIT", 120, 10, 5}},
        {"general visit without an own general head: eligible amount",
            {gen, "GENERAL VISIT", 150, "consultation", 120, 10, 300, 5},
            {gen, "GENERAL VISIT", 150, 10, 5}},
        {"own general head, other eligible head: eligible amount",
            {"consultation_charges", "CONSULTATION", 500, gen, 120, 10, 300, 5},
            {"consultation_charges", "CONSULTATION", 500, 10, 5}},
        {"day price -1 takes the type's medicine charges",
            {"re_consultation", "Re-consultation", 250, "", 0, -1, 300.5, 15},
            {"re_consultation", "Re-consultation", 250, 300.5, 15}},
        {"day price 0 stays 0",
            {"re_consultation", "Re-consultation", 250, "", 0, 0, 300.5, 15},
            {"re_consultation", "Re-consultation", 250, 0, 15}},
        {"a type without medicine days: no multiple rule",
            {"re_consultation", "Re-consultation", 250, "", 0, 5, 30, 0},
            {"re_consultation", "Re-consultation", 250, 5, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(consultCore::visitCharges(c.in), c.out) << c.name;
}

namespace {
Media media(const char* id, const char* date)
{
    Media m;
    m.id = QString::fromLatin1(id);
    m.mediaDate = DateTime::parseIso(date);
    return m;
}

QStringList ids(const MediaCombo& group)
{
    QStringList out;
    for (const Media& m : group.mediaItems)
        out.append(m.id);
    return out;
}
} // namespace

// Run in two time zones: a day is the date the service wrote, whatever the
// zone of the machine.
TEST(ConsultCore, DayGroups)
{
    // Grouping by local time would fail here. In a zone 5:30 ahead, 18:30Z on the 11th is already
    // midnight of the 12th, which would part d from c; in a zone behind UTC, a and b would fall on
    // the 11th. Items of one day stand next to each other, newest day first.
    const QList<Media> list{
        media("a", "2024-06-12T00:00:00.000Z"),
        media("b", "2024-06-12T00:00:00.000Z"),
        media("c", "2024-06-11T00:00:00.000Z"),
        // Same calendar day as "c" at another time: one group all the same.
        media("d", "2024-06-11T18:30:00.000Z"),
        media("e", "2024-06-03T23:59:59.000Z"),
    };
    const QList<MediaCombo> groups = consultCore::groupByDay(list);
    ASSERT_EQ(groups.size(), 3);
    EXPECT_EQ(ids(groups[0]), (QStringList{"a", "b"}));
    EXPECT_EQ(ids(groups[1]), (QStringList{"c", "d"}));
    EXPECT_EQ(ids(groups[2]), (QStringList{"e"}));
    // A group takes the date of its first item: midnight from c, not 18:30 from d.
    EXPECT_EQ(groups[1].mediaDate, list[2].mediaDate);
    EXPECT_EQ(groups[2].mediaDate.toCalendarDateString(), "2024-06-03");
    EXPECT_TRUE(consultCore::groupByDay({}).isEmpty());
}

TEST(MedicineSlots, IdsAndSavedLines)
{
    MedicineSlotList lines;
    MedicineType drops{"t1", "Dilution", "Drops", 3};
    MedicineType pills{"t2", "Globules", "Pills", 1};
    EXPECT_EQ(lines.addMedicineSlot(drops)->id(), 0);
    lines.addMedicineSlot(drops);
    lines.addMedicineSlot(pills);
    // Deactivating keeps the line in the list, so the count below is 4, with ids 0, 2 and 3
    // active.
    lines.slotAt(1)->setIsActive(false);
    // Ids are never reused: the next line follows the last one.
    MedicineSlot* fourth = lines.addMedicineSlot(drops);
    EXPECT_EQ(fourth->id(), 3);
    EXPECT_EQ(lines.count(), 4);
    EXPECT_EQ(lines.activeCount(), 3);

    // Only active lines with a medicine that is not empty nor "null" are saved.
    lines.slotAt(0)->setMedicine(QStringLiteral("Arnica 200"));
    lines.slotAt(1)->setMedicine(QStringLiteral("Removed 30"));
    lines.slotAt(2)->setMedicine(QStringLiteral("null"));
    fourth->setMedicine(QStringLiteral("Bryonia 30"));
    fourth->setDosage(QStringLiteral("4"));
    fourth->setPosology(QStringLiteral("TDS"));
    const QList<Medicine> saved = lines.savedMedicines();
    ASSERT_EQ(saved.size(), 2);
    EXPECT_EQ(saved[0].medicine, QStringLiteral("Arnica 200"));
    EXPECT_EQ(saved[0].dosage, QString());
    EXPECT_EQ(saved[1].typeId, QStringLiteral("t1"));
    EXPECT_EQ(saved[1].typeName, QStringLiteral("Dilution"));
    EXPECT_EQ(saved[1].dosageDisplay, QStringLiteral("Drops"));
    EXPECT_EQ(saved[1].posology, QStringLiteral("TDS"));

    // A prefill replaces what is shown; the old lines stay, inactive.
    lines.deactivateAll();
    Medicine m{"t2", "Globules", "Pills", "Sulphur 1M", "2", "OD"};
    MedicineSlot* prefilled = lines.addPrefilledMedicineSlot(m);
    // Four lines already exist with ids 0 to 3, so the prefilled one gets 4 even though none of
    // them is active.
    EXPECT_EQ(prefilled->id(), 4);
    EXPECT_EQ(lines.activeCount(), 1);
    ASSERT_EQ(lines.savedMedicines().size(), 1);
    EXPECT_EQ(lines.savedMedicines()[0], m);
}

// Compares the written text rather than parsed values, so key order, number form and escaping are
// all part of the check.
TEST(PrescriptionSave, BodyKeysInOrder)
{
    PrescriptionSaveInputs in;
    in.appointId = "v1";
    in.patientId = "p1";
    in.entries.medicines = {Medicine{"t1", "Dilution", "Drops", "Arnica 200", "", ""}};
    in.entries.medicineDays = "15";
    in.entries.medicineNote = "After food";
    in.entries.visitDetails = "Better";
    in.entries.vitals = Vitals{"64", "162", "120/80", "98", "76", "98.4"};
    in.entries.rubrics = {"Fear of dark"};
    in.staffId = "s1";
    in.nowTime = "10:45";
    in.today = "2024-06-12";
    in.entries.prescriptionMode = "VISITING";
    // This text goes into the body as a string, not as nested JSON, so the writer escapes it
    // again: each quote gets a backslash and \n becomes \\n.
    in.complaints = R"([{"insert":"Headache\n"}])";
    in.priceHead = "re_consultation";
    // Amounts are written as floating-point numbers, so 250 shows up as 250.0 and the discount of
    // 10 as 10.0.
    in.priceValue = 250;
    in.discount = 10;
    in.dayPrice = 12.5;
    in.profileId = "p1";
    // s9 goes only into the prescriber of directNew, while the staff id s1 fills prescribedBy,
    // bookedById and bookedFor.
    in.prescriber = "s9";
    // Keys such as billing.priceHead are flat names with a dot in them, not a nested billing
    // object. There is no history key, because history was not set. The one time 10:45 fills
    // cabinOut, checkIn and cabinIn.
    const std::string expected =
        R"({"appointId":"v1","medicines":[{"typeId":"t1","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Arnica 200","dosage":"","posology":""}],)"
        R"("medicineDays":"15","medicineNote":"After food","visitDetails":"Better",)"
        R"("vitals":{"weight":"64","height":"162","bp":"120/80","spo2":"98","pulse":"76","temperature":"98.4"},)"
        R"("rubrics":["Fear of dark"],"prescribedBy":"s1","cabinOut":"10:45","appStatus":"CHECKOUT","prescriptionMode":"VISITING",)"
        R"("isReviewOnly":false,"skipMiddleWare":true,)"
        R"("patientInformation":{"patientId":"p1","complaints":"[{\"insert\":\"Headache\\n\"}]","billing.priceHead":"re_consultation",)"
        R"("billing.priceValue":250.0,"billing.discount":10.0,"billing.dayPrice":12.5},)"
        R"("directNew":{"patientId":"p1","prescriber":"s9","bookedById":"s1","bookedFor":"s1","appDate":"2024-06-12",)"
        R"("entryType":"DIRECT","appStatus":"CABIN","slotId":"00_00","checkIn":"10:45","cabinIn":"10:45"}})";
    EXPECT_EQ(json::write(prescriptionSaveBody(in)), expected);

    // Review only: no medicines, paid and dispensed; history from its tab.
    in.isReviewOnly = true;
    in.history = "Asthma since 2010";
    // Built from the same inputs, which still hold Arnica 200, so the empty list shows that this
    // mode drops the medicines.
    const json::Json review = prescriptionSaveBody(in);
    EXPECT_EQ(review.at("medicines"), json::Json::array());
    EXPECT_EQ(review.at("isPaymentDone"), true);
    EXPECT_EQ(review.at("isPharmacyDone"), true);
    std::vector<std::string> keys;
    for (auto it = review.begin(); it != review.end(); ++it)
        keys.push_back(it.key());
    const std::vector<std::string> order{"appointId", "medicines", "medicineDays", "medicineNote", "visitDetails",
        "vitals", "rubrics", "prescribedBy", "cabinOut", "appStatus", "prescriptionMode", "isReviewOnly",
        "isPaymentDone", "isPharmacyDone", "skipMiddleWare", "patientInformation", "directNew"};
    EXPECT_EQ(keys, order);
    std::vector<std::string> info;
    for (auto it = review.at("patientInformation").begin(); it != review.at("patientInformation").end(); ++it)
        info.push_back(it.key());
    EXPECT_EQ(info, (std::vector<std::string>{"patientId", "complaints", "history", "billing.priceHead",
                        "billing.priceValue", "billing.discount", "billing.dayPrice"}));
}

// The correction of a saved visit sends the same entries as the consultation,
// inside the general update, its mode last.
TEST(PrescriptionSave, CorrectionBodyKeysInOrder)
{
    OtherPrescriptionInputs in;
    in.appointId = "v7";
    in.entries.medicines = {Medicine{"t1", "Dilution", "Drops", "Arnica 200", "2", "BD"},
        Medicine{"t2", "Globules", "Pills", "Sulphur 1M", "", ""}};
    in.entries.medicineDays = "";
    in.entries.medicineNote = "Before food";
    // With one value filled, the body still carries all six vitals, the others as empty strings.
    // The unset visitDetails and rubrics are likewise written, as an empty string and an empty
    // list.
    in.entries.vitals = Vitals{"", "", "110/70", "", "", ""};
    in.entries.prescriptionMode = "ONLINE";
    // The id is the bare value of useUpdateWhere, while useWhere stays an empty object. Unlike the
    // consultation's body, this one has no status, no patient part and no directNew.
    const std::string expected =
        R"({"useModel":"Prescription","useWhere":{},"useSort":{},"useLimit":1,"useMessage":"Prescription",)"
        R"("skipMiddleWare":true,"useUpdateWhere":"v7","useData":{"medicines":[)"
        R"({"typeId":"t1","typeName":"Dilution","dosageDisplay":"Drops","medicine":"Arnica 200","dosage":"2","posology":"BD"},)"
        R"({"typeId":"t2","typeName":"Globules","dosageDisplay":"Pills","medicine":"Sulphur 1M","dosage":"","posology":""}],)"
        R"("medicineDays":"","medicineNote":"Before food","visitDetails":"",)"
        R"("vitals":{"weight":"","height":"","bp":"110/70","spo2":"","pulse":"","temperature":""},)"
        R"("rubrics":[],"prescriptionMode":"ONLINE"}})";
    EXPECT_EQ(json::write(otherPrescriptionBody(in)), expected);
}
