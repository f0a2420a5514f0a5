/*
 * Works out the medicine-days check, the charges of a visit and the day groups of media from the
 * arguments alone, keeping no state between calls.
 */
#include "lockedFiles/consultCore.h"


namespace consultCore {

QString medicineDaysError(const QString& text, qint64 multiple)
{
    if (multiple <= 0)
        return {};
    bool whole = false;
    const qint64 days = text.trimmed().toLongLong(&whole);
    // With a multiple of 7, "14" leaves 0 and passes, while "10" leaves 3 and gets the message.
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
    // Both heads must be the general visit; otherwise the eligible amount set above stands.
    if (in.eligibleType == generalVisitHead && in.ownPriceHead == generalVisitHead)
        out.priceValue = in.ownPriceValue;
    out.dayPrice = dayRate(in.ownDayPrice, in.typeMedicineCharges);
    out.daysMultiple = in.typeMedicineDays;
    return out;
}

QList<MediaCombo> groupByDay(const QList<Media>& media)
{
    return groupByCalendarDay<MediaCombo>(media);
}

} // namespace consultCore
