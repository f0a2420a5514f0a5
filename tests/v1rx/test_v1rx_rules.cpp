// The pure rules of the v1 prescription: the charge rule of a visit, the
// decimal text of amounts and the medicine checks of the save body.
#include "lockedFiles/searchableDropDown.h"
#include "v1/dataModels/business_info.h"
#include "v1/modules/prescription/prescriptionRules.h"

#include <gtest/gtest.h>

using namespace v1::prescriptionRules;

namespace {

// No two patient types share a number within the same field, so a rule that read the daily rate,
// charge or day limit of the wrong type would fail a row of the table below.
v1::BusinessInfo clinic()
{
    v1::BusinessInfo b;
    b.acuteConsultation = 300;
    b.acuteDaily = 20.5;
    b.acuteReactivationDays = 10;
    b.acuteReactivationCharges = 100;
    b.basicConsultation = 500;
    b.basicDaily = 30;
    b.basicReactivationDays = 30;
    b.basicReactivationCharges = 250;
    b.advanceConsultation = 800;
    b.advanceDaily = 40;
    b.advanceReactivationDays = 45;
    b.advanceReactivationCharges = 400;
    b.nriConsultation = 2500;
    b.nriDaily = 90;
    b.nriReactivationDays = 60;
    b.nriReactivationCharges = 1200;
    b.generalVisitCharges = 50;
    return b;
}

} // namespace

TEST(V1PrescriptionRules, ChargeRule)
{
    // One row of the charge table: the inputs of a visit and the charges it must give. The name
    // serves failure messages. In the rows without a previous visit days stays 0, as there is no
    // earlier course to count from.
    struct Case {
        const char* name;
        const char* type;
        bool previous;
        const char* entry;
        qint64 days;
        const char* ownHead;
        double ownPrice;
        Charges expected;
    };
    // The re-activation rows sit one day past the clinic's limit: 11 against 10, 31 against 30, 46
    // against 45 and 61 against 60. A comparison that is off by one therefore changes the expected
    // head and price.
    const Case cases[] = {
        // A course that ended more days ago than the type allows: re-activation.
        {"acute 11 days", "ACUTE", true, "Cabin", 11, "", 0, {"reactivation", "ACUTE RE-ACTIVATION", 100, 20.5}},
        // Equal is not more: a general visit at the clinic's charge.
        {"acute 10 days", "ACUTE", true, "Cabin", 10, "", 0, {"gen_visit_charges", "GENERAL VISIT", 50, 20.5}},
        {"basic 31 days", "BASIC CHRONIC", true, "Direct", 31, "", 0,
            {"reactivation", "BASIC CHRONIC RE-ACTIVATION", 250, 30}},
        {"advance 46 days", "ADVANCE CHRONIC", true, "TOPD", 46, "", 0,
            {"reactivation", "ADVANCE CHRONIC RE-ACTIVATION", 400, 40}},
        {"nri 61 days", "NRI", true, "Edit", 61, "", 0, {"reactivation", "NRI RE-ACTIVATION", 1200, 90}},
        // A patient billed by general visit keeps his own price.
        {"own general price", "BASIC CHRONIC", true, "Cabin", 3, "gen_visit_charges", 75,
            {"gen_visit_charges", "GENERAL VISIT", 75, 30}},
        {"other own head", "BASIC CHRONIC", true, "Cabin", 3, "consultation_charges", 75,
            {"gen_visit_charges", "GENERAL VISIT", 50, 30}},
        // A course ending in the future counts negative days.
        {"course running", "ACUTE", true, "Cabin", -5, "", 0, {"gen_visit_charges", "GENERAL VISIT", 50, 20.5}},
        // No previous medicine visit, or a case appointment: registration.
        {"nri first visit", "NRI", false, "Cabin", 0, "", 0, {"consultation_charges", "NRI REGISTRATION", 2500, 90}},
        {"case appointment", "ACUTE", true, "Cabin Case", 400, "", 0,
            {"consultation_charges", "ACUTE REGISTRATION", 300, 20.5}},
        {"advance first visit", "ADVANCE CHRONIC", false, "Direct", 0, "", 0,
            {"consultation_charges", "ADVANCE CHRONIC REGISTRATION", 800, 40}},
        // Types are compared exactly; anything else is a general visit at 0.
        {"unknown type", "OTHER", true, "Cabin", 100, "gen_visit_charges", 75, {"gen_visit_charges", "GENERAL VISIT", 0, 0}},
        {"lower case", "acute", false, "Cabin", 0, "", 0, {"gen_visit_charges", "GENERAL VISIT", 0, 0}},
        {"empty type", "", false, "Cabin", 0, "", 0, {"gen_visit_charges", "GENERAL VISIT", 0, 0}},
    };
    // The rows share one unchanged clinic, so a difference between two results comes from the
    // visit's inputs alone.
    const v1::BusinessInfo b = clinic();
    for (const Case& c : cases) {
        ChargeInputs in;
        in.patientType = QString::fromLatin1(c.type);
        in.hasPreviousVisit = c.previous;
        in.entryType = QString::fromLatin1(c.entry);
        in.daysSinceCourseEnd = c.days;
        in.ownPriceHead = QString::fromLatin1(c.ownHead);
        in.ownPriceValue = c.ownPrice;
        const Charges got = chargeRule(in, b);
        // EXPECT rather than ASSERT lets the remaining fields and rows run after a mismatch, and
        // the row's name tells which one failed.
        EXPECT_EQ(got.priceHead, c.expected.priceHead) << c.name;
        EXPECT_EQ(got.chargeTitle, c.expected.chargeTitle) << c.name;
        // Exact comparison of doubles works here because the expected prices are the clinic's or
        // the patient's own numbers passed through, and 20.5 and the whole numbers have exact
        // binary forms.
        EXPECT_EQ(got.priceValue, c.expected.priceValue) << c.name;
        EXPECT_EQ(got.dailyRate, c.expected.dailyRate) << c.name;
    }
}

