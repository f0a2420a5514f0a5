/*
 * Checks how service texts, record values and ids become shown dates and times, and how such texts
 * are read back. Results that go through local time depend on the machine's zone, so expectations
 * are picked by the offset at the moment tested, or compared in UTC. Exact local results are
 * asserted only where that offset is one the test has a branch for. One helper builds local
 * values, and another turns a DateTimeFormatError into its message so that the wording can be
 * compared. The tests can run in any order: the one that changes the default locale puts it back.
 */
#include "lockedFiles/dateTimeHandler.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The desk's offset from UTC at a given UTC moment, in seconds.
int offsetAt(QDate date, QTime time = QTime(0, 0))
{
    // The offset is asked for one moment, not for the zone as a whole, because clock changes move
    // it: New York is at -18000 in January and -14400 in July.
    return QDateTime(date, time, Qt::UTC).toLocalTime().offsetFromUtc();
}

QDateTime local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

template <class F>
std::string failureOf(F&& f)
{
    // Only DateTimeFormatError is turned into text. Another kind of exception passes through and
    // fails the test by itself.
    try {
        f();
    } catch (const DateTimeFormatError& e) {
        return e.what();
    }
    // Equals no message expected in these tests, so a call that wrongly succeeds shows up as a
    // plain text mismatch.
    return "(no failure)";
}

} // namespace

// Readable failures.
void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

