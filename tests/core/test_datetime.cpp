#include "datetime/DateTime.h"

#include <gtest/gtest.h>

struct IsoCase {
    const char* text;
    const char* written; // nullptr: must fail
    bool utc;
};

class IsoRead : public testing::TestWithParam<IsoCase> {};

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
    const QDateTime expected = QDateTime(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC).toLocalTime();
    EXPECT_EQ(d.toLocalQDateTime(), expected);
}

TEST(DateTime, CalendarDateIsTakenInTheValuesOwnZone)
{
    EXPECT_EQ(DateTime::parseIso("2024-03-05T23:30:00-02:00").toCalendarDateString(), "2024-03-06");
    EXPECT_EQ(DateTime::parseIso("2024-03-05").toCalendarDateString(), "2024-03-05");
    EXPECT_EQ(DateTime::parseIso("0987-03-05").toCalendarDateString(), "0987-03-05");
}
