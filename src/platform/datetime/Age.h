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
// invalid or later than `today`. Days count back from `today` into the month
// before it (born 31 January: 29 days on 1 March of a leap year).
Age between(const QDate& birth, const QDate& today);

// "Years: y, Months: m, Days: d".
QString text(const Age& age);

} // namespace age
