#pragma once
// Dates and times as the service sends them and as the desk shows them.
//
// The service keeps calendar days as "yyyy-MM-dd" and moments as
// "yyyy-MM-dd HH:mm:ss" in UTC; the screens show them in the desk's local time
// in a few fixed patterns. Every screen of both generations goes through
// DateTimeHandler so that dates read and look the same everywhere.
//
// Names of months and weekdays are always English ("Jan", "Friday"), whatever
// the system locale. The hour-minute-second form is "h:mm:ss a" (3:05:07 PM)
// on every desk, the Hindi one included: the screens are English (the Hindi
// table translates a single greeting), so a time in Devanagari day periods
// would be the only Hindi text on them.
//
// Every failure to read a text is a DateTimeFormatError, the same error the
// record reader raises for date-time text.
#include "datetime/DateTime.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

// A date pattern in the usual letters: y (year), M (month; MMM short and MMMM
// full name), d (day), E (weekday; EEEE full name), H (hour 0-23), h (hour
// 1-12), m, s, a (AM/PM), with other characters and 'quoted text' taken as
// they stand. Counts pad numbers with zeros ("dd" gives 05), except "yy",
// which keeps the last two digits of the year.
class DatePattern {
public:
    explicit DatePattern(QString pattern); // throws std::invalid_argument on an unknown letter

    const QString& pattern() const { return m_pattern; }

    // The value's own fields, without any change of zone; empty for a null value.
    QString format(const QDateTime& value) const;

    // Lenient reading: every field of the pattern must be present in order,
    // and whatever follows the last field is ignored. A number runs over all
    // its digits unless another number follows it directly (then it takes
    // exactly its count). Fields the pattern lacks are those of 1 January
    // 1970, 00:00:00. The result has the given zone. Text that does not match,
    // or a field out of range (month 13, 30 February, hour 24), throws.
    QDateTime parse(QStringView text, Qt::TimeSpec spec) const;

private:
    struct Token {
        QChar letter; // null for literal text
        int count = 0;
        QString literal;
    };
    QString m_pattern;
    std::vector<Token> m_tokens;
};

// A date-time argument as the caller holds it: records hold DateTime, screens
// hold QDateTime or a picked QDate (local midnight). Each is taken in its own
// zone: a UTC value shows its UTC fields.
class DateTimeArg {
public:
    DateTimeArg(const QDateTime& value) : m_value(value) {}
    DateTimeArg(const DateTime& value) : m_value(value.toQDateTime()) {}
    DateTimeArg(QDate value) : m_value(value.startOfDay()) {}
    const QDateTime& value() const { return m_value; }

private:
    QDateTime m_value;
};

struct DateTimeRange {
    DateTimeArg start;
    DateTimeArg end;
};

class DateTimeHandler {
public:
    DateTimeHandler() = delete;

    // Today's local date as "yyyy-MM-dd".
    static QString todayDate();
    // "yyyy-MM-dd" and "dd-MMM-y" of the value's own date (no change of zone).
    static QString formatDate(const DateTimeArg& value);
    static QString formatDateForDisplay(const DateTimeArg& value);

    // A day text "yyyy-MM-dd" (trailing text ignored), read as UTC midnight
    // and turned into local time, written "dd-MMM-y", "y", "MMM", "dd" and
    // "EEEE". West of UTC this is the previous day.
    static QString formatDateForUser(const QString& dayText);
    static QString extractYear(const QString& dayText);
    static QString extractMonth(const QString& dayText);
    static QString extractDay(const QString& dayText);
    static QString getWeekday(const QString& dayText);
    // The same reading, as a local date-time.
    static QDateTime parseDateForFilter(const QString& dayText);

    // "yyyy-MM-dd HH:mm:ss" (trailing text such as ".000Z" ignored) read as
    // UTC, in local time. Throws "Invalid date format. Expected yyyy-MM-dd HH:mm:ss".
    static QDateTime parseDateTime(const QString& text);

    // "HH:mm" of the value's own hour and minute.
    static QString formatTimeString(const DateTimeArg& value);
    // "HH:mm" as a local date-time on 1 January of the year 1, where the time
    // pickers put a picked time.
    static QDateTime parseTimeString(const QString& text);

    // Now, local: "y-MM-dd" and the hour-minute-second form; "HHmmss".
    static QString currentDateTime();
    static QString currentTimeNumber();

    // Whole calendar days from the first value's own date to the second's;
    // negative when the second lies before the first. Counted in calendar
    // days, so a day shortened by a clock change still counts as one.
    static int calculateDaysBetween(const DateTimeArg& from, const DateTimeArg& to);

    // The "yyyy-MM-dd" texts of the range's start and end, each in its own zone.
    static QStringList extractDatesFromRange(const DateTimeRange& range);

    // The creation time held in the first 8 hexadecimal digits of a record id
    // (seconds since 1970), local, in the hour-minute-second form. Throws
    // "Invalid MongoDB ObjectId" for an id shorter than 8 characters.
    static QString getMongoTime(const QString& id);

    // Now minus 24 hours, local.
    static QDateTime getDaysAgo();

    // The sign-in time of the stored session (the token's issue time) in
    // local time, "dd-MMM-y hh:mm a"; empty when no readable token is stored.
    static QString getLoginSessionCreatedAt();

private:
    // The two patterns of the service's texts, made at first use.
    static const DatePattern& _defaultDateFormat();  // yyyy-MM-dd
    static const DatePattern& _defaultInputFormat(); // yyyy-MM-dd HH:mm:ss

    static QDateTime _readServiceDay(const QString& dayText);
};
