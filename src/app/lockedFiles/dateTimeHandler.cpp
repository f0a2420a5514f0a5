/*
 * Turns a pattern text into a list of tokens once, then walks that list both to write a date-time
 * and to read one. Reading moves a position through the text, collects the fields and checks their
 * ranges only after the last token. The DateTimeHandler functions choose a pattern and a zone: day
 * and moment texts of the service are read as UTC and then converted to local time, while values
 * passed in are written with their own fields. The patterns and name tables are constant statics
 * built at first use, so calls share no changing state.
 */
#include "lockedFiles/dateTimeHandler.h"

#include "lockedFiles/authHelper.h"

#include <QLocale>
#include <cstdlib>
#include <stdexcept>

namespace {

// Names are English whatever the system locale.
const QLocale& english()
{
    static const QLocale locale(QLocale::English, QLocale::UnitedStates);
    return locale;
}

bool isPatternLetter(QChar c)
{
    // Case matters here: M is the month and m the minute, H the 24-hour and h the 12-hour form.
    return QStringView(u"yMdEHhmsa").contains(c);
}

bool isNumeric(QChar letter, int count)
{
    // One or two M are digits, three or more a name. parse relies on this to tell whether two
    // numbers touch: in "ddMMM" the day is followed by a name, so its length stays free.
    if (letter == u'M')
        return count <= 2;
    return letter != u'E' && letter != u'a';
}

QString padded(qint64 value, int count)
{
    // Pads but does not cut: 5 with count 2 gives "05", and 2024 with count 1 stays "2024".
    return QString::number(value).rightJustified(count, u'0');
}

[[noreturn]] void cannotRead(QStringView text, const QString& pattern)
{
    const QString shown = text.size() > 64 ? text.left(64).toString() + QStringLiteral("...") : text.toString();
    // Both values go into one arg call, so a "%2" inside the unreadable text is not taken for a
    // placeholder.
    throw DateTimeFormatError(QStringLiteral("Cannot read \"%1\" as %2").arg(shown, pattern).toStdString());
}

// The longest name in names[1..n] that the text starts with (case ignored), or 0.
int matchName(QStringView text, qsizetype& pos, const QStringList& names)
{
    // The longest match matters because "January" also starts with "Jan"; taking the short name
    // would leave "uary" in front of the next token. On no match the position stays where it was.
    int best = 0;
    qsizetype bestLength = 0;
    for (int i = 1; i < names.size(); ++i) {
        const QString& n = names.at(i);
        if (n.size() > bestLength && text.mid(pos).startsWith(n, Qt::CaseInsensitive)) {
            best = i;
            bestLength = n.size();
        }
    }
    pos += bestLength;
    return best;
}

QStringList monthNames()
{
    // The empty entry fills index 0, which matchName returns for "no match".
    QStringList names{QString()};
    for (int m = 1; m <= 12; ++m) {
        names << english().monthName(m, QLocale::LongFormat);
        names << english().monthName(m, QLocale::ShortFormat);
    }
    return names; // odd index: long name of month (i+1)/2; even: short name of month i/2
}

QStringList dayNames()
{
    QStringList names{QString()};
    for (int d = 1; d <= 7; ++d)
        names << english().dayName(d, QLocale::LongFormat) << english().dayName(d, QLocale::ShortFormat);
    return names;
}

const DatePattern& displayDatePattern()
{
    static const DatePattern p(QStringLiteral("dd-MMM-y"));
    return p;
}

// The locale's hour-minute-second form, English on every desk (see the header).
const DatePattern& hourMinuteSecondPattern()
{
    static const DatePattern p(QStringLiteral("h:mm:ss a"));
    return p;
}

const DatePattern& hourMinutePattern()
{
    static const DatePattern p(QStringLiteral("HH:mm"));
    return p;
}

} // namespace

// ---- DatePattern ---------------------------------------------------------------

