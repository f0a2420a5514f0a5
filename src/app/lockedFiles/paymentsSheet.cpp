/*
 * Turns a flat list of payments into spreadsheet rows, totals and an export name, without keeping
 * any state between calls. Both build and totals walk the range through forEachDay, which groups
 * the entries by their day text, so they pick the same payments and reach the same count and grand
 * total. A change to how days are matched therefore belongs in forEachDay.
 */
#include "lockedFiles/paymentsSheet.h"

#include "datetime/Age.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QHash>

namespace paymentsSheet {

namespace {

QDate readDay(const QString& dayText)
{
    return QDate::fromString(dayText.trimmed().left(10), QStringLiteral("yyyy-MM-dd"));
}

} // namespace

QString dayLabel(const QString& dayText)
{
    const QDate day = readDay(dayText);
    return day.isValid() ? DateTimeHandler::formatDateForDisplay(day) : QString();
}

QString exportName(const QString& title, const QString& fromDate, const QString& toDate)
{
    QString name = title;
    // Only the "@" goes, not the blanks around it, so "OPD Register @ All" becomes
    // "OPD_Register__All" with two underscores.
    name.remove(u'@');
    name.replace(u' ', u'_');
    return name + u'_' + dayLabel(fromDate) + QStringLiteral("_to_") + dayLabel(toDate);
}

namespace {

// The entries of each day of the range, in their order, as positions in
// `entries`; calls `day(date, positions)` for every day that has some.
template <class Fn>
void forEachDay(const QList<Entry>& entries, const QString& fromDate, const QString& toDate, Fn day)
{
    const QDate first = readDay(fromDate);
    const QDate last = readDay(toDate);
    if (!first.isValid() || !last.isValid())
        return;
    // Keyed by the day text as it stands: an entry is found only if its day is exactly
    // "yyyy-MM-dd", without a time. Appending positions in ascending order keeps the list's order
    // within a day.
    QHash<QString, QList<qsizetype>> byDay;
    for (qsizetype i = 0; i < entries.size(); ++i)
        byDay[entries[i].day].append(i);
    // The last day is included: 2024-02-28 to 2024-03-01 visits three days. A first day after the
    // last visits none.
    for (QDate date = first; date <= last; date = date.addDays(1)) {
        const auto it = byDay.constFind(date.toString(QStringLiteral("yyyy-MM-dd")));
        if (it != byDay.cend())
            day(date, *it);
    }
}

} // namespace

Totals totals(const QList<Entry>& entries, const QString& fromDate, const QString& toDate)
{
    Totals t;
    forEachDay(entries, fromDate, toDate, [&](const QDate&, const QList<qsizetype>& positions) {
        // Summed per day first, as build does, so both add the doubles in the same order and the
        // grand totals cannot differ by rounding.
        double dayTotal = 0;
        for (qsizetype i : positions)
            dayTotal += entries[i].amount;
        t.grandTotal += dayTotal;
        t.count += positions.size();
    });
    return t;
}

Sheet build(const QList<Entry>& entries, const QString& title, const QString& fromDate, const QString& toDate,
    const QList<Method>& methods, const QDate& today)
{
    Sheet s;
    const QString blank;
    QString sheetTitle = title;
    sheetTitle.replace(u'@', u'-');
    s.rows.append(QVariantList{blank, blank, sheetTitle});
    // Sets the seven columns of the payment rows: number, registration number, name, age, place,
    // amount and method. The range takes the heading of the name column.
    s.rows.append(QVariantList{blank, blank, dayLabel(fromDate) + QStringLiteral(" to ") + dayLabel(toDate),
        QStringLiteral("Age"), QStringLiteral("Tehsil - District"), QStringLiteral("Payment"), QStringLiteral("Mode")});

    forEachDay(entries, fromDate, toDate, [&](const QDate& date, const QList<qsizetype>& positions) {
        s.rows.append(QVariantList{blank, DateTimeHandler::formatDateForDisplay(date), blank, blank, blank, blank, blank});
        qint64 number = 0;
        double dayTotal = 0;
        for (qsizetype i : positions) {
            const Entry& e = entries[i];
            ++number;
            dayTotal += e.amount;
            const int years = e.birthDate.isValid() ? age::between(e.birthDate, today).years : 0;
            s.rows.append(QVariantList{number, e.regNo, e.name, QString::number(years) + QStringLiteral(" Yrs"), e.place,
                e.amount, e.methodName});
        }
        s.rows.append(QVariantList{blank, blank, QStringLiteral("DAY TOTAL"), blank, blank, dayTotal, blank});
        s.grandTotal += dayTotal;
        // `number` restarts at 1 each day and ends as that day's entry count, so days with 3 and 2
        // payments add up to 5.
        s.count += number;
    });
    s.rows.append(QVariantList{blank, blank, blank, blank, blank, blank, blank});
    s.rows.append(QVariantList{blank, QStringLiteral("TOTAL"), blank, blank, blank, s.grandTotal, blank});
    for (const Method& m : methods) {
        double sum = 0;
        // An empty method id matches nothing, so payments without a method are not gathered under
        // it; its row still appears, with 0.
        for (const Entry& e : entries)
            if (!m.id.isEmpty() && e.methodId == m.id)
                sum += e.amount;
        s.rows.append(QVariantList{blank, blank, m.name, sum, blank, blank, blank});
    }
    return s;
}

} // namespace paymentsSheet