TEST(V1PrescriptionRules, MedicineChecks)
{
    // Builds a complete form that passes the checks. A fresh one is needed for each row because
    // both the row's change and checkMedicines alter the object in place.
    auto form = []() {
        return json::Json{{"cabinMedicine", "65f2a0b1c2d3e4f506100001"}, {"cabinPotency", "200"},
            {"cabinPosology", "p1"}, {"sachitMedicine", "Sac Lac"}, {"noOfSachit", "3"}, {"sachitPosology", "s1"},
            {"vialMedicine", "Sac Lac"}, {"vialRepeat", "v1"}};
    };
    // One row of the medicine table: change spoils the complete form, the two flags are handed to
    // checkMedicines, and an empty refusal means the form is accepted. The absent and present
    // lists describe the body after an accepted check.
    struct Case {
        const char* name;
        std::function<void(json::Json&)> change;
        bool hideSachit;
        bool keepEmptySachit;
        const char* refusal;
        std::vector<const char*> absent;
        std::vector<std::pair<const char*, const char*>> present;
    };
    // A missing value comes in four shapes across these rows: JSON null, an empty string, an
    // erased key and, for the cabin medicine, the text "null". The checks have to treat them
    // alike, so keep all four when rows are changed.
    const Case cases[] = {
        {"all given", [](json::Json&) {}, false, false, "", {}, {{"cabinMedicine", "65f2a0b1c2d3e4f506100001"}}},
        // No cabin medicine: its potency and posology go too.
        {"no cabin medicine", [](json::Json& v) { v["cabinMedicine"] = nullptr; v["cabinPosology"] = nullptr; }, false,
            false, "", {"cabinMedicine", "cabinPotency", "cabinPosology"}, {}},
        {"cabin medicine 'null'", [](json::Json& v) { v["cabinMedicine"] = "null"; }, false, false, "",
            {"cabinMedicine", "cabinPotency", "cabinPosology"}, {}},
        {"no potency", [](json::Json& v) { v["cabinPotency"] = ""; }, false, false, "Cabin Potency Required", {}, {}},
        // Checked in order: the potency before the posology.
        {"no potency nor posology", [](json::Json& v) { v["cabinPotency"] = ""; v.erase("cabinPosology"); }, false,
            false, "Cabin Potency Required", {}, {}},
        {"no posology", [](json::Json& v) { v["cabinPosology"] = nullptr; }, false, false, "Cabin Posology Required", {},
            {}},
        {"no sachit count", [](json::Json& v) { v["noOfSachit"] = ""; }, false, false, "No Of Sachit Required", {}, {}},
        {"no sachit posology", [](json::Json& v) { v.erase("sachitPosology"); }, false, false,
            "Sachit Posology Required", {}, {}},
        {"cabin before sachit", [](json::Json& v) { v["cabinPosology"] = ""; v["noOfSachit"] = ""; }, false, false,
            "Cabin Posology Required", {}, {}},
        {"no sachit medicine", [](json::Json& v) { v["sachitMedicine"] = ""; v["noOfSachit"] = ""; }, false, false, "",
            {"sachitMedicine", "noOfSachit", "sachitPosology"}, {}},
        // A clinic that hides sachit sends none of it, checked or not.
        {"hidden sachit", [](json::Json& v) { v["noOfSachit"] = ""; }, true, false, "",
            {"sachitMedicine", "noOfSachit", "sachitPosology"}, {}},
        // The edit keeps an empty sachit medicine as "".
        {"edit without sachit", [](json::Json& v) { v["sachitMedicine"] = nullptr; }, false, true, "",
            {"noOfSachit", "sachitPosology"}, {{"sachitMedicine", ""}}},
    };
    for (const Case& c : cases) {
        json::Json values = form();
        c.change(values);
        EXPECT_EQ(checkMedicines(values, c.hideSachit, c.keepEmptySachit), QString::fromLatin1(c.refusal)) << c.name;
        // A refusal text has a first character, while "" starts with its terminator and goes on.
        // After a refusal the body is not examined, so what it then holds is not fixed by this
        // test.
        if (*c.refusal)
            continue;
        // The key itself must be gone: a null or an empty string left under it would still fail.
        for (const char* key : c.absent)
            EXPECT_FALSE(values.contains(key)) << c.name << " " << key;
        // The fallback "?" matches none of the expected texts, so a missing key fails the
        // comparison. That matters for the edit row, where the expected value is itself an empty
        // string.
        for (const auto& [key, text] : c.present)
            EXPECT_EQ(values.value(key, std::string("?")), std::string(text)) << c.name << " " << key;
    }
}

