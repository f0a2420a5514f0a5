/*
 * Checks how DateTime reads, writes and converts points in time. A value is either UTC or local:
 * text with a zone or offset is turned to UTC and written with a Z, text without one keeps its
 * wall clock. The central rule is the round trip, by which whatever a value writes must read back
 * as an equal value. Input that cannot keep this rule is refused when read, or becomes the null
 * value when made from dates and times. Expectations about local time avoid a fixed zone, so they
 * do not depend on the machine's setting.
 */
#include "datetime/DateTime.h"

#include <gtest/gtest.h>

// One text and its expected outcome; where "written" is null, the utc field is not looked at.
struct IsoCase {
    const char* text;
    const char* written; // nullptr: must fail
    bool utc;
};

class IsoRead : public testing::TestWithParam<IsoCase> {};

// The two readers must agree on bad text: tryParseIso gives an empty result where parseIso throws.
TEST_P(IsoRead, ReadsAndWritesFixedShape)
{
    const IsoCase c = GetParam();
    const auto d = DateTime::tryParseIso(c.text);
    if (!c.written) {
        EXPECT_FALSE(d.has_value());
        EXPECT_THROW(DateTime::parseIso(c.text), DateTimeFormatError);
        return;
    }
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->toIsoString(), c.written);
    EXPECT_EQ(d->isUtc(), c.utc);
    // Writing and reading back gives an equal value.
    EXPECT_EQ(DateTime::parseIso(d->toIsoString()), *d);
}

// Offsets are subtracted and may change the day: 02:00 at +0530 is 20:30 UTC on the day before,
// and 22:00 at -05 is 03:00 on the day after. Digits beyond microseconds are cut, not rounded, so
// .1234567 becomes .123456. Three decimals are written unless microseconds need six. A year takes
// four digits, or six with a sign, so "24-03-05" fails.
INSTANTIATE_TEST_SUITE_P(
    Forms, IsoRead,
    testing::Values(
        IsoCase{"2024-03-05", "2024-03-05T00:00:00.000", false},
        IsoCase{"2024-03-05 10:30:00", "2024-03-05T10:30:00.000", false},
        IsoCase{"2024-03-05T10:30:00.000Z", "2024-03-05T10:30:00.000Z", true},
        IsoCase{"2024-03-05T10:30:00+05:30", "2024-03-05T05:00:00.000Z", true},
        IsoCase{"2024-03-05T02:00:00+0530", "2024-03-04T20:30:00.000Z", true},
        IsoCase{"2024-03-05T22:00:00-05", "2024-03-06T03:00:00.000Z", true},
        IsoCase{"2024-03-05T10:30:00 z", "2024-03-05T10:30:00.000Z", true},
        IsoCase{"20240305T103000", "2024-03-05T10:30:00.000", false},
        IsoCase{"2024-03-05T10", "2024-03-05T10:00:00.000", false},
        IsoCase{"2024-03-05T10:30", "2024-03-05T10:30:00.000", false},
        IsoCase{"2024-03-05T10:30:00.1234567Z", "2024-03-05T10:30:00.123456Z", true},
        IsoCase{"2024-03-05T10:30:00,5", "2024-03-05T10:30:00.500", false},
        IsoCase{"2024-03-05T10:30:00.000001Z", "2024-03-05T10:30:00.000001Z", true},
        IsoCase{"+002024-03-05", "2024-03-05T00:00:00.000", false},
        IsoCase{"0987-01-02", "0987-01-02T00:00:00.000", false},
        IsoCase{"+012024-03-05", "+012024-03-05T00:00:00.000", false},
        IsoCase{"05-03-2024", nullptr, false},
        IsoCase{"2024-13-05", nullptr, false},
        IsoCase{"2024-02-30", nullptr, false},
        IsoCase{"2024-03-05T25:00:00", nullptr, false},
        IsoCase{"2024-03-05T10:30:00.", nullptr, false},
        IsoCase{"2024-03-05X", nullptr, false},
        IsoCase{"2024-03-05T10:30:00Zjunk", nullptr, false},
        IsoCase{"", nullptr, false},
        IsoCase{"24-03-05", nullptr, false}));

TEST(DateTime, LocalValueKeepsWallClockInEveryZone)
{
    const DateTime d = DateTime::parseIso("2024-03-05 10:30:00");
    const QDateTime q = d.toLocalQDateTime();
    EXPECT_EQ(q.date(), QDate(2024, 3, 5));
    EXPECT_EQ(q.time(), QTime(10, 30));
}

