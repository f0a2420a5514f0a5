// The professional repeat's bill as a table: medicine charged by days at the
// cost of a unit of days (unrounded), the rounded discount, additional
// charges, the previous balance or advance, the paid amount, and the seven
// bill lines sent with the transactions.
#include "lockedFiles/repeatBill.h"
#include "modules/allPatients/AllPatientsController.h"

#include <gtest/gtest.h>

namespace {

// One row gives the inputs of a repeat bill and the figures and titles it must produce. The
// expected values follow one chain: medicine, less the discount, plus additional charges is the
// total; the total plus the previous amount is payable; payable less the paid amount is the
// balance. Rows are filled by position, so a new field has to go into the same place in every row.
struct Case {
    const char* name;
    // Number of days that cost pays for, so 300 for a unit of 3 means 100 a day.
    qint64 unit;
    double cost;
    qint64 days;
    double discount;
    double additional;
    // Positive for a balance still owed, negative for an advance: -500 turns a total of 975 into
    // 475 payable.
    double previous;
    double paid;
    // expected
    double medicine;
    // The discount as an amount rounded to two decimals; 10% of 428.571... gives 42.86.
    double off;
    // Not rounded: with additional charges of 1.005 it stays 1.005, while the payable amount
    // beside it is 1.0.
    double total;
    double payable;
    // Goes negative when more is paid than is payable, as in 475 - 1000 = -525.
    double balance;
    const char* medicineTitle;
    const char* discountTitle;
};

// The per-day price in the title is for display: 100 / 3 reads 33.33, yet the medicine is still
// exactly 1000 for 30 days. Whole prices show no decimals, while the percentage keeps one even
// when it is 0.
const Case cases[] = {
    {"unit 3, discount, additional, previous balance, paid 0", 3, 300, 30, 10, 50, 200, 0, 3000, 300, 2750, 2950, 2950,
        "Medicine Charges [100 * 30 Day(s)]", "Medicine Discount [10.0%]"},
    {"per-day price of a third written with two decimals", 3, 100, 30, 10, 0, 0, 0, 1000, 100, 900, 900, 900,
        "Medicine Charges [33.33 * 30 Day(s)]", "Medicine Discount [10.0%]"},
    {"days not a multiple: medicine kept unrounded", 7, 100, 30, 10, 0, 0, 100, 30.0 / 7.0 * 100.0, 42.86,
        30.0 / 7.0 * 100.0 - 42.86, 385.71, 285.71, "Medicine Charges [14.29 * 30 Day(s)]", "Medicine Discount [10.0%]"},
    {"advance of 500 and a payment above the amount payable", 15, 450, 30, 5, 120, -500, 1000, 900, 45, 975, 475, -525,
        "Medicine Charges [30 * 30 Day(s)]", "Medicine Discount [5.0%]"},
    {"fractional discount percentage", 7, 350, 30, 12.5, 0, 250, 2000, 1500, 187.5, 1312.5, 1562.5, -437.5,
        "Medicine Charges [50 * 30 Day(s)]", "Medicine Discount [12.5%]"},
    {"a true half of a paisa rounds away from zero", 1, 1.25, 1, 10, 0, 0, 0, 1.25, 0.13, 1.12, 1.12, 1.12,
        "Medicine Charges [1.25 * 1 Day(s)]", "Medicine Discount [10.0%]"},
    {"1.005 is stored below the half and rounds down", 1, 0, 0, 0, 1.005, 0, 0, 0, 0, 1.005, 1.0, 1.0,
        "Medicine Charges [0 * 0 Day(s)]", "Medicine Discount [0.0%]"},
    {"a day unit of 0 prices single days", 0, 20, 30, 0, 0, 0, 600, 600, 0, 600, 600, 0,
        "Medicine Charges [20 * 30 Day(s)]", "Medicine Discount [0.0%]"},
};

TEST(RepeatBill, professionalTable)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        repeatBill::Input in;
        in.daysUnit = c.unit;
        in.costPerDay = c.cost;
        in.medicineDays = c.days;
        in.discountPercent = c.discount;
        in.additionalCharges = c.additional;
        in.previousBalance = c.previous;
        in.paidAmount = c.paid;
        const repeatBill::Professional p = repeatBill::professional(in);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so 30.0 / 7.0 * 100.0 need not be
        // computed in the same order as in the bill.
        EXPECT_DOUBLE_EQ(p.bill.medicine, c.medicine);
        EXPECT_DOUBLE_EQ(p.bill.discount, c.off);
        EXPECT_DOUBLE_EQ(p.bill.total, c.total);
        EXPECT_DOUBLE_EQ(p.bill.finalPayable, c.payable);
        EXPECT_DOUBLE_EQ(p.bill.currentBalance, c.balance);
        // ASSERT rather than EXPECT, because the indexes 3, 4 and 6 below would run past a shorter
        // list. A failure here ends the whole test, so later rows are not tried.
        ASSERT_EQ(p.lines.size(), 7);
        EXPECT_EQ(p.lines[3].title.toStdString(), c.medicineTitle);
        EXPECT_EQ(p.lines[6].title.toStdString(), c.discountTitle);
        EXPECT_DOUBLE_EQ(p.lines[3].amount, c.medicine);
        EXPECT_DOUBLE_EQ(p.lines[4].amount, c.additional);
        EXPECT_DOUBLE_EQ(p.lines[6].amount, c.off);
    }
}