DatePattern::DatePattern(QString pattern) : m_pattern(std::move(pattern))
{
    auto appendLiteral = [this](QStringView s) {
        // Joins neighbouring literal pieces, quoted or not, into one token; a new one starts only
        // at the beginning or after a letter token.
        if (m_tokens.empty() || !m_tokens.back().letter.isNull())
            m_tokens.push_back(Token{});
        m_tokens.back().literal += s;
    };
    const QString& p = m_pattern;
    for (qsizetype i = 0; i < p.size();) {
        const QChar c = p.at(i);
        if (isPatternLetter(c)) {
            // A run of one letter becomes a single token whose count is the run's length, so
            // "yyyyMM" gives y with 4 and M with 2.
            qsizetype j = i;
            while (j < p.size() && p.at(j) == c)
                ++j;
            m_tokens.push_back(Token{c, int(j - i), {}});
            i = j;
        } else if (c == u'\'') {
            if (i + 1 < p.size() && p.at(i + 1) == u'\'') { // '' is one quote
                appendLiteral(u"'");
                i += 2;
                continue;
            }
            // Reads up to the closing quote, with a doubled quote inside standing for one quote
            // character. If no closing quote comes, the rest of the pattern is literal and the
            // outer loop ends.
            qsizetype j = i + 1;
            QString quoted;
            while (j < p.size()) {
                if (p.at(j) == u'\'') {
                    if (j + 1 < p.size() && p.at(j + 1) == u'\'') {
                        quoted += u'\'';
                        j += 2;
                        continue;
                    }
                    break;
                }
                quoted += p.at(j++);
            }
            if (!quoted.isEmpty())
                appendLiteral(quoted);
            i = j + 1;
        } else if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) {
            // Letters outside quotes are reserved, so plain words in a pattern need quotes. For
            // the static patterns this would throw at their first use.
            throw std::invalid_argument("unsupported letter in date pattern: " + m_pattern.toStdString());
        } else {
            appendLiteral(QStringView(&p.constData()[i], 1));
            ++i;
        }
    }
}

