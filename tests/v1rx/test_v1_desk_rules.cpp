// The standard edition's payment form without a screen: the bill with its
// description and chips, when a case advance counts, the calendar checks of
// the case and next appointments and the body of the payment save; the
// desks' list conditions.
#include "TestData.h"

#include "json/Json.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/clinic_calendar.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"
#include "v1/modules/clinicPayment/clinicPaymentRules.h"
#include "v1/modules/clinicPharmacy/ClinicPharmacyController.h"
#include "v1/modules/clinicPrint/ClinicPrintController.h"

#include <gtest/gtest.h>

using json::Json;
using namespace v1;

namespace {

// Ten positional arguments, seven of them doubles and two qint64, so a swapped pair still compiles
// and only shows as a wrong bill. The order is head, price, discount percent, days per unit, days,
// cost per unit, additional charges, paid, previous balance and case advance.
billCore::BillInputs inputs(const char* head, double price, double discount, qint64 unit, qint64 days, double cost,
    double additional, double paid, double previous, double advance)
{
    billCore::BillInputs in;
    in.priceHead = QString::fromLatin1(head);
    in.priceValue = price;
    in.discountPercent = discount;
    in.dayUnit = unit;
    in.days = days;
    in.costPerUnit = cost;
    in.additional = additional;
    in.paid = paid;
    in.previousBalance = previous;
    in.advance = advance;
    return in;
}

// Flattens each chip to one text, with "-" in front for a discount and "+" for a charge, so a
// single list comparison covers sign, wording, amount and order.
QStringList labels(const QList<clinicPayment::Chip>& chips)
{
    QStringList out;
    for (const clinicPayment::Chip& c : chips)
        out << (c.discount ? QStringLiteral("-") : QStringLiteral("+")) + c.label;
    return out;
}

// Takes the first record of the shared fixture and returns it by value, so a test may change its
// visit without touching another test's.
Appointment sampleVisit()
{
    return Appointment::fromJson(testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0));
}

// Fills in only the date and the status; the other fields keep their defaults. The date stays
// text, so a caller can pass a bare day or a full timestamp.
ClinicCalendar day(const char* date, const char* status)
{
    ClinicCalendar c;
    c.entryDate = QString::fromLatin1(date);
    c.entryStatus = QString::fromLatin1(status);
    return c;
}

} // namespace

// ---- the bill -------------------------------------------------------------------------

