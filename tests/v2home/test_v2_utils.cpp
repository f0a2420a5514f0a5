// The v2 utilities' rules and the home's chart entries, as tables: slot
// texts, the strict overlap test, the bill summary row's parts, the print
// formats of the share screen.
#include "dynamicFiles/dynamicUtils.h"
#include "modules/v2Home/V2HomeController.h"
#include "pdf/PdfFile.h"

#include <gtest/gtest.h>

namespace {

// A slot id is two times joined by one underscore, each written as hours followed by two digits of
// minutes. The leading " : " belongs to the result even when the id cannot be read and the text is
// N/A.
TEST(FormatSlotRange, TwelveHourTextWithTheMarkOnTheEnd)
{
    struct Case {
        const char* id;
        const char* text;
    };
    // "930_1015" splits into 9 and 30, padded to 09:30, and 10 and 15, which gets the mark AM.
    // Hour 0 and hour 12 both print as 12, and 13 prints as 01. Parts of two or five digits, an
    // empty part, or a count of parts other than two give N/A.
    const Case cases[] = {
        {"930_1015", " : 09:30-10:15 AM"},
        {"1200_1230", " : 12:00-12:30 PM"},
        {"0000_0030", " : 12:00-12:30 AM"},
        {"1345_1400", " : 01:45-02:00 PM"},
        {"1130_1230", " : 11:30-12:30 PM"}, // the start carries no mark
        {"2330_0010", " : 11:30-12:10 AM"},
        {"1159_1200", " : 11:59-12:00 PM"},
        {"00_00", " : N/A"},
        {"", " : N/A"},
        {"0930", " : N/A"},
        {"0930_1000_1030", " : N/A"},
        {"0930_", " : N/A"},
        {"_1000", " : N/A"},
        {"45_1000", " : N/A"},   // a part shorter than an hour and minutes
        {"9a0_1000", " : N/A"},  // not a number
        {"12345_1000", " : N/A"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamicUtils::formatSlotRange(QString::fromLatin1(c.id)), QString::fromUtf8(c.text)) << c.id;
}

// The same conversion for a single time, where the flag decides whether the mark is added. A text
// that is too short gives an empty string here, while the range turns it into N/A.
TEST(FormatSlotRange, OneTime)
{
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("930", true), "09:30 AM");
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("930", false), "09:30");
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("1200", true), "12:00 PM");
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("0005", true), "12:05 AM");
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("2359", true), "11:59 PM");
    EXPECT_EQ(dynamicUtils::convertTo12HourFormat("59", true), "");
}

// One fixed day for all windows, so that only the times decide whether they overlap.
QDateTime at(int h, int m)
{
    return QDateTime(QDate(2024, 3, 4), QTime(h, m));
}