QString DatePattern::format(const QDateTime& value) const
{
    if (!value.isValid())
        return {};
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    for (const Token& t : m_tokens) {
        if (t.letter.isNull()) {
            out += t.literal;
            continue;
        }
        switch (t.letter.unicode()) {
        case u'y': {
            const int year = date.year();
            if (t.count == 2) {
                out += padded(std::abs(year) % 100, 2);
            } else {
                // The sign is written before padding, so year -5 with count 4 gives "-0005" and
                // the zeros do not land in front of the minus.
                if (year < 0)
                    out += u'-';
                out += padded(std::abs(year), t.count);
            }
            break;
        }
        case u'M':
            if (t.count <= 2)
                out += padded(date.month(), t.count);
            else
                out += english().monthName(date.month(), t.count == 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'd':
            out += padded(date.day(), t.count);
            break;
        case u'E':
            out += english().dayName(date.dayOfWeek(), t.count <= 3 ? QLocale::ShortFormat : QLocale::LongFormat);
            break;
        case u'H':
            out += padded(time.hour(), t.count);
            break;
        case u'h':
            // Midnight and noon both show as 12, and hour 15 shows as 3; only the a field tells
            // the halves of the day apart.
            out += padded(time.hour() % 12 == 0 ? 12 : time.hour() % 12, t.count);
            break;
        case u'm':
            out += padded(time.minute(), t.count);
            break;
        case u's':
            out += padded(time.second(), t.count);
            break;
        case u'a':
            out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            break;
        }
    }
    return out;
}

QDateTime DatePattern::parse(QStringView text, Qt::TimeSpec spec) const
{
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool twelveHour = false;
    bool pm = false;
    qsizetype pos = 0;
    for (size_t k = 0; k < m_tokens.size(); ++k) {
        const Token& t = m_tokens[k];
        if (t.letter.isNull()) {
            // Literal text must match exactly, including case, unlike the names and AM/PM below.
            if (!text.mid(pos).startsWith(t.literal))
                cannotRead(text, m_pattern);
            pos += t.literal.size();
            continue;
        }
        if (isNumeric(t.letter, t.count)) {
            // A number that another number follows directly takes exactly its count.
            const bool abutting = k + 1 < m_tokens.size() && !m_tokens[k + 1].letter.isNull()
                && isNumeric(m_tokens[k + 1].letter, m_tokens[k + 1].count);
            // In "HHmmss" the text "150507" is split by counts into 15, 05 and 07. A number with
            // no number right after it may be shorter or longer than its count, so "2024-3-5" fits
            // "yyyy-MM-dd". The cap of 9 digits keeps the value within an int.
            const qsizetype maxDigits = abutting ? t.count : 9;
            qsizetype n = 0;
            int v = 0;
            while (n < maxDigits && pos + n < text.size() && text.at(pos + n) >= u'0' && text.at(pos + n) <= u'9')
                v = v * 10 + (text.at(pos + n++).unicode() - u'0');
            if (n == 0 || (abutting && n < t.count))
                cannotRead(text, m_pattern);
            pos += n;
            switch (t.letter.unicode()) {
            case u'y': year = v; break;
            case u'M': month = v; break;
            case u'd': day = v; break;
            case u'H': hour = v; break;
            case u'h':
                hour = v;
                twelveHour = true;
                break;
            case u'm': minute = v; break;
            case u's': second = v; break;
            }
            continue;
        }
        if (t.letter == u'M') {
            static const QStringList names = monthNames();
            const int i = matchName(text, pos, names);
            if (i == 0)
                cannotRead(text, m_pattern);
            // Maps both forms to one month: "March" is at index 5 and "Mar" at 6, and both give 3.
            month = (i + 1) / 2;
        } else if (t.letter == u'E') {
            static const QStringList names = dayNames();
            if (matchName(text, pos, names) == 0) // the weekday follows from the date
                cannotRead(text, m_pattern);
        } else { // a
            if (text.mid(pos).startsWith(u"AM", Qt::CaseInsensitive))
                pm = false;
            else if (text.mid(pos).startsWith(u"PM", Qt::CaseInsensitive))
                pm = true;
            else
                cannotRead(text, m_pattern);
            pos += 2;
        }
    }
    if (twelveHour) {
        // The range is checked before the conversion, because the remainder below would turn 0 or
        // 13 into a valid hour.
        if (hour < 1 || hour > 12)
            cannotRead(text, m_pattern);
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15. A pattern with h but no a reads as
        // morning.
        hour = hour % 12 + (pm ? 12 : 0);
    } else if (pm && hour < 12) {
        // Reached when the pattern joins H with a: "03 PM" becomes 15, while an hour of 12 or more
        // is kept.
        hour += 12;
    }
    const QDate date(year, month, day);
    // Only upper bounds are needed for the time, since the digit loop reads no minus sign. QDate
    // itself rejects month 0, 30 February and the year 0.
    if (!date.isValid() || hour > 23 || minute > 59 || second > 59)
        cannotRead(text, m_pattern);
    return QDateTime(date, QTime(hour, minute, second), spec);
}

// ---- DateTimeHandler -----------------------------------------------------------

const DatePattern& DateTimeHandler::_defaultDateFormat()
{
    static const DatePattern p(QStringLiteral("yyyy-MM-dd"));
    return p;
}

const DatePattern& DateTimeHandler::_defaultInputFormat()
{
    static const DatePattern p(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return p;
}

QDateTime DateTimeHandler::_readServiceDay(const QString& dayText)
{
    // At five hours behind UTC, "2024-03-01" becomes 29 February 19:00; at five hours ahead it
    // stays 1 March, 05:00. The functions below that take a day text pass through here, so they
    // share this shift and the DateTimeFormatError for unreadable text.
    return _defaultDateFormat().parse(dayText, Qt::UTC).toLocalTime();
}

QString DateTimeHandler::todayDate()
{
    return _defaultDateFormat().format(QDateTime::currentDateTime());
}

QString DateTimeHandler::formatDate(const DateTimeArg& value)
{
    return _defaultDateFormat().format(value.value());
}

QString DateTimeHandler::formatDateForDisplay(const DateTimeArg& value)
{
    return displayDatePattern().format(value.value());
}

QString DateTimeHandler::formatDateForUser(const QString& dayText)
{
    return displayDatePattern().format(_readServiceDay(dayText));
}

QString DateTimeHandler::extractYear(const QString& dayText)
{
    // A count of 1 means no padding, not one digit: the full year is written.
    static const DatePattern p(QStringLiteral("y"));
    return p.format(_readServiceDay(dayText));
}

QString DateTimeHandler::extractMonth(const QString& dayText)
{
    static const DatePattern p(QStringLiteral("MMM"));
    return p.format(_readServiceDay(dayText));
}

QString DateTimeHandler::extractDay(const QString& dayText)
{
    static const DatePattern p(QStringLiteral("dd"));
    return p.format(_readServiceDay(dayText));
}

QString DateTimeHandler::getWeekday(const QString& dayText)
{
    static const DatePattern p(QStringLiteral("EEEE"));
    return p.format(_readServiceDay(dayText));
}

QDateTime DateTimeHandler::parseDateForFilter(const QString& dayText)
{
    return _readServiceDay(dayText);
}

QDateTime DateTimeHandler::parseDateTime(const QString& text)
{
    try {
        return _defaultInputFormat().parse(text, Qt::UTC).toLocalTime();
    } catch (const DateTimeFormatError&) {
        // Replaces the message of cannotRead, which would quote the text, with a fixed one; the
        // error type stays the same.
        throw DateTimeFormatError("Invalid date format. Expected yyyy-MM-dd HH:mm:ss");
    }
}

QString DateTimeHandler::formatTimeString(const DateTimeArg& value)
{
    return hourMinutePattern().format(value.value());
}

QDateTime DateTimeHandler::parseTimeString(const QString& text)
{
    // Only the time of day is kept; the 1970 date that parse fills in is dropped. "9:05" is
    // accepted too, while "24:00" throws.
    const QTime time = hourMinutePattern().parse(text, Qt::LocalTime).time();
    return QDateTime(QDate(1, 1, 1), time, Qt::LocalTime);
}

QString DateTimeHandler::currentDateTime()
{
    static const DatePattern datePart(QStringLiteral("y-MM-dd"));
    // The clock is read once for both parts; two readings around midnight could join the old date
    // to the new time.
    const QDateTime now = QDateTime::currentDateTime();
    return datePart.format(now) + u' ' + hourMinuteSecondPattern().format(now);
}

QString DateTimeHandler::currentTimeNumber()
{
    static const DatePattern p(QStringLiteral("HHmmss"));
    return p.format(QDateTime::currentDateTime());
}

int DateTimeHandler::calculateDaysBetween(const DateTimeArg& from, const DateTimeArg& to)
{
    // Times of day play no part: from 23:50 to 00:10 on the next date counts as 1.
    return int(from.value().date().daysTo(to.value().date()));
}

QStringList DateTimeHandler::extractDatesFromRange(const DateTimeRange& range)
{
    return {formatDate(range.start), formatDate(range.end)};
}

QString DateTimeHandler::getMongoTime(const QString& id)
{
    // Must come before left(8), which would return a shorter prefix without complaint. Characters
    // after the eighth are not looked at.
    if (id.size() < 8)
        throw DateTimeFormatError("Invalid MongoDB ObjectId");
    const QStringView prefix = QStringView(id).left(8);
    qint64 seconds = 0;
    for (const QChar c : prefix) {
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c.unicode() - u'0';
        else if (c >= u'a' && c <= u'f')
            digit = c.unicode() - u'a' + 10;
        else if (c >= u'A' && c <= u'F')
            digit = c.unicode() - u'A' + 10;
        if (digit < 0)
            throw DateTimeFormatError("Invalid hexadecimal number: \"" + prefix.toString().toStdString() + "\"");
        // Builds the number digit by digit: "0000003c" gives 3 * 16 + 12 = 60 seconds. Eight
        // digits reach 4294967295, more than a signed 32-bit integer holds, hence the qint64.
        seconds = seconds * 16 + digit;
    }
    return hourMinuteSecondPattern().format(QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime));
}

QDateTime DateTimeHandler::getDaysAgo()
{
    // Subtracts 86400 elapsed seconds, not a calendar day, so across a clock change the local hour
    // differs from the present one.
    return QDateTime::currentDateTime().addSecs(-24 * 60 * 60);
}

QString DateTimeHandler::getLoginSessionCreatedAt()
{
    try {
        static const DatePattern pattern(QStringLiteral("dd-MMM-y hh:mm a"));
        // The token's time is taken as seconds since 1970. Only a TokenError becomes an empty
        // text; other exceptions pass on to the caller.
        return pattern.format(QDateTime::fromSecsSinceEpoch(AuthHelper::tokenCreation()));
    } catch (const TokenError&) {
        return {};
    }
}