TEST(V1PaymentBill, tableOfBills)
{
    struct Case {
        const char* name;
        billCore::BillInputs in;
        // Replaces the words "Additional Charges" in the description: 50 with the remark "Courier"
        // reads "Courier : 50.0". The amounts don't depend on it.
        const char* remarks;
        // Days divided by the unit, times the cost, without rounding to whole units: 14 / 7 * 50 =
        // 100, and 10 / 4 * 40 = 100 where whole division would give 80. A unit of 0 is taken as
        // 1, so 5 days at 10 make 50.
        double medicine;
        // Medicine plus the price and additional charges, less the discount and the advance. The
        // discount is a percentage of the medicine alone: in the first row 10% of 100 is 10, so
        // 100 + 300 - 10 = 390. An advance may exceed the price and then eats into the medicine:
        // 300 + 300 - 400 = 200.
        double total;
        // Total plus the previous balance less what was paid, so 390 + 50 - 440 = 0. A negative
        // previous balance is a credit: 450 - 100 = 350. Only this figure is rounded to two
        // decimals: 3.3333 + 0.001 becomes 3.33 while the total keeps its full fraction.
        double balance;
        // Medicine is listed even at 0.0, while a zero charge or discount drops out. The price
        // appears after the advance, so 300 less 200 reads 100.0, and an advance of 400 leaves no
        // price entry at all.
        const char* description;
        // Chips cover the price and the discount; additional charges get none. The wording may
        // differ from the description: "General Visit Charges" here, "Visit Charges" there.
        QStringList chips;
    };
    // Rows differ from their neighbours in few inputs, so a failing row points at one rule. The
    // first two, for example, differ only in the 440 paid, which may change the balance but
    // neither the total nor the description.
    const Case cases[] = {
        {"consultation, discount, previous balance", inputs("consultation_charges", 300, 10, 7, 14, 50, 0, 0, 50, 0), "", 100,
            390, 440, "PHARMACY TOTAL [Medicine Charges : 100.0 + Consultation Charges : 300.0 - Discount Amount : 10.0]",
            {"+Consultation Charges @ 300.0", "-10.0% Discount @ 10.0"}},
        {"paid in full", inputs("consultation_charges", 300, 10, 7, 14, 50, 0, 440, 50, 0), "", 100, 390, 0,
            "PHARMACY TOTAL [Medicine Charges : 100.0 + Consultation Charges : 300.0 - Discount Amount : 10.0]",
            {"+Consultation Charges @ 300.0", "-10.0% Discount @ 10.0"}},
        {"case advance off the consultation", inputs("consultation_charges", 300, 0, 1, 0, 0, 0, 0, 0, 200), "", 0, 100, 100,
            "PHARMACY TOTAL [Medicine Charges : 0.0 + Consultation Charges : 100.0]", {"+Consultation Charges @ 100.0"}},
        {"an advance above the consultation lowers the bill", inputs("consultation_charges", 300, 0, 1, 10, 30, 0, 0, 0, 400),
            "", 300, 200, 200, "PHARMACY TOTAL [Medicine Charges : 300.0]", {}},
        {"re-activation", inputs("reactivation", 250, 0, 15, 30, 300, 0, 100, 0, 0), "", 600, 850, 750,
            "PHARMACY TOTAL [Medicine Charges : 600.0 + Re-Activation Charges : 250.0]", {"+Re-activation Charges @ 250.0"}},
        {"any other head is a general visit", inputs("visit_charges", 150, 0, 1, 15, 20, 0, 0, -100, 0), "", 300, 450, 350,
            "PHARMACY TOTAL [Medicine Charges : 300.0 + Visit Charges : 150.0]", {"+General Visit Charges @ 150.0"}},
        {"additional charges without remarks", inputs("visit_charges", 0, 0, 1, 0, 0, 50, 0, 0, 0), "", 0, 50, 50,
            "PHARMACY TOTAL [Medicine Charges : 0.0 + Additional Charges : 50.0]", {}},
        {"additional charges with remarks", inputs("visit_charges", 0, 0, 1, 0, 0, 50, 0, 0, 0), "Courier", 0, 50, 50,
            "PHARMACY TOTAL [Medicine Charges : 0.0 + Courier : 50.0]", {}},
        {"days not a multiple: real division", inputs("visit_charges", 0, 12.5, 4, 10, 40, 0, 0, 0, 0), "", 100, 87.5, 87.5,
            "PHARMACY TOTAL [Medicine Charges : 100.0 - Discount Amount : 12.5]", {"-12.5% Discount @ 12.5"}},
        {"a unit of 0 counts as single days", inputs("visit_charges", 0, 0, 0, 5, 10, 0, 0, 0, 0), "", 50, 50, 50,
            "PHARMACY TOTAL [Medicine Charges : 50.0]", {}},
        {"balance rounded to two decimals", inputs("visit_charges", 0, 0, 3, 1, 10, 0, 0, 0.001, 0), "", 1.0 / 3 * 10, 1.0 / 3 * 10,
            3.33, "PHARMACY TOTAL [Medicine Charges : 3.333333]", {}},
    };
    for (const Case& c : cases) {
        const clinicPayment::Calculation r = clinicPayment::calculate(c.in, QString::fromLatin1(c.remarks));
        // The double comparison allows a few units in the last place, which the row with a third
        // of a unit needs. These checks don't abort, so one bad row doesn't hide the rest, and the
        // row's name is printed with the failure.
        EXPECT_DOUBLE_EQ(r.bill.medicine, c.medicine) << c.name;
        EXPECT_DOUBLE_EQ(r.bill.total, c.total) << c.name;
        EXPECT_DOUBLE_EQ(r.bill.currentBalance, c.balance) << c.name;
        EXPECT_EQ(r.description.toStdString(), c.description) << c.name;
        EXPECT_EQ(labels(r.chips), c.chips) << c.name;
    }
}

