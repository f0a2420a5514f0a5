/*
 * Turns ISO-8601 text into a date, a count of microseconds within the day and a UTC flag, and
 * writes those three back as text. Parsing walks a small cursor once over the text, gathers the
 * fields, applies any zone offset and then fills the value. Building from Qt dates goes through
 * one checked constructor, which local values share. Both ways in keep the year within six digits,
 * so the writer's output can be read again. The null value marks refused input and is written as
 * empty text.
 */
#include "datetime/DateTime.h"

#include <cstdio>
#include <cstdlib>

namespace {
constexpr qint64 kMicrosPerDay = 86400LL * 1000000LL;
constexpr int kMaxYear = 999999;

// A tiny cursor over the text; the grammar is small enough for hand parsing,
// which is faster than a regular expression on the record hot path.
struct Cursor {
    std::string_view s;
    size_t i = 0;
    bool atEnd() const { return i >= s.size(); }
    char peek() const { return atEnd() ? '\0' : s[i]; }
    // Moves on only when the character matches, so a call whose result is ignored reads an
    // optional separator. At the end peek gives a zero character, which none of the separators
    // equals.
    bool eat(char c)
    {
        if (peek() == c) {
            ++i;
            return true;
        }
        return false;
    }
    bool isDigit() const { return !atEnd() && s[i] >= '0' && s[i] <= '9'; }
    // Exactly n digits.
    bool digits(int n, int& out)
    {
        int v = 0;
        for (int k = 0; k < n; ++k) {
            if (!isDigit())
                return false;
            v = v * 10 + (s[i++] - '0');
        }
        out = v;
        return true;
    }
    size_t digitRun() const
    {
        size_t k = i;
        while (k < s.size() && s[k] >= '0' && s[k] <= '9')
            ++k;
        return k - i;
    }
};
} // namespace

DateTime DateTime::utc(QDate date, QTime time, int microsecond)
{
    // Only what the reader takes back is made: anything else is the null
    // value, which is written as no text at all.
    if (!date.isValid() || std::abs(date.year()) > kMaxYear || !time.isValid() || microsecond > 999999)
        return {};
    DateTime d;
    d.m_date = date;
    // A negative microsecond means the fraction comes from `time`; otherwise it replaces the
    // milliseconds of `time`. With 10:00:00.250, -1 stores 250000 and 7 stores 7.
    const int us = microsecond >= 0 ? microsecond : time.msec() * 1000;
    d.m_microsOfDay = (qint64(time.hour()) * 3600 + time.minute() * 60 + time.second()) * 1000000LL + us;
    d.m_utc = true;
    return d;
}

DateTime DateTime::local(QDate date, QTime time, int microsecond)
{
    DateTime d = utc(date, time, microsecond);
    if (!d.isNull())
        d.m_utc = false;
    return d;
}

DateTime DateTime::fromQDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return {};
    if (value.timeSpec() == Qt::UTC)
        return utc(value.date(), value.time());
    const QDateTime l = value.toLocalTime();
    return local(l.date(), l.time());
}

DateTime DateTime::nowLocal()
{
    return fromQDateTime(QDateTime::currentDateTime());
}

