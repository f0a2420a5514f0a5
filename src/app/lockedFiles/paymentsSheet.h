#pragma once
// The spreadsheet of a payments register, shared by the registers of both
// workspaces: the payments of a range of days grouped by day with day
// totals, the grand total and a total per payment method.
//
// Days run from the first to the last day of the range as calendar days
// (a day shortened or lengthened by a clock change is still one day), and
// each is shown as the calendar day it lists, whatever the desk's zone.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariantList>

namespace paymentsSheet {

// One payment as the sheet lists it.
struct Entry {
    QString day; // the payment's calendar day, "yyyy-MM-dd"
    QString regNo;
    QString name; // name, favour-of text and favour name
    QDate birthDate; // invalid: age 0
    QString place;
    double amount = 0;
    QString methodId;
    QString methodName;
};

// A payment-method choice, in the clinic's order.
struct Method {
    QString id;
    QString name;
};

struct Sheet {
    QList<QVariantList> rows;
    double grandTotal = 0;
    qint64 count = 0; // the payments listed under a day of the range
};

// The rows: the title (every "@" as "-"), the heading, per day with payments
// its day row, one row per payment (numbered from 1 within the day) and the
// day total; a blank row, "TOTAL", then one row per method with the sum of
// every entry of that method (also those outside the range). Ages are whole
// years on `today`. Dates that do not read as "yyyy-MM-dd" give no days.
Sheet build(const QList<Entry>& entries, const QString& title, const QString& fromDate, const QString& toDate,
    const QList<Method>& methods, const QDate& today);

// The grand total and the count of `build`, without building the rows: what
// the register shows while its pages come in. Only `day` and `amount` of the
// entries are read.
struct Totals {
    double grandTotal = 0;
    qint64 count = 0;
};
Totals totals(const QList<Entry>& entries, const QString& fromDate, const QString& toDate);

// The file-name stem: the title without "@", blanks as "_", then "_", the
// first day, "_to_" and the last day as "dd-MMM-y".
QString exportName(const QString& title, const QString& fromDate, const QString& toDate);

// A "yyyy-MM-dd" day (trailing text ignored) as "dd-MMM-y"; empty when it
// does not read as a day.
QString dayLabel(const QString& dayText);

} // namespace paymentsSheet