TEST(V1PaymentBill, caseAdvanceCountsOnlyOnTheChronicDateOfACaseVisit)
{
    Appointment v = sampleVisit();
    // Makes the dates agree whatever the fixture holds, so the next two checks differ only in the
    // entry type.
    v.patient.chronicDate = v.appointDate;
    v.entryType = QStringLiteral("case");
    EXPECT_TRUE(clinicPayment::caseAdvanceApplies(v));
    v.entryType = QStringLiteral("en");
    EXPECT_FALSE(clinicPayment::caseAdvanceApplies(v));
    v.entryType = QStringLiteral("case");
    // The type is "case" again, so only the moved date can turn the answer to false: both
    // conditions have to hold.
    v.patient.chronicDate = DateTime::parseIso("2023-09-01T00:00:00.000Z");
    EXPECT_FALSE(clinicPayment::caseAdvanceApplies(v));
}

// ---- the save -------------------------------------------------------------------------

namespace {

// A form that saves as it stands, with nothing paid and no appointment ticked. A test changes just
// the members its rule depends on and then calls save(), which reads them at that moment.
struct SaveFixture {
    Appointment visit = sampleVisit();
    // One day of each status, in a row. A date outside these three has no entry, which is refused
    // with another message than a day marked OFF.
    QList<ClinicCalendar> calendar{day("2025-03-10", "FULL"), day("2025-03-11", "HALF"), day("2025-03-12", "OFF")};
    clinicPayment::SaveContext context;
    QVariantMap values;

    SaveFixture()
    {
        context.askFutureApp = true;
        // Day limits for case appointments only: a FULL day sends 12, a HALF day 5. The next
        // appointment's limits, 40 and 20 in the expectations below, are different figures.
        context.caseAppFullDayLimit = 12;
        context.caseAppHalfDayLimit = 5;
        context.useSorting = true;
        // Goes into the body as nowNetBalance unchanged: the plain payment test pays 400 and still
        // expects 440. The bill total on the next line becomes the debit amount.
        context.netBalance = 440;
        context.billTotal = 390;
        context.description = QStringLiteral("PHARMACY TOTAL [Medicine Charges : 100.0]");
        // Date and time are handed in rather than read from the clock, so the transDate and
        // transTime of the expected body stay fixed.
        context.today = QStringLiteral("2025-03-09");
        context.nowTime = QStringLiteral("101530");
        // Values as the form holds them: numbers are text, an empty paidAmount means nothing paid
        // and an invalid QVariant means no method chosen. Both dates are filled in although both
        // flags are false, so the flag and not the date decides whether an appointment is sent.
        values = {{QStringLiteral("vialDays"), QStringLiteral("14")}, {QStringLiteral("costPerDay"), QStringLiteral("50.0")},
            {QStringLiteral("paidAmount"), QStringLiteral("")}, {QStringLiteral("paymentMethod"), QVariant()},
            {QStringLiteral("futureApp"), false}, {QStringLiteral("appointDate"), QStringLiteral("2025-03-10")},
            {QStringLiteral("caseApp"), false}, {QStringLiteral("caseAppointDate"), QStringLiteral("2025-03-10")},
            {QStringLiteral("caseAdvanceAmt"), QStringLiteral("500.0")}, {QStringLiteral("casePaymentMethod"), QVariant()}};
    }
    clinicPayment::SaveOutcome save() const { return clinicPayment::saveBody(visit, calendar, values, context); }
};

} // namespace

