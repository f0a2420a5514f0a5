#pragma once
// A person's age from a birth date: whole years, then whole months, then days.
#include <QDate>
#include <QString>

namespace age {

struct Age {
    int years = 0;
    int months = 0;
    int days = 0;
    bool operator==(const Age&) const = default;
};

// The age on `today` of someone born on `birth`; all zero when `birth` is
// invalid or later than `today`. Months run from one monthly anniversary to
// the next (born 31 January: 1 month on 29 February of a leap year).
Age between(const QDate& birth, const QDate& today);

// "Years: y, Months: m, Days: d".
QString text(const Age& age);

} // namespace age