// Service days are read as UTC midnight and shown in local time: the same day
// east of UTC, the day before west of it (across a year's end too).
TEST(ServiceDay, ShownInLocalTime)
{
    struct Case {
        const char* text;
        const char* sameDay[5];     // at or east of UTC
        const char* previousDay[5]; // west of UTC
    };
    const Case cases[] = {
        {"2024-01-05", {"05-Jan-2024", "2024", "Jan", "05", "Friday"}, {"04-Jan-2024", "2024", "Jan", "04", "Thursday"}},
        {"2024-01-01", {"01-Jan-2024", "2024", "Jan", "01", "Monday"}, {"31-Dec-2023", "2023", "Dec", "31", "Sunday"}},
        // Standard text forms of a record's date-time: the rest after the day is ignored.
        {"2024-03-01T00:00:00.000Z", {"01-Mar-2024", "2024", "Mar", "01", "Friday"},
         {"29-Feb-2024", "2024", "Feb", "29", "Thursday"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromLatin1(c.text);
        // Ten characters are exactly yyyy-MM-dd, so "2024-03-01T00:00:00.000Z" gives the same day
        // as "2024-03-01" would.
        const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
        // The sign of the offset at that UTC midnight picks the column, and zero counts as the
        // same day. At -18000, "2024-01-01" is 19:00 on 31 December, so the year, month, day and
        // weekday texts must all change together.
        const auto& want = offsetAt(day) >= 0 ? c.sameDay : c.previousDay;
        EXPECT_EQ(DateTimeHandler::formatDateForUser(text), want[0]);
        EXPECT_EQ(DateTimeHandler::extractYear(text), want[1]);
        EXPECT_EQ(DateTimeHandler::extractMonth(text), want[2]);
        EXPECT_EQ(DateTimeHandler::extractDay(text), want[3]);
        EXPECT_EQ(DateTimeHandler::getWeekday(text), want[4]);

        const QDateTime filter = DateTimeHandler::parseDateForFilter(text);
        EXPECT_EQ(filter.timeSpec(), Qt::LocalTime);
        // QDateTime equality compares moments and not time specs, so the line above checks
        // separately that the value is local. Going back to UTC makes this check hold in every
        // zone.
        EXPECT_EQ(filter.toUTC(), QDateTime(day, QTime(0, 0), Qt::UTC));
    }
}

TEST(ServiceDay, KnownZonesGiveTheExpectedLocalTime)
{
    // 2024-01-05 00:00 UTC is 05:30 in Kolkata and 19:00 the day before in New York.
    const QDateTime d = DateTimeHandler::parseDateForFilter("2024-01-05");
    const int offset = offsetAt(QDate(2024, 1, 5));
    // 19800 seconds is five and a half hours ahead of UTC and -18000 is five hours behind. On a
    // machine with another offset neither branch runs, and the test above still covers the
    // conversion.
    if (offset == 19800) {
        EXPECT_EQ(d, local(2024, 1, 5, 5, 30));
    } else if (offset == -18000) {
        EXPECT_EQ(d, local(2024, 1, 4, 19, 0));
    }
}

TEST(ServiceDay, TextThatDoesNotMatchFails)
{
    // The rows fail for different reasons: wrong field order, wrong separator, a month 13, a day
    // that February lacks, text that ends too early. "2024-02-30" matters because its shape is
    // right and it must not roll over into March.
    for (const char* bad : {"", "05-01-2024", "2024/01/05", "2024-13-01", "2024-02-30", "2024-1", "abc"}) {
        SCOPED_TRACE(bad);
        const QString text = QString::fromLatin1(bad);
        EXPECT_THROW(DateTimeHandler::formatDateForUser(text), DateTimeFormatError);
        EXPECT_THROW(DateTimeHandler::extractDay(text), DateTimeFormatError);
        EXPECT_THROW(DateTimeHandler::getWeekday(text), DateTimeFormatError);
        EXPECT_THROW(DateTimeHandler::parseDateForFilter(text), DateTimeFormatError);
    }
    // For day texts the message quotes both the input and the pattern, so a change to either
    // wording breaks this line.
    EXPECT_EQ(failureOf([] { DateTimeHandler::formatDateForUser("05-01-2024"); }),
              "Cannot read \"05-01-2024\" as yyyy-MM-dd");
}

TEST(ParseDateTime, ReadsUtcAndGivesLocal)
{
    const QDateTime utc(QDate(2024, 1, 5), QTime(10, 0), Qt::UTC);
    // The fraction and the Z are optional and change nothing: the text without a Z is read as UTC
    // too, not as local time.
    for (const char* text : {"2024-01-05 10:00:00", "2024-01-05 10:00:00.000Z", "2024-01-05 10:00:00Z"}) {
        SCOPED_TRACE(text);
        const QDateTime d = DateTimeHandler::parseDateTime(QString::fromLatin1(text));
        EXPECT_EQ(d.timeSpec(), Qt::LocalTime);
        EXPECT_EQ(d.toUTC(), utc);
    }
    const int offset = offsetAt(QDate(2024, 1, 5), QTime(10, 0));
    const QDateTime d = DateTimeHandler::parseDateTime("2024-01-05 10:00:00");
    // 10:00 UTC plus 5:30 is 15:30, and 10:00 minus five hours is 05:00, both still on 5 January.
    if (offset == 19800) {
        EXPECT_EQ(d, local(2024, 1, 5, 15, 30));
    } else if (offset == -18000) {
        EXPECT_EQ(d, local(2024, 1, 5, 5, 0));
    }
}

TEST(ParseDateTime, AnyOtherFormFailsWithItsMessage)
{
    // Stricter than the day functions: the T separator is refused here, and a missing seconds part
    // is too. Hour 24 and minute 60 fail instead of carrying into the next day or hour.
    for (const char* bad : {"", "2024-01-05", "2024-01-05T10:00:00", "2024-01-05 10:00", "05-01-2024 10:00:00",
                            "2024-01-05 24:00:00", "2024-01-05 10:60:00", "2024-02-30 10:00:00", "garbage"}) {
        SCOPED_TRACE(bad);
        // One fixed message serves every bad text, the empty one included, and it does not quote
        // the input.
        EXPECT_EQ(failureOf([&] { DateTimeHandler::parseDateTime(QString::fromLatin1(bad)); }),
                  "Invalid date format. Expected yyyy-MM-dd HH:mm:ss");
    }
}

TEST(FormatWithoutZoneChange, RecordAndScreenValues)
{
    // A UTC record value shows its UTC fields, a local one its local fields.
    const DateTime utcLate = DateTime::parseIso("2024-01-05T23:30:00.000Z");
    // 23:30 UTC is already 05:00 on 6 January at +5:30, so a hidden conversion to local time would
    // show the wrong day there.
    EXPECT_EQ(DateTimeHandler::formatDate(utcLate), "2024-01-05");
    EXPECT_EQ(DateTimeHandler::formatDateForDisplay(utcLate), "05-Jan-2024");
    EXPECT_EQ(DateTimeHandler::formatTimeString(utcLate), "23:30");

    const QDateTime screen = local(2024, 9, 3, 9, 5, 7);
    EXPECT_EQ(DateTimeHandler::formatDate(screen), "2024-09-03");
    EXPECT_EQ(DateTimeHandler::formatDateForDisplay(screen), "03-Sep-2024");
    EXPECT_EQ(DateTimeHandler::formatTimeString(screen), "09:05");
    EXPECT_EQ(DateTimeHandler::formatDate(QDate(2024, 12, 31)), "2024-12-31");

    // A null value has nothing to show.
    EXPECT_EQ(DateTimeHandler::formatDateForDisplay(DateTime()), "");
}

TEST(TimeString, ReadsOntoTheFirstDayOfYearOne)
{
    const QDateTime t = DateTimeHandler::parseTimeString("09:05");
    // Only hours and minutes are read, so the date is a fixed placeholder and carries no meaning.
    // Callers can use the time part alone.
    EXPECT_EQ(t.date(), QDate(1, 1, 1));
    EXPECT_EQ(t.time(), QTime(9, 5));
    EXPECT_EQ(t.timeSpec(), Qt::LocalTime);
    EXPECT_EQ(DateTimeHandler::formatTimeString(t), "09:05");
    EXPECT_EQ(DateTimeHandler::parseTimeString("23:59:30").time(), QTime(23, 59)); // trailing text ignored

    // The colon is required, so "0905" fails although its digits would make a valid time. 24:00 is
    // refused, not taken as the next midnight.
    for (const char* bad : {"", "9", "0905", "24:00", "12:60", "ab:cd"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateTimeHandler::parseTimeString(QString::fromLatin1(bad)), DateTimeFormatError);
    }
}

TEST(DaysBetween, WholeCalendarDays)
{
    struct Case {
        // DateTimeArg is built from a QDateTime, a DateTime or a QDate, which lets one table mix
        // all three, as the last row does.
        DateTimeArg from, to;
        int days;
        const char* what;
    };
    const Case cases[] = {
        {local(2024, 1, 5, 23, 59), local(2024, 1, 6, 0, 1), 1, "two minutes across midnight"},
        {local(2024, 1, 6), local(2024, 1, 5), -1, "backwards"},
        {local(2024, 1, 5, 0, 0), local(2024, 1, 5, 23, 59), 0, "same day"},
        {local(2024, 2, 28), local(2024, 3, 1), 2, "leap day"},
        {local(2023, 12, 31, 22), local(2024, 1, 1, 1), 1, "year end"},
        // The spring clock change in New York makes 10 March 23 hours long.
        {local(2024, 3, 10), local(2024, 3, 11), 1, "short day"},
        {local(2024, 3, 9, 12), local(2024, 3, 11, 12), 2, "over a short day"},
        {local(2024, 11, 3), local(2024, 11, 4), 1, "long day"},
        // Record values count by their own fields.
        {DateTime::parseIso("2024-01-05T23:59:00Z"), DateTime::parseIso("2024-01-06T00:01:00Z"), 1, "UTC values"},
        {DateTime::parseIso("2024-01-05"), QDate(2024, 1, 15), 10, "record to a picked date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The count is the difference of the calendar dates, not elapsed time divided by 24 hours.
        // Two minutes across midnight give 1, while 23 hours 59 minutes within one day give 0. In
        // New York, noon on 9 March to noon on 11 March is only 47 hours, which whole 24-hour
        // steps would cut to 1 instead of 2.
        EXPECT_EQ(DateTimeHandler::calculateDaysBetween(c.from, c.to), c.days);
    }
}

TEST(Range, StartAndEndDayTexts)
{
    EXPECT_EQ(DateTimeHandler::extractDatesFromRange({QDate(2024, 1, 1), QDate(2024, 1, 31)}),
              QStringList({"2024-01-01", "2024-01-31"}));
    // Each end in its own zone: a late local evening stays on its day.
    EXPECT_EQ(DateTimeHandler::extractDatesFromRange({local(2024, 1, 1, 23, 59), local(2024, 1, 31, 23, 59)}),
              QStringList({"2024-01-01", "2024-01-31"}));
    // 23:00 UTC on 31 January is 04:30 on 1 February at +5:30, so the end must be taken from its
    // UTC fields to stay in January.
    EXPECT_EQ(DateTimeHandler::extractDatesFromRange(
                  {DateTime::parseIso("2024-01-01T00:00:00Z"), DateTime::parseIso("2024-01-31T23:00:00Z")}),
              QStringList({"2024-01-01", "2024-01-31"}));
}

TEST(MongoTime, CreationTimeFromTheIdPrefix)
{
    // 00000000: midnight UTC of 1 January 1970, shown in local time.
    const QString epoch = DateTimeHandler::getMongoTime("000000000000000000000000");
    // Taken at the epoch itself, because a zone's offset in 1970 may differ from its offset today.
    const int offset = QDateTime::fromSecsSinceEpoch(0).offsetFromUtc();
    if (offset == 19800) {
        EXPECT_EQ(epoch, "5:30:00 AM");
    } else if (offset == -18000) {
        EXPECT_EQ(epoch, "7:00:00 PM");
    } else if (offset == 0) {
        EXPECT_EQ(epoch, "12:00:00 AM");
    }

    // 65980a3b: 2024-01-05 13:55:07 UTC; only the first 8 characters count, in either case.
    const QString late = DateTimeHandler::getMongoTime("65980a3bffffffffffffffff");
    // As a hexadecimal number the prefix is 1704462907 seconds since the epoch. The sixteen
    // characters after it do not count, so the bare prefix must give the same text as the full id.
    EXPECT_EQ(DateTimeHandler::getMongoTime("65980A3B"), late);
    if (offset == 19800) {
        EXPECT_EQ(late, "7:25:07 PM");
    } else if (offset == -18000) {
        EXPECT_EQ(late, "8:55:07 AM");
    }
}

TEST(MongoTime, BadIdsFail)
{
    EXPECT_EQ(failureOf([] { DateTimeHandler::getMongoTime(""); }), "Invalid MongoDB ObjectId");
    EXPECT_EQ(failureOf([] { DateTimeHandler::getMongoTime("65980a3"); }), "Invalid MongoDB ObjectId");
    // Each of these has at least eight characters, so length alone does not refuse it. A lenient
    // number reader could accept a 0x prefix, a sign or a leading blank, so the first eight
    // characters must be hexadecimal digits and nothing else.
    for (const char* bad : {"zzzzzzzz0000", "0x1234567890", "-6598a3b0000", " 65980a3b", "6598 0a3"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(DateTimeHandler::getMongoTime(QString::fromLatin1(bad)), DateTimeFormatError);
    }
}

TEST(Now, TodayTimeNumberAndDaysAgo)
{
    // The clock may tick between the reads: the value matches one of the two moments.
    const QDateTime before = QDateTime::currentDateTime();
    const QString number = DateTimeHandler::currentTimeNumber();
    const QString stamp = DateTimeHandler::currentDateTime();
    const QString today = DateTimeHandler::todayDate();
    const QDateTime daysAgo = DateTimeHandler::getDaysAgo();
    const QDateTime after = QDateTime::currentDateTime();

    // Six digits with their leading zeros, of a second between the two reads.
    QStringList seconds;
    // Milliseconds are cut first so that each step lands on a whole second. With reads at
    // 10:00:00.900 and 10:00:01.100 the list is 100000 and 100001; starting from .900, the next
    // step would pass the second read and miss 100001.
    for (QDateTime t = before.addMSecs(-before.time().msec()); t <= after; t = t.addSecs(1))
        seconds << t.time().toString("HHmmss");
    EXPECT_TRUE(QRegularExpression("^\\d{6}$").match(number).hasMatch()) << number.toStdString();
    EXPECT_TRUE(seconds.contains(number)) << number.toStdString();

    EXPECT_TRUE(today == before.date().toString("yyyy-MM-dd") || today == after.date().toString("yyyy-MM-dd"));
    // The hour runs from 1 to 12 without a leading zero. The first group captures the date, which
    // the next check compares on its own in case midnight passes between the reads.
    const auto m = QRegularExpression("^(\\d{4}-\\d{2}-\\d{2}) (1[0-2]|[1-9]):[0-5]\\d:[0-5]\\d (AM|PM)$").match(stamp);
    EXPECT_TRUE(m.hasMatch()) << stamp.toStdString();
    EXPECT_TRUE(m.captured(1) == before.date().toString("yyyy-MM-dd") || m.captured(1) == after.date().toString("yyyy-MM-dd"));

    EXPECT_EQ(daysAgo.timeSpec(), Qt::LocalTime);
    // The handler reads the clock somewhere between the two moments, so its value is about one day
    // before either of them, with a second of slack on each side.
    EXPECT_GE(daysAgo.secsTo(before), 86400 - 1);
    EXPECT_LE(daysAgo.secsTo(after), 86400 + 1);
}

TEST(Names, EnglishWhateverTheSystemLocale)
{
    // A default-built QLocale copies the current default. That default belongs to the whole
    // process, so it must be set back at the end or later tests would run under Hindi. The checks
    // are EXPECT ones, so a failed check still reaches that line.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Hindi, QLocale::India));
    EXPECT_EQ(DateTimeHandler::formatDateForDisplay(local(2024, 1, 5)), "05-Jan-2024");
    EXPECT_EQ(DatePattern("EEEE, MMMM").format(local(2024, 1, 5)), "Friday, January");
    EXPECT_EQ(DateTimeHandler::getMongoTime("00000000"), DatePattern("h:mm:ss a").format(QDateTime::fromSecsSinceEpoch(0)));
    QLocale::setDefault(saved);
}

TEST(Pattern, FormatsTheDisplayPatterns)
{
    struct Case {
        const char* pattern;
        QDateTime value;
        const char* text;
    };
    // On the 12-hour clock 00:07 is written 12:07 AM and 13:05 is written 01:05 PM. A single y
    // gives the full year and yy its last two digits. Text between single quotes is copied as it
    // stands, and two quotes in a row give one.
    const Case cases[] = {
        {"dd-MMM-y hh:mm a", local(2024, 1, 5, 0, 7), "05-Jan-2024 12:07 AM"},
        {"dd-MMM-y hh:mm a", local(2024, 1, 5, 12, 0), "05-Jan-2024 12:00 PM"},
        {"dd-MMM-y hh:mm a", local(2024, 1, 5, 13, 5), "05-Jan-2024 01:05 PM"},
        {"EEE, dd-MM-yyyy", local(2024, 1, 5), "Fri, 05-01-2024"},
        {"h:mm:ss a", local(2024, 1, 5, 9, 5, 7), "9:05:07 AM"},
        {"HHmmss", local(2024, 1, 5, 9, 5, 7), "090507"},
        {"y-MM-dd", local(2024, 1, 5), "2024-01-05"},
        {"d/M/yy 'at' H", local(2024, 1, 5, 9), "5/1/24 at 9"},
        {"MMMM ''yy", local(2024, 9, 1), "September '24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(DatePattern(QString::fromLatin1(c.pattern)).format(c.value), c.text);
    }
    // An unknown letter is refused when the pattern is built, before any value is formatted, and
    // with a different exception from the one for unreadable text.
    EXPECT_THROW(DatePattern("yyyy-MM-dd Q"), std::invalid_argument);
}

TEST(Pattern, ReadsLeniently)
{
    const DatePattern p("dd-MMM-y hh:mm a");
    // Letter case does not matter, MMM also takes a full month name, and text after the pattern's
    // end is ignored.
    EXPECT_EQ(p.parse(u"05-jan-2024 01:05 pm and more", Qt::LocalTime), local(2024, 1, 5, 13, 5));
    EXPECT_EQ(p.parse(u"05-January-2024 12:07 AM", Qt::LocalTime), local(2024, 1, 5, 0, 7));
    // Numbers that follow each other directly take exactly their count.
    EXPECT_EQ(DatePattern("HHmmss").parse(u"090507", Qt::UTC), QDateTime(QDate(1970, 1, 1), QTime(9, 5, 7), Qt::UTC));
    // Three fields of two digits need six digits, and this text has four. It is not read as
    // 9:05:07 with a zero left out.
    EXPECT_THROW(DatePattern("HHmmss").parse(u"9057", Qt::UTC), DateTimeFormatError);
    EXPECT_THROW(p.parse(u"05-Jax-2024 01:05 PM", Qt::LocalTime), DateTimeFormatError);
    // An hour of 13 does not fit the 12-hour field, even though 13:05 would agree with PM.
    EXPECT_THROW(p.parse(u"05-Jan-2024 13:05 PM", Qt::LocalTime), DateTimeFormatError);
}