TEST(V1PaymentSave, plainPaymentBodyKeysInOrder)
{
    SaveFixture f;
    f.values[QStringLiteral("paidAmount")] = QStringLiteral("400");
    f.values[QStringLiteral("paymentMethod")] = QStringLiteral("pm-cash");
    const clinicPayment::SaveOutcome out = f.save();
    // Stops the test here when the save is refused, since the body is dereferenced below and
    // reading an empty optional is undefined behaviour.
    ASSERT_TRUE(out.body) << out.refusal.toStdString();
    // Parsing and writing the expected text again removes its line breaks and spaces, so the
    // comparison is about keys, their order and value types. Note that vialDays and dayPrice stay
    // text while the amounts are numbers. The debit carries the whole bill of 390, the credit the
    // 400 actually paid.
    const Json expected = json::parse(std::string_view(R"({
        "patient": "65a1f0c2e4b0a1b2c3d51001", "patientName": "Harpreet Singh Gill", "whatsAppNumber": "+919815012345",
        "nowNetBalance": 440.0, "appointId": "65a1f0c2e4b0a1b2c3d61001", "transDate": "2025-03-09", "transTime": "101530",
        "skipMiddleWare": true, "useSorting": true, "memberInfo": {"dayPrice": "50.0"},
        "appData": {"vialDays": "14", "paySortId": "65a1f0c2e4b0a1b2c3d4b001", "isPaymentDone": true},
        "debitData": {"memberId": "65a1f0c2e4b0a1b2c3d51001", "transAmount": 390.0, "transDate": "2025-03-09",
            "transTime": "101530", "transDescription": "PHARMACY TOTAL [Medicine Charges : 100.0]", "transType": "Debit",
            "transSource": "Payment", "entryType": "Service"},
        "creditData1": {"memberId": "65a1f0c2e4b0a1b2c3d51001", "transDate": "2025-03-09", "transTime": "101530",
            "transAmount": 400.0, "transDescription": "PAID AMOUNT FOR PHARMACY TOTAL [Medicine Charges : 100.0]",
            "transType": "Credit", "transSource": "Payment", "entryType": "Service", "transPaymentMethod": "pm-cash"}})"));
    EXPECT_EQ(json::write(*out.body), json::write(expected));
}