std::optional<DateTime> DateTime::tryParseIso(std::string_view text)
{
    Cursor c{text};
    // Year: four digits, or a sign with four to six digits.
    int sign = 1;
    size_t yearDigits = 4;
    if (c.peek() == '+' || c.peek() == '-') {
        sign = c.peek() == '-' ? -1 : 1;
        ++c.i;
        // For "+20240115" the run is 8, leaving 4 digits of year; for "+0020240115" it is 10,
        // leaving 6. With hyphens the run is the year alone.
        const size_t run = c.digitRun();
        // The run also holds month and day when the hyphens are left out.
        yearDigits = run >= 8 ? run - 4 : run;
        if (yearDigits < 4 || yearDigits > 6)
            return std::nullopt;
    }
    int year = 0, month = 0, day = 0;
    if (!c.digits(int(yearDigits), year))
        return std::nullopt;
    year *= sign;
    c.eat('-');
    if (!c.digits(2, month))
        return std::nullopt;
    c.eat('-');
    if (!c.digits(2, day))
        return std::nullopt;
    // QDate refuses month 13, 30 February and year 0, so those need no checks of their own.
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    qint64 micros = 0;
    bool utc = false;
    int offsetMinutes = 0;
    if (!c.atEnd()) {
        if (!(c.eat('T') || c.eat(' ')))
            return std::nullopt;
        if (!c.digits(2, hour))
            return std::nullopt;
        // A colon counts only with a digit after it. Otherwise the cursor returns here, so "T10:"
        // leaves its colon unread and fails the end check, while "T10+02" goes on to the zone.
        const size_t save = c.i;
        c.eat(':');
        if (c.isDigit()) {
            if (!c.digits(2, minute))
                return std::nullopt;
            const size_t save2 = c.i;
            c.eat(':');
            if (c.isDigit()) {
                if (!c.digits(2, second))
                    return std::nullopt;
                if (c.peek() == '.' || c.peek() == ',') {
                    ++c.i;
                    const size_t run = c.digitRun();
                    if (run == 0)
                        return std::nullopt;
                    // Digits past the sixth are dropped.
                    qint64 us = 0;
                    // Short fractions are padded with zeros: ".5" gives 500000 and ".1234567"
                    // gives 123456. The cursor then skips the whole run, dropped digits included.
                    for (size_t k = 0; k < 6; ++k)
                        us = us * 10 + (k < run ? text[c.i + k] - '0' : 0);
                    micros = us;
                    c.i += run;
                }
            } else {
                c.i = save2;
            }
        } else {
            c.i = save;
        }
        // Two digits can reach 99, so the ranges are checked here; hour 24 and second 60 are
        // refused.
        if (hour > 23 || minute > 59 || second > 59)
            return std::nullopt;
        // Zone, after an optional blank.
        if (!c.atEnd()) {
            const size_t beforeBlank = c.i;
            c.eat(' ');
            if (c.eat('Z') || c.eat('z')) {
                utc = true;
            } else if (c.peek() == '+' || c.peek() == '-') {
                const int zsign = c.peek() == '-' ? -1 : 1;
                ++c.i;
                int zh = 0, zm = 0;
                if (!c.digits(2, zh))
                    return std::nullopt;
                c.eat(':');
                if (c.isDigit() && !c.digits(2, zm))
                    return std::nullopt;
                if (zh > 23 || zm > 59)
                    return std::nullopt;
                utc = true;
                offsetMinutes = zsign * (zh * 60 + zm);
            } else {
                // Puts a blank back when no zone follows it, so text with a trailing blank is
                // refused.
                c.i = beforeBlank;
            }
        }
    }
    if (!c.atEnd())
        return std::nullopt;

    DateTime out;
    out.m_date = date;
    // UTC is the wall clock minus the offset. "2024-01-01T00:30+02:00" gives 1800 - 7200 = -5400
    // seconds, which becomes 81000, 22:30 on 31 December 2023. Offsets stay under a day, so one
    // step of the loops below is enough.
    qint64 total = (qint64(hour) * 3600 + minute * 60 + second) * 1000000LL + micros
        - qint64(offsetMinutes) * 60 * 1000000LL;
    // An offset may move the instant into the previous or next day.
    while (total < 0) {
        total += kMicrosPerDay;
        out.m_date = out.m_date.addDays(-1);
    }
    while (total >= kMicrosPerDay) {
        total -= kMicrosPerDay;
        out.m_date = out.m_date.addDays(1);
    }
    // The writer gives at most six digits of year: an offset that carries
    // the instant past them would give a text this reader refuses, and a
    // record that cannot be written back as it was read.
    if (std::abs(out.m_date.year()) > kMaxYear)
        return std::nullopt;
    out.m_microsOfDay = total;
    out.m_utc = utc;
    return out;
}

DateTime DateTime::parseIso(std::string_view text)
{
    if (auto d = tryParseIso(text))
        return *d;
    // Quotes at most 64 bytes, so a huge input cannot swell the message.
    throw DateTimeFormatError("invalid date-time text: \"" + std::string(text.substr(0, 64)) + "\"");
}

namespace {
// Years outside 0 to 9999 get a sign and six digits, since the parser takes more than four digits
// only after a sign: 12345 becomes "+012345" and -44 becomes "-000044".
void appendYear(std::string& out, int year)
{
    char buf[16];
    if (year >= 0 && year <= 9999)
        std::snprintf(buf, sizeof buf, "%04d", year);
    else
        std::snprintf(buf, sizeof buf, "%c%06d", year < 0 ? '-' : '+', year < 0 ? -year : year);
    out += buf;
}
} // namespace

std::string DateTime::toCalendarDateString() const
{
    if (isNull())
        return {};
    std::string out;
    appendYear(out, m_date.year());
    char buf[16];
    std::snprintf(buf, sizeof buf, "-%02d-%02d", m_date.month(), m_date.day());
    out += buf;
    return out;
}

std::string DateTime::toIsoString() const
{
    if (isNull())
        return {};
    std::string out = toCalendarDateString();
    const qint64 secs = m_microsOfDay / 1000000;
    const int us = int(m_microsOfDay % 1000000);
    char buf[40];
    std::snprintf(buf, sizeof buf, "T%02d:%02d:%02d.%03d", int(secs / 3600), int(secs / 60 % 60), int(secs % 60),
                  us / 1000);
    out += buf;
    // 250000 is written ".250" and 250007 is written ".250007", so no stored microsecond is lost.
    if (us % 1000) {
        std::snprintf(buf, sizeof buf, "%03d", us % 1000);
        out += buf;
    }
    if (m_utc)
        out += 'Z';
    return out;
}

QTime DateTime::time() const
{
    // Microseconds below the millisecond are cut off, not rounded, so the result never reaches the
    // next day.
    return QTime::fromMSecsSinceStartOfDay(int(m_microsOfDay / 1000));
}

QDateTime DateTime::toQDateTime() const
{
    if (isNull())
        return {};
    return QDateTime(m_date, time(), m_utc ? Qt::UTC : Qt::LocalTime);
}

QDateTime DateTime::toLocalQDateTime() const
{
    // A UTC value is shifted to the machine's zone, which may change its date; a null value stays
    // invalid.
    return toQDateTime().toLocalTime();
}