// The seven lines in order, with the visit charges and the booking fee at 0,
// and the remarks only on the additional charges.
TEST(RepeatBill, linesAndTheirWireForm)
{
    repeatBill::Input in;
    in.daysUnit = 15;
    in.costPerDay = 450;
    in.medicineDays = 30;
    in.discountPercent = 10;
    in.additionalCharges = 80;
    for (const char* remarks : {"Courier to Mohali", ""}) {
        in.additionalRemarks = QString::fromUtf8(remarks);
        const repeatBill::Professional p = repeatBill::professional(in);
        json::Json wire = json::Json::array();
        for (const auto& line : p.lines)
            wire.push_back(billCore::calculationFactorToMap(line));
        // Blank remarks fall back to the line's own title, so this line goes out with remarks in
        // both passes.
        const std::string additionalRemarks = *remarks ? remarks : "Additional Charges";
        const json::Json expected = json::Json::array({
            {{"title", "Consultation Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Re-Consultation Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "General Visit Charges"}, {"amount", 0.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Medicine Charges [30 * 30 Day(s)]"}, {"amount", 900.0}, {"symbol", "PLUS"}, {"remarks", ""}},
            {{"title", "Additional Charges"}, {"amount", 80.0}, {"symbol", "PLUS"}, {"remarks", additionalRemarks}},
            {{"title", "Adjustable Booking Fee"}, {"amount", 0.0}, {"symbol", "MINUS"}, {"remarks", ""}},
            {{"title", "Medicine Discount [10.0%]"}, {"amount", 90.0}, {"symbol", "MINUS"}, {"remarks", ""}},
        });
        // Comparing the dumped text also pins the number type: a double prints as 900.0, an
        // integer as 900.
        EXPECT_EQ(wire.dump(), expected.dump());
    }
}

TEST(RepeatBill, medicineDaysMultiples)
{
    struct Days {
        const char* text;
        qint64 unit;
        const char* error;
    };
    const Days cases[] = {
        {"30", 15, ""},
        {"20", 15, "Only multiples of 15 are acceptable"},
        {"7", 1, ""},
        {"31", 3, "Only multiples of 3 are acceptable"},
        {"30.5", 3, ""}, // not a whole number: left to the numeric check
        {"abc", 3, ""},
        {"", 3, ""},
    };
    // An empty text means the input is accepted. 20 leaves 5 over a unit of 15 and 31 leaves 1
    // over a unit of 3, so both are refused with the unit named in the message.
    for (const Days& d : cases)
        EXPECT_EQ(AllPatientsController::medicineDaysValidator(QString::fromUtf8(d.text), d.unit).toStdString(), d.error)
            << d.text << " / " << d.unit;
}

} // namespace