TEST(V1PaymentSave, appointmentsAndRefusals)
{
    struct Case {
        const char* name;
        // Changes a fresh SaveFixture before the save; the rest of the form keeps its defaults.
        std::function<void(SaveFixture&)> setUp;
        const char* refusal; // "" when the body goes out
        std::function<void(const Json&)> check;
    };
    // Stands in for the check of refused cases. An empty std::function would throw if such a case
    // unexpectedly produced a body; this one lets the refusal comparison report it.
    const auto none = [](const Json&) {};
    const Case cases[] = {
        {"nothing paid: no credit, no method needed", [](SaveFixture&) {}, "",
            [](const Json& b) {
                // With paidAmount empty the credit entry is left out entirely, not sent with an
                // amount of 0, and the missing payment method is no obstacle.
                EXPECT_FALSE(b.contains("creditData1"));
                EXPECT_FALSE(b.contains("caseApp"));
                EXPECT_FALSE(b.contains("futureApp"));
            }},
        {"half a rupee paid needs a method",
            [](SaveFixture& f) { f.values[QStringLiteral("paidAmount")] = QStringLiteral("0.5"); }, "Payment Method Required",
            none},
        {"the text null is no method",
            [](SaveFixture& f) {
                f.values[QStringLiteral("paidAmount")] = QStringLiteral("10");
                f.values[QStringLiteral("paymentMethod")] = QStringLiteral("null");
            },
            "Payment Method Required", none},
        {"next appointment on a full day",
            [](SaveFixture& f) { f.values[QStringLiteral("futureApp")] = true; }, "",
            [](const Json& b) {
                // The default date 2025-03-10 is a FULL day, hence the limit of 40 and the end
                // time of 17:00. The comparison is on the written text, so the key order counts
                // too.
                EXPECT_EQ(json::write(b.at("futureApp")),
                    R"({"patient":"65a1f0c2e4b0a1b2c3d51001","patientCategory":"65a1f0c2e4b0a1b2c3d4c001","patientCategoryName":"General","useDayLimit":40,"cabin":"65a1f0c2e4b0a1b2c3d4b001","appointDate":"2025-03-10","appointTime":"09:00","appointEndTime":"17:00","entryType":"en"})");
            }},
        {"next appointment on a half day",
            [](SaveFixture& f) {
                f.values[QStringLiteral("futureApp")] = true;
                f.values[QStringLiteral("appointDate")] = QStringLiteral("2025-03-11");
            },
            "",
            [](const Json& b) {
                // A HALF day changes two fields together: the limit falls from 40 to 20 and the
                // end moves from 17:00 to 13:00.
                EXPECT_EQ(b.at("futureApp").at("useDayLimit"), 20);
                EXPECT_EQ(b.at("futureApp").at("appointEndTime"), "13:00");
            }},
        {"next appointment on a holiday",
            [](SaveFixture& f) {
                f.values[QStringLiteral("futureApp")] = true;
                f.values[QStringLiteral("appointDate")] = QStringLiteral("2025-03-12");
            },
            "Selected Date is a HOLIDAY", none},
        {"next appointment past the calendar",
            [](SaveFixture& f) {
                f.values[QStringLiteral("futureApp")] = true;
                f.values[QStringLiteral("appointDate")] = QStringLiteral("2025-04-30");
            },
            "No Calendar Record Found", none},
        {"a clinic that does not ask never sends it",
            [](SaveFixture& f) {
                f.context.askFutureApp = false;
                f.values[QStringLiteral("futureApp")] = true;
                // A holiday on purpose: with the clinic's setting off, the ticked appointment is
                // neither sent nor checked against the calendar, otherwise this save would be
                // refused.
                f.values[QStringLiteral("appointDate")] = QStringLiteral("2025-03-12");
            },
            "", [](const Json& b) { EXPECT_FALSE(b.contains("futureApp")); }},
        {"case appointment only for acute patients",
            [](SaveFixture& f) { f.values[QStringLiteral("caseApp")] = true; }, "",
            [](const Json& b) { EXPECT_FALSE(b.contains("caseApp")); }},
        {"case appointment on a half day with its advance",
            [](SaveFixture& f) {
                // The sample visit's patient isn't acute, as the case before this one shows by
                // having its tick dropped without a refusal, so the type must be set for a case
                // appointment to be sent.
                f.visit.patient.patientType = QStringLiteral("ACUTE");
                f.values[QStringLiteral("caseApp")] = true;
                f.values[QStringLiteral("caseAppointDate")] = QStringLiteral("2025-03-11");
                f.values[QStringLiteral("casePaymentMethod")] = QStringLiteral("pm-upi");
            },
            "",
            [](const Json& b) {
                // The advance arrives as the text "500.0" and leaves as a number. Unlike the next
                // appointment, a case appointment has no appointEndTime, even on a HALF day.
                EXPECT_EQ(json::write(b.at("caseApp")),
                    R"({"patient":"65a1f0c2e4b0a1b2c3d51001","patientCategory":"65a1f0c2e4b0a1b2c3d4c001","patientCategoryName":"General","useDayLimit":5,"cabin":"65a1f0c2e4b0a1b2c3d4b001","appointDate":"2025-03-11","appointTime":"09:00","entryType":"case","caseAdvanceAmt":500.0,"casePaymentMethod":"pm-upi","paySortId":"65a1f0c2e4b0a1b2c3d4b001"})");
            }},
        {"case advance without its method",
            [](SaveFixture& f) {
                f.visit.patient.patientType = QStringLiteral("ACUTE");
                // The form's defaults do the rest: an advance of 500.0 and no case payment method.
                f.values[QStringLiteral("caseApp")] = true;
            },
            "Case Appointment Payment Method Required", none},
        {"case advance of 0 needs no method",
            [](SaveFixture& f) {
                f.visit.patient.patientType = QStringLiteral("ACUTE");
                f.values[QStringLiteral("caseApp")] = true;
                f.values[QStringLiteral("caseAdvanceAmt")] = QStringLiteral("0");
            },
            "",
            [](const Json& b) {
                // An advance of 0 is still sent as 0.0 rather than left out, and the default FULL
                // day gives the limit of 12.
                EXPECT_EQ(b.at("caseApp").at("caseAdvanceAmt"), 0.0);
                EXPECT_EQ(b.at("caseApp").at("useDayLimit"), 12);
            }},
        {"case appointment on a holiday",
            [](SaveFixture& f) {
                f.visit.patient.patientType = QStringLiteral("ACUTE");
                f.values[QStringLiteral("caseApp")] = true;
                // The advance of 500.0 has no method here either, yet the holiday is what gets
                // reported: the calendar is checked before the case payment method. Swapping those
                // checks would change this refusal and the next.
                f.values[QStringLiteral("caseAppointDate")] = QStringLiteral("2025-03-12");
            },
            "Selected Case Appointment Date is a HOLIDAY", none},
        {"case appointment before the calendar",
            [](SaveFixture& f) {
                f.visit.patient.patientType = QStringLiteral("ACUTE");
                f.values[QStringLiteral("caseApp")] = true;
                f.values[QStringLiteral("caseAppointDate")] = QStringLiteral("2025-03-01");
            },
            "No Calendar Record Found", none},
    };
    for (const Case& c : cases) {
        // Built anew for each case, so changes made by one setUp can't leak into the next.
        SaveFixture f;
        c.setUp(f);
        const clinicPayment::SaveOutcome out = f.save();
        EXPECT_EQ(out.refusal.toStdString(), c.refusal) << c.name;
        // A body and a refusal exclude each other: an empty refusal must come with a body, any
        // other text without one.
        EXPECT_EQ(out.body.has_value(), QString::fromLatin1(c.refusal).isEmpty()) << c.name;
        if (out.body)
            c.check(*out.body);
    }
}