TEST(V1PrescriptionRules, BodyValuesAndRubrics)
{
    // A picked item is reduced to its first text, "m1"; the other three do not reach the body.
    SearchableDropDown item{QStringLiteral("m1"), QStringLiteral("sulphursulph"), QStringLiteral("Sulphur"),
        QStringLiteral("Sulph")};
    EXPECT_EQ(bodyValue(QVariant::fromValue(item)), json::Json("m1"));
    // A map is reduced to the value under its "id".
    EXPECT_EQ(bodyValue(QVariantMap{{QStringLiteral("id"), QStringLiteral("m2")}}), json::Json("m2"));
    EXPECT_EQ(bodyValue(QVariant(true)), json::Json(true));
    // Digits typed as text stay text: "15" must not turn into the number 15.
    EXPECT_EQ(bodyValue(QVariant(QStringLiteral("15"))), json::Json("15"));
    // An invalid QVariant becomes JSON null, not an empty string.
    EXPECT_TRUE(bodyValue(QVariant()).is_null());
    // The variant is valid here, but the item inside is blank, so the emptiness check has to look
    // into the item.
    EXPECT_TRUE(isEmptyValue(QVariant::fromValue(SearchableDropDown{})));

    json::Json body = json::Json::object();
    // Two rubrics still give six numbered keys, the unused four holding "". The commas inside a
    // rubric must not split it: "Mind, fear, dark, of" stays whole under rubrics2.
    putRubrics(body, {QStringLiteral("Sleep, restless"), QStringLiteral("Mind, fear, dark, of")});
    EXPECT_EQ(json::write(body), "{\"rubrics1\":\"Sleep, restless\",\"rubrics2\":\"Mind, fear, dark, of\","
                                 "\"rubrics3\":\"\",\"rubrics4\":\"\",\"rubrics5\":\"\",\"rubrics6\":\"\"}");
}
