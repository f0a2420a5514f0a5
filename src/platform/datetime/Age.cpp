#include "datetime/Age.h"

namespace age {

Age between(const QDate& birth, const QDate& today)
{
    if (!birth.isValid() || !today.isValid() || birth > today)
        return {};
    // Whole months first: the last monthly anniversary on or before today
    // (Qt puts the 31st of a short month on its last day).
    int total = (today.year() - birth.year()) * 12 + today.month() - birth.month();
    if (birth.addMonths(total) > today)
        --total;
    const int days = int(birth.addMonths(total).daysTo(today));
    const int years = total / 12;
    const int months = total % 12;
    return {years, months, days};
}

QString text(const Age& age)
{
    return QStringLiteral("Years: %1, Months: %2, Days: %3").arg(age.years).arg(age.months).arg(age.days);
}

} // namespace age