TEST(V1PaymentSave, calendarEntriesByDay)
{
    // The first entry carries a time and must still match the bare day. The two entries for
    // 2025-03-11 disagree so that the result shows which one wins.
    const QList<ClinicCalendar> calendar{day("2025-03-10T00:00:00.000Z", "FULL"), day("2025-03-11", "HALF"),
        day("2025-03-11", "OFF")};
    EXPECT_EQ(clinicPayment::calendarStatus(calendar, QStringLiteral("2025-03-10")), QStringLiteral("FULL"));
    EXPECT_EQ(clinicPayment::calendarStatus(calendar, QStringLiteral("2025-03-11")), QStringLiteral("HALF")); // the first
    // A day without an entry gives an empty optional rather than an empty status; an empty date or
    // an empty calendar does the same.
    EXPECT_FALSE(clinicPayment::calendarStatus(calendar, QStringLiteral("2025-03-13")));
    EXPECT_FALSE(clinicPayment::calendarStatus(calendar, QString()));
    EXPECT_FALSE(clinicPayment::calendarStatus({}, QStringLiteral("2025-03-10")));
}

// ---- the lists ------------------------------------------------------------------------

TEST(V1DeskLists, conditions)
{
    // The $lte bound keeps unpaid visits of earlier days in the list. An empty doctor id leaves
    // the cabin condition out instead of matching an empty cabin.
    EXPECT_EQ(json::write(ClinicPaymentController::paymentWhere(QStringLiteral("2025-03-09"), QString())),
        R"({"$and":[{"appointDate":{"$lte":"2025-03-09"}},{"appStatus":"CHECKOUT"},{"isPaymentDone":false},{"status":1}]})");
    EXPECT_EQ(json::write(ClinicPaymentController::paymentWhere(QStringLiteral("2025-03-09"), QStringLiteral("doc-1"))),
        R"({"$and":[{"appointDate":{"$lte":"2025-03-09"}},{"appStatus":"CHECKOUT"},{"isPaymentDone":false},{"cabin":"doc-1"},{"status":1}]})");
    // The flag adds the isPaymentDone condition, so pharmacy work waits for payment; with false,
    // as below, paid and unpaid visits are both listed.
    EXPECT_EQ(json::write(ClinicPharmacyController::pendingWhere(QStringLiteral("2025-03-09"), true, QStringLiteral("doc-1"))),
        R"({"$and":[{"appointDate":{"$lte":"2025-03-09"}},{"appStatus":"CHECKOUT"},{"isPharmacyDone":false},{"isPaymentDone":true},{"cabin":"doc-1"},{"status":1}]})");
    EXPECT_EQ(json::write(ClinicPharmacyController::pendingWhere(QStringLiteral("2025-03-09"), false, QString())),
        R"({"$and":[{"appointDate":{"$lte":"2025-03-09"}},{"appStatus":"CHECKOUT"},{"isPharmacyDone":false},{"status":1}]})");
    // Both ends of the range are inclusive, and the pair sits in an $and of its own inside the
    // outer one.
    EXPECT_EQ(json::write(ClinicPrintController::printWhere(QStringLiteral("2025-03-01"), QStringLiteral("2025-03-09"))),
        R"({"$and":[{"$and":[{"appointDate":{"$gte":"2025-03-01"}},{"appointDate":{"$lte":"2025-03-09"}}]},{"appStatus":"CHECKOUT"},{"status":1}]})");
    // The text "null" as the start drops the whole date condition, including the end date that was
    // given.
    EXPECT_EQ(json::write(ClinicPrintController::printWhere(QStringLiteral("null"), QStringLiteral("2025-03-09"))),
        R"({"$and":[{"appStatus":"CHECKOUT"},{"status":1}]})");
}

