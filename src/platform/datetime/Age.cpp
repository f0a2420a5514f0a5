#include "datetime/Age.h"

namespace age {

Age between(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid() || birth > today)
        return {};
    int years = today.year() - birth.year();
    int months = today.month() - birth.month();
    int days = today.day() - birth.day();
    if (days < 0) {
        // Borrow the length of the month before today's.
        days += today.addMonths(-1).daysInMonth();
        --months;
    }
    if (months < 0) {
        months += 12;
        --years;
    }
    return {years, months, days};
}

QString text(const Age& age)
{
    return QStringLiteral("Years: %1, Months: %2, Days: %3").arg(age.years).arg(age.months).arg(age.days);
}

} // namespace age