// Two windows overlap when each starts before the other ends. 9:00-10:00 and 9:59-10:30 do, as
// 9:59 is before 10:00; 9:00-10:00 and 10:00-11:00 do not, as 10:00 is not before 10:00.
TEST(CheckOverlappingSlots, StrictComparisons)
{
    struct Case {
        const char* name;
        QList<SlotWindow> windows;
        bool overlap;
    };
    // "last pair" is out of order on purpose: its fourth window, 10:30-12:00, meets only the
    // second, 10:00-11:00, so comparing neighbours in the given order would miss it. "touching,
    // later first" checks that the order of a pair does not matter.
    const Case cases[] = {
        {"none", {}, false},
        {"one", {{at(9, 0), at(10, 0)}}, false},
        {"touching", {{at(9, 0), at(10, 0)}, {at(10, 0), at(11, 0)}}, false},
        {"touching, later first", {{at(10, 0), at(11, 0)}, {at(9, 0), at(10, 0)}}, false},
        {"a minute over", {{at(9, 0), at(10, 0)}, {at(9, 59), at(10, 30)}}, true},
        {"inside", {{at(9, 0), at(13, 0)}, {at(10, 0), at(11, 0)}}, true},
        {"same window", {{at(9, 0), at(10, 0)}, {at(9, 0), at(10, 0)}}, true},
        {"last pair", {{at(8, 0), at(9, 0)}, {at(10, 0), at(11, 0)}, {at(17, 0), at(18, 0)}, {at(10, 30), at(12, 0)}},
            true},
        {"apart", {{at(8, 0), at(9, 0)}, {at(10, 0), at(11, 0)}, {at(17, 0), at(18, 0)}}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dynamicUtils::checkOverlappingSlots(c.windows), c.overlap) << c.name;

    // As maps with "startTime" and "endTime".
    const QVariantList maps{QVariantMap{{"startTime", at(9, 0)}, {"endTime", at(10, 0)}},
        QVariantMap{{"startTime", at(9, 59)}, {"endTime", at(10, 30)}}};
    // The same times as "a minute over", so both forms of input have to agree.
    EXPECT_TRUE(dynamicUtils::checkOverlappingSlots(maps));
}

// A zero amount hides its row, except for the label "Current Balance" in exactly that case. The
// check is against zero and not for a positive amount, so -0.5 is shown.
TEST(SummaryRow, ShownSignAndTone)
{
    EXPECT_FALSE(dynamicUtils::summaryRowShown("Discount", 0));
    EXPECT_FALSE(dynamicUtils::summaryRowShown("current balance", 0));
    EXPECT_TRUE(dynamicUtils::summaryRowShown("Current Balance", 0));
    EXPECT_TRUE(dynamicUtils::summaryRowShown("Discount", -0.5));

    // The type is matched by case too, so "plus" gets no sign.
    EXPECT_EQ(dynamicUtils::summarySign("PLUS"), "+");
    EXPECT_EQ(dynamicUtils::summarySign("MINUS"), "-");
    EXPECT_EQ(dynamicUtils::summarySign("plus"), "");
    EXPECT_EQ(dynamicUtils::summarySign(""), "");

    // The flag switches the tone on. With it, amounts above zero are red, those below are green,
    // and zero has none.
    EXPECT_EQ(dynamicUtils::summaryAmountTone(250, true), "red");
    EXPECT_EQ(dynamicUtils::summaryAmountTone(-250, true), "green");
    EXPECT_EQ(dynamicUtils::summaryAmountTone(0, true), "");
    EXPECT_EQ(dynamicUtils::summaryAmountTone(250, false), "");
}

TEST(HomeChart, PositionsOneToSevenAndNothingWhenTheyAreZero)
{
    // Position i falls on 1 December 2024 plus i days, so position 1 is day "02".
    const auto graph = [](std::vector<qint64> counts) {
        QList<VisitGraph> out;
        for (size_t i = 0; i < counts.size(); ++i)
            out.append(VisitGraph{DateTime::local(QDate(2024, 12, 1).addDays(qint64(i))), counts[i]});
        return out;
    };
    // Position 0 set, 1 to 7 zero: nothing.
    EXPECT_TRUE(V2HomeController::chartEntries(graph({40, 0, 0, 0, 0, 0, 0, 0})).isEmpty());
    // Position 8 and later are never drawn either.
    EXPECT_TRUE(V2HomeController::chartEntries(graph({40, 0, 0, 0, 0, 0, 0, 0, 9})).isEmpty());
    EXPECT_TRUE(V2HomeController::chartEntries({}).isEmpty());

    // Nine counts go in and positions 1 to 7 come out, days 02 to 08. The 40 at position 0 and the
    // 9 at position 8 are dropped, while zeros between the others keep their bars.
    const auto bars = V2HomeController::chartEntries(graph({40, 3, 0, 5, 0, 0, 0, 1, 9}));
    ASSERT_EQ(bars.size(), 7);
    EXPECT_EQ(bars.first().day, "02");
    EXPECT_EQ(bars.first().month, "Dec");
    EXPECT_EQ(bars.first().count, 3);
    EXPECT_EQ(bars.last().day, "08");
    EXPECT_EQ(bars.last().count, 1);

    // A short graph: what there is.
    EXPECT_EQ(V2HomeController::chartEntries(graph({0, 2, 1})).size(), 2);
}

} // namespace

namespace {

// The share screen's print formats: the paper picks A4 or Letter, portrait,
// inside the format's margins; other paper takes the first format.
TEST(PrintFormats, PaperPicksTheFormat)
{
    // Sizes and margins are in points: 595.28 by 841.89 is A4, 612 by 792 is Letter, and a margin
    // of 72 is one inch.
    const QVariantList formats{QVariantMap{{"name", "A4"}, {"width", 595.28}, {"height", 841.89}, {"margin", 56.69}},
        QVariantMap{{"name", "Letter"}, {"width", 612}, {"height", 792}, {"margin", 72}}};
    const auto a4 = PdfFile::printLayout(formats, QPageSize(QPageSize::A4));
    ASSERT_TRUE(a4);
    EXPECT_EQ(a4->pageSize().id(), QPageSize::A4);
    EXPECT_EQ(a4->orientation(), QPageLayout::Portrait);
    EXPECT_NEAR(a4->margins(QPageLayout::Point).left(), 56.69, 0.01);
    const auto letter = PdfFile::printLayout(formats, QPageSize(QPageSize::Letter));
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->pageSize().id(), QPageSize::Letter);
    EXPECT_NEAR(letter->margins(QPageLayout::Point).top(), 72, 0.01);
    // A3 is not among the formats, so the first one, A4, is used.
    const auto other = PdfFile::printLayout(formats, QPageSize(QPageSize::A3));
    ASSERT_TRUE(other);
    EXPECT_EQ(other->pageSize().id(), QPageSize::A4);
    // Without any format there is nothing to fall back on, and the result is empty.
    EXPECT_FALSE(PdfFile::printLayout({}, QPageSize(QPageSize::A4)));
}

} // namespace
