#include "lockedFiles/consultCore.h"

#include <QHash>

namespace consultCore {

QString medicineDaysError(const QString& text, qint64 multiple)
{
    if (multiple <= 0)
        return {};
    bool whole = false;
    const qint64 days = text.trimmed().toLongLong(&whole);
    if (!whole || days % multiple == 0)
        return {};
    return QStringLiteral("Only multiples of ") + QString::number(multiple) + QStringLiteral(" are acceptable");
}

double dayRate(double ownDayPrice, double typeRate)
{
    return ownDayPrice == -1 ? typeRate : ownDayPrice;
}

Charges visitCharges(const ChargeInputs& in)
{
    Charges out;
    out.priceHead = in.eligibleType;
    out.priceHeadName = in.eligibleName;
    out.priceValue = in.eligibleAmount;
    if (in.eligibleType == generalVisitHead && in.ownPriceHead == generalVisitHead)
        out.priceValue = in.ownPriceValue;
    out.dayPrice = dayRate(in.ownDayPrice, in.typeMedicineCharges);
    out.daysMultiple = in.typeMedicineDays;
    return out;
}

QList<MediaCombo> groupByDay(const QList<Media>& media)
{
    QList<MediaCombo> groups;
    QHash<QString, qsizetype> byDay;
    for (const Media& m : media) {
        const QString day = QString::fromStdString(m.mediaDate.toCalendarDateString());
        auto it = byDay.find(day);
        if (it == byDay.end()) {
            it = byDay.insert(day, groups.size());
            groups.append(MediaCombo{m.mediaDate, {}});
        }
        groups[*it].mediaItems.append(m);
    }
    return groups;
}

} // namespace consultCore
