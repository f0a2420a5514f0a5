#pragma once
// A date-time as the service's records carry it: the wall-clock fields as read,
// microseconds, and whether the value is a UTC instant or a local date-time.
// QDateTime keeps only milliseconds and converts zones on its own, so records
// hold this value and convert to QDateTime only for display.
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

class DateTimeFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class DateTime {
public:
    DateTime() = default; // the null value

    // A value the reader cannot take back (a year beyond six digits, an
    // invalid date or time, a microsecond past 999999) is never made: these
    // give the null value instead.
    static DateTime utc(QDate date, QTime time = QTime(0, 0), int microsecond = -1);
    static DateTime local(QDate date, QTime time = QTime(0, 0), int microsecond = -1);
    // From a QDateTime: UTC stays UTC; any other spec becomes a local wall
    // clock (null when that falls outside the years the reader takes).
    static DateTime fromQDateTime(const QDateTime& value);
    static DateTime nowLocal();

    // ISO-8601 text: yyyy[-]MM[-]dd, then optionally T or blank and
    // HH[[:]mm[[:]ss[(.|,)fraction]]], then optionally [blank](Z|z|±HH[[:]mm]).
    // A zone makes the value a UTC instant (the offset applied); without one
    // it is a local date-time with exactly the given fields.
    static std::optional<DateTime> tryParseIso(std::string_view text);
    static DateTime parseIso(std::string_view text); // throws DateTimeFormatError

    // yyyy-MM-ddTHH:mm:ss.mmm[uuu][Z]: microseconds only when not zero.
    std::string toIsoString() const;
    QString toIso() const { return QString::fromStdString(toIsoString()); }
    // The calendar date alone, in the value's own zone: yyyy-MM-dd.
    std::string toCalendarDateString() const;

    bool isNull() const { return !m_date.isValid(); }
    bool isUtc() const { return m_utc; }
    QDate date() const { return m_date; }
    QTime time() const; // to the millisecond
    int microsecond() const { return int(m_microsOfDay % 1000000); }
    qint64 microsOfDay() const { return m_microsOfDay; }

    // As a QDateTime (milliseconds) in its own spec, and in local time.
    QDateTime toQDateTime() const;
    QDateTime toLocalQDateTime() const;

    bool operator==(const DateTime& other) const = default;

private:
    QDate m_date;
    qint64 m_microsOfDay = 0;
    bool m_utc = false;
};
