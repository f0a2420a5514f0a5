// The bill of a finished visit as both editions charge it: each line, the
// discount, the advance, the previous balance and the rounding, as tables.
#include "lockedFiles/billCore.h"

#include <gtest/gtest.h>

using namespace billCore;

namespace {

// One row of a text table: the number given and the exact text expected for it.
struct TextCase {
    double value;
    const char* text;
};

// Rounding looks at the double as stored, not at the decimal typed in the source. 1.005 is held as
// about 1.00499999999999989 and so gives 1.00, while 0.005 is held slightly above the half and
// gives 0.01. A result that rounds to zero loses its minus sign, as -0.001 shows.
TEST(BillCoreText, fixedTwoRoundsHalvesAwayFromZeroOnTheStoredValue)
{
    const TextCase cases[] = {
        {0.125, "0.13"},      // exactly representable: a true half goes up
        {-0.125, "-0.13"},    // and away from zero below it
        {1.005, "1.00"},      // stored just below the half
        {2.675, "2.67"},      // stored just below as well
        {33.3333333, "33.33"},
        {0.005, "0.01"},      // stored just above
        {-0.001, "0.00"},
        {1250, "1250.00"},
        {300.00333333333333, "300.00"},
        {0, "0.00"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(fixed2(c.value).toStdString(), c.text) << c.value;
    // round2 returns a number by the same rule as the text, so what is calculated and what is
    // shown agree to the cent.
    EXPECT_DOUBLE_EQ(round2(0.125), 0.13);
    EXPECT_DOUBLE_EQ(round2(1.005), 1.0);
}

TEST(BillCoreText, plainDecimalKeepsOneDecimalForWholeNumbers)
{
    // 0.1 + 0.2 is held as about 0.30000000000000004, so this row checks that the noise in the
    // last binary digits does not reach the text. 33.33 keeps both of its decimals.
    const TextCase cases[] = {
        {1250, "1250.0"}, {12.5, "12.5"}, {10, "10.0"}, {0, "0.0"}, {-440, "-440.0"}, {0.1 + 0.2, "0.3"},
        {33.33, "33.33"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(plainDecimal(c.value).toStdString(), c.text) << c.value;
}

TEST(BillCoreText, perDayPriceDaysAndTitles)
{
    // The unit price is divided by the days in the unit, 300 / 15 = 20. A whole result has no
    // decimals here, unlike plainDecimal, which would write 20.0.
    EXPECT_EQ(perDayPriceText(300, 15), "20");
    EXPECT_EQ(perDayPriceText(100, 3), "33.33");
    EXPECT_EQ(perDayPriceText(50, 0), "50"); // no day unit: single days
    EXPECT_EQ(discountLineTitle(10), "Medicine Discount [10.0%]");
    EXPECT_EQ(discountLineTitle(12.5), "Medicine Discount [12.5%]");

    // Text that is not a number counts as 0 days instead of failing. Blanks around a number are
    // ignored and a fraction is cut off, not rounded, so 12.7 gives 12.
    const std::pair<const char*, qint64> days[] = {{"", 0}, {"null", 0}, {"abc", 0}, {"30", 30}, {" 14 ", 14}, {"12.7", 12}};
    for (const auto& [text, expected] : days)
        EXPECT_EQ(daysFromText(QString::fromLatin1(text)), expected) << text;
}

// ---- the professional bill ----

struct BillCase {
    // Shown by SCOPED_TRACE when a check of this row fails.
    const char* name;
    // Inputs that a row does not name keep the defaults of BillInputs.
    BillInputs in;
    // The title shows the rounded price per day, but the amount is worked out from the unrounded
    // one: 50 / 7 is shown as 7.14, while 14 days still cost 100 and not 99.96.
    const char* medicineTitle;
    // Amounts that a row leaves out are expected to be 0, so a charge that lands on the wrong line
    // fails the row.
    Bill out;
};

// The price head decides which visit line gets priceValue: consultation_charges, reactivation, or
// the general visit for other text. The total stays unrounded and the payable is rounded. In the
// discount row 333.3333 - 33.33 = 300.0033 becomes 300. With a part payment, 400 + 250 owed gives
// 650, and 500 paid leaves 150.
TEST(BillCoreProfessional, linesTotalsAndBalances)
{
    const BillCase cases[] = {
        {"consultation head, 30 days of a 15-day unit",
            {.priceHead = "consultation_charges", .priceValue = 300, .dayUnit = 15, .days = 30, .costPerUnit = 300},
            "Medicine Charges [20 * 30 Day(s)]",
            {.consultation = 300, .medicine = 600, .total = 900, .finalPayable = 900, .currentBalance = 900}},
        {"a third of a unit price",
            {.priceHead = "reactivation", .priceValue = 150, .dayUnit = 3, .days = 3, .costPerUnit = 100},
            "Medicine Charges [33.33 * 3 Day(s)]",
            {.reConsultation = 150, .medicine = 100, .total = 250, .finalPayable = 250, .currentBalance = 250}},
        {"other head is a general visit, empty head too",
            {.priceHead = "", .priceValue = 50, .dayUnit = 1, .days = 0, .costPerUnit = 20},
            "Medicine Charges [20 * 0 Day(s)]",
            {.generalVisit = 50, .total = 50, .finalPayable = 50, .currentBalance = 50}},
        {"discount on medicine only, total not rounded",
            {.priceHead = "gen_visit_charges", .priceValue = 0, .discountPercent = 10, .dayUnit = 3, .days = 10,
                .costPerUnit = 100},
            "Medicine Charges [33.33 * 10 Day(s)]",
            {.medicine = 1000.0 / 3.0, .discount = 33.33, .total = 1000.0 / 3.0 - 33.33, .finalPayable = 300,
                .currentBalance = 300}},
        {"previous balance owed and a part paid",
            {.priceHead = "consultation_charges", .priceValue = 300, .dayUnit = 7, .days = 14, .costPerUnit = 50,
                .paid = 500, .previousBalance = 250},
            "Medicine Charges [7.14 * 14 Day(s)]",
            {.consultation = 300, .medicine = 100, .total = 400, .finalPayable = 650, .currentBalance = 150}},
        {"advance balance lowers the payable",
            {.priceHead = "consultation_charges", .priceValue = 300, .dayUnit = 1, .days = 0, .costPerUnit = 0,
                .previousBalance = -300},
            "Medicine Charges [0 * 0 Day(s)]",
            {.consultation = 300, .total = 300, .finalPayable = 0, .currentBalance = 0}},
        {"adjustable booking fee is a line of its own",
            {.priceHead = "consultation_charges", .priceValue = 300, .dayUnit = 1, .days = 10, .costPerUnit = 20,
                .additional = 50, .advance = 200},
            "Medicine Charges [20 * 10 Day(s)]",
            {.consultation = 300, .medicine = 200, .advance = 200, .total = 350, .finalPayable = 350, .currentBalance = 350}},
        {"rounding of payable, then of balance",
            {.priceHead = "x", .priceValue = 0.005, .dayUnit = 1, .paid = 0.004},
            "Medicine Charges [0 * 0 Day(s)]",
            {.generalVisit = 0.005, .total = 0.005, .finalPayable = 0.01, .currentBalance = 0.01}},
        {"day unit 0 charges single days",
            {.priceHead = "consultation_charges", .priceValue = 0, .dayUnit = 0, .days = 5, .costPerUnit = 10},
            "Medicine Charges [10 * 5 Day(s)]",
            {.medicine = 50, .total = 50, .finalPayable = 50, .currentBalance = 50}},
    };
    for (const BillCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Called without rules, calculate uses the professional ones; the standard test further
        // down passes its own.
        const Bill b = calculate(c.in);
        EXPECT_DOUBLE_EQ(b.consultation, c.out.consultation);
        EXPECT_DOUBLE_EQ(b.reConsultation, c.out.reConsultation);
        EXPECT_DOUBLE_EQ(b.generalVisit, c.out.generalVisit);
        EXPECT_DOUBLE_EQ(b.medicine, c.out.medicine);
        EXPECT_DOUBLE_EQ(b.discount, c.out.discount);
        EXPECT_DOUBLE_EQ(b.advance, c.out.advance);
        EXPECT_DOUBLE_EQ(b.total, c.out.total);
        EXPECT_DOUBLE_EQ(b.finalPayable, c.out.finalPayable);
        EXPECT_DOUBLE_EQ(b.currentBalance, c.out.currentBalance);
        EXPECT_EQ(medicineLineTitle(c.in).toStdString(), c.medicineTitle);
    }
}

// Lines with amount 0 stay in the list, so a line can be found by its position whatever the visit
// was charged for.
TEST(BillCoreProfessional, sevenLinesInOrderWhateverTheirAmounts)
{
    const BillInputs in{.priceHead = "reactivation", .priceValue = 150, .discountPercent = 10, .dayUnit = 3, .days = 10,
        .costPerUnit = 100, .additional = 40, .advance = 100};
    const Bill bill = calculate(in);
    const auto lines = billLines(in, bill, QString());
    // ASSERT ends the test here on a wrong size, since the loop below indexes seven lines.
    ASSERT_EQ(lines.size(), 7);
    const QStringList titles{"Consultation Charges", "Re-Consultation Charges", "General Visit Charges",
        "Medicine Charges [33.33 * 10 Day(s)]", "Additional Charges", "Adjustable Booking Fee", "Medicine Discount [10.0%]"};
    const QStringList symbols{"PLUS", "PLUS", "PLUS", "PLUS", "PLUS", "MINUS", "MINUS"};
    // Amounts are positive even for deductions; the symbol carries the sign. Here 150 + 333.33 +
    // 40 - 100 - 33.33 comes to the total of about 390.
    const double amounts[] = {0, 150, 0, 1000.0 / 3.0, 40, 100, 33.33};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(lines[i].title, titles[i]);
        EXPECT_EQ(lines[i].symbol, symbols[i]);
        EXPECT_DOUBLE_EQ(lines[i].amount, amounts[i]) << i;
        // Only the additional charge has remarks. With an empty remark the line falls back to its
        // own title, and otherwise it takes the text given, as the two checks below show.
        EXPECT_EQ(lines[i].remarks.has_value(), i == 4) << i;
    }
    EXPECT_EQ(*lines[4].remarks, "Additional Charges");
    EXPECT_EQ(*billLines(in, bill, QStringLiteral("Courier"))[4].remarks, "Courier");
}

// ---- the standard bill: the same core with its own rules ----

TEST(BillCoreStandard, advanceOffConsultationAndOneRounding)
{
    const BillRules standard = BillRules::standard();
    BillInputs in{.priceHead = "consultation_charges", .priceValue = 300, .discountPercent = 10, .dayUnit = 7, .days = 14,
        .costPerUnit = 50, .previousBalance = 50};
    // Medicine is 50 / 7 * 14 = 100 and its 10% discount is 10, so the total is 300 + 100 - 10 =
    // 390. The previous 50 makes the balance 440.
    Bill b = calculate(in, standard);
    EXPECT_DOUBLE_EQ(b.medicine, 100);
    EXPECT_DOUBLE_EQ(b.discount, 10);
    EXPECT_DOUBLE_EQ(b.total, 390);
    EXPECT_DOUBLE_EQ(b.currentBalance, 440);
    EXPECT_EQ(plainDecimal(b.currentBalance), "440.0");
    in.paid = b.currentBalance; // the fill icon
    EXPECT_EQ(plainDecimal(calculate(in, standard).currentBalance), "0.0");
    in.paid = 100;
    EXPECT_EQ(plainDecimal(calculate(in, standard).currentBalance), "340.0");

    // A case advance comes off the consultation charge.
    BillInputs adv{.priceHead = "consultation_charges", .priceValue = 300, .dayUnit = 1, .advance = 200};
    b = calculate(adv, standard);
    EXPECT_DOUBLE_EQ(b.consultation, 100);
    EXPECT_DOUBLE_EQ(b.total, 100);
    // An advance above the charge is not held at zero: 300 - 400 gives -100, which carries through
    // to the total.
    adv.advance = 400;
    b = calculate(adv, standard);
    EXPECT_DOUBLE_EQ(b.consultation, -100);
    EXPECT_DOUBLE_EQ(b.total, -100);

    // One rounding only: the payable is not rounded before the payment.
    const BillInputs fine{.priceHead = "x", .priceValue = 0.005, .dayUnit = 1, .paid = 0.004};
    // Standard rules take 0.005 - 0.004 = 0.001, which rounds to 0. Professional rules first round
    // the payable to 0.01, and 0.01 - 0.004 = 0.006 then rounds back up to 0.01.
    EXPECT_DOUBLE_EQ(calculate(fine, standard).currentBalance, 0.0);
    EXPECT_DOUBLE_EQ(calculate(fine).currentBalance, 0.01);
}

} // namespace