TEST(DateTime, UtcValueTurnsToLocalTime)
{
    const DateTime d = DateTime::parseIso("2024-01-05T10:00:00Z");
    // Qt converts the same instant with the machine's own zone, so the comparison holds wherever
    // the test runs.
    const QDateTime expected = QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(d.toLocalQDateTime(), expected);
}

TEST(DateTime, CalendarDateIsTakenInTheValuesOwnZone)
{
    // 23:30 at two hours behind UTC is 01:30 UTC on the next day. The value is kept in UTC, so its
    // calendar date is 6 March and not the 5 March of the text.
    EXPECT_EQ(DateTime::parseIso("2024-03-05T23:30:00-02:00").toCalendarDateString(), "2024-03-06");
    EXPECT_EQ(DateTime::parseIso("2024-03-05").toCalendarDateString(), "2024-03-05");
    EXPECT_EQ(DateTime::parseIso("0987-03-05").toCalendarDateString(), "0987-03-05");
}

// The writer never gives a text the reader refuses: an instant outside the
// years the reader takes (six digits and a sign) is refused where it is
// made, as the null value, and everything made reads back as itself.
TEST(DateTime, EveryValueMadeIsWrittenSoThatItReadsBack)
{
    const QTime noon(12, 0);
    const QTime endOfDay(23, 59, 59, 999);
    struct Made {
        const char* name;
        DateTime value;
        bool kept;
    };
    // The flag "kept" tells whether a value must come out or null. The rows sit on both sides of
    // each limit: year 999999 against 1000000, and 999999 microseconds against 1000000, which is
    // refused and not carried into the next second.
    const Made cases[] = {
        {"utc, last day the reader takes", DateTime::utc(QDate(999999, 12, 31), endOfDay), true},
        {"utc, first day the reader takes", DateTime::utc(QDate(-999999, 1, 1)), true},
        {"local, year 1", DateTime::local(QDate(1, 1, 1), noon), true},
        {"local, year -1", DateTime::local(QDate(-1, 12, 31), noon), true},
        {"utc, year 10000", DateTime::utc(QDate(10000, 1, 1)), true},
        {"utc, microseconds", DateTime::utc(QDate(2024, 3, 5), QTime(10, 30), 999999), true},
        {"utc, seven-digit year", DateTime::utc(QDate(1000000, 1, 1)), false},
        {"local, seven-digit year", DateTime::local(QDate(1000000, 1, 1), noon), false},
        {"utc, seven-digit year before Christ", DateTime::utc(QDate(-1000000, 12, 31)), false},
        {"utc, invalid date", DateTime::utc(QDate(2024, 2, 30)), false},
        {"utc, invalid time", DateTime::utc(QDate(2024, 3, 5), QTime(25, 0)), false},
        {"utc, a second's worth of microseconds", DateTime::utc(QDate(2024, 3, 5), QTime(23, 59, 59), 1000000), false},
        {"from UTC, seven-digit year",
            DateTime::fromQDateTime(QDateTime(QDate(1000000, 1, 1), QTime(0, 0), Qt::UTC)), false},
        {"from UTC, last instant",
            DateTime::fromQDateTime(QDateTime(QDate(999999, 12, 31), endOfDay, Qt::UTC)), true},
        // Turned to local time, an offset's wall clock may cross into a
        // year the reader refuses.
        {"from an offset, into a seven-digit year",
            DateTime::fromQDateTime(QDateTime(QDate(999999, 12, 31), QTime(23, 0), Qt::OffsetFromUTC, -12 * 3600)), false},
        {"from an offset, seven-digit year",
            DateTime::fromQDateTime(QDateTime(QDate(1000000, 1, 1), noon, Qt::OffsetFromUTC, 3600)), false},
    };
    for (const Made& c : cases) {
        // Names the row in a failure message, as all rows share the same checks.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(!c.value.isNull(), c.kept);
        if (c.value.isNull()) {
            // A null value writes an empty text, which the reader refuses, so there is nothing to
            // read back for it.
            EXPECT_EQ(c.value.toIsoString(), "");
            continue;
        }
        const auto back = DateTime::tryParseIso(c.value.toIsoString());
        // Stops the test before an empty result would be dereferenced in the next check.
        ASSERT_TRUE(back.has_value()) << c.value.toIsoString();
        EXPECT_EQ(*back, c.value);
        // The short date text must lead back to the same date too, including years that need a
        // sign.
        EXPECT_EQ(DateTime::tryParseIso(c.value.toCalendarDateString())->date(), c.value.date());
    }
}