TEST(V1DeskLists, teleVisitsLastEachGroupInOrder)
{
    QList<Appointment> visits;
    for (const char* kind : {"topd", "en", "topd", "case", "en"}) {
        Appointment a;
        // The size before appending serves as the id, so ids are the original positions: "topd"
        // visits get 0 and 2, the others 1, 3 and 4.
        a.id = QString::number(visits.size());
        a.entryType = QString::fromLatin1(kind);
        visits << a;
    }
    QStringList order;
    for (const Appointment& a : ClinicPaymentController::teleLast(visits))
        order << a.id;
    // The "topd" visits move to the end and both groups keep their original order, so this is a
    // stable split and not a sort by type.
    EXPECT_EQ(order, (QStringList{"1", "3", "4", "0", "2"}));
}

TEST(V1DeskLists, printDocumentArguments)
{
    const QVariantMap medicine = ClinicPrintController::documentArguments(QStringLiteral("visit-1"), QStringLiteral("patient-1"),
        QStringLiteral("a@example.in"), QStringLiteral("9815012345"), QStringLiteral("Medicine"));
    // Compares the whole map, so an added or missing argument fails as well. The two ids are
    // easily confused: the patient goes to selectedId, the visit to appId.
    EXPECT_EQ(medicine, (QVariantMap{{"callBack", "/dashboard/clinic-print?tab=0"}, {"selectedId", "patient-1"},
                            {"selectedType", "medicineSlip"}, {"useEmail", "a@example.in"}, {"useContact", "9815012345"},
                            {"nowBalance", 0}, {"appId", "visit-1"}}));
    const QVariantMap payment = ClinicPrintController::documentArguments(QStringLiteral("visit-1"), QStringLiteral("patient-1"),
        QString(), QString(), QStringLiteral("Payment"));
    // Only the slip type is checked here: "Payment" selects paymentSlip where "Medicine" selected
    // medicineSlip.
    EXPECT_EQ(payment.value(QStringLiteral("selectedType")).toString(), QStringLiteral("paymentSlip"));
}
