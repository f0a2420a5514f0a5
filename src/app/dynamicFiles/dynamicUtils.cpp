/*
 * Holds the stateless helpers for bill rows, slot texts and schedule checks. formatSlotRange
 * splits a slot id and passes both halves to convertTo12HourFormat, whose empty result marks a
 * text that is not a time. The map form of checkOverlappingSlots converts its entries and leaves
 * the test to the SlotWindow form. prescriberTitle alone looks beyond its arguments, asking
 * AppState for the staff name.
 */
#include "dynamicFiles/dynamicUtils.h"

#include "lockedFiles/appState.h"

bool dynamicUtils::summaryRowShown(const QString& title, double amount)
{
    return title == QLatin1String("Current Balance") || amount != 0;
}

QString dynamicUtils::summarySign(const QString& symbol)
{
    if (symbol == QLatin1String("PLUS"))
        return QStringLiteral("+");
    if (symbol == QLatin1String("MINUS"))
        return QStringLiteral("-");
    return {};
}

QString dynamicUtils::summaryAmountTone(double amount, bool isBalance)
{
    if (!isBalance || amount == 0)
        return {};
    return amount > 0 ? QStringLiteral("red") : QStringLiteral("green");
}

QString dynamicUtils::convertTo12HourFormat(const QString& time, bool withMark)
{
    // At least one digit of hour and two of minutes, digits only.
    if (time.size() < 3 || time.size() > 4)
        return {};
    for (const QChar c : time)
        if (c < u'0' || c > u'9')
            return {};
    // "930" splits into hour 9 and minutes "30", "1345" into 13 and "45". The checks above leave
    // one or two digits for the hour, so toInt() cannot fail.
    const int hour = time.left(time.size() - 2).toInt();
    const QString minutes = time.right(2);
    // Hours 0 and 12 both leave remainder 0 and must show as 12: with the mark, "0015" gives
    // "12:15 AM" and "1345" gives "01:45 PM".
    const int twelve = hour % 12 == 0 ? 12 : hour % 12;
    QString out = QString::number(twelve).rightJustified(2, u'0') + u':' + minutes;
    if (withMark)
        out += hour < 12 ? QStringLiteral(" AM") : QStringLiteral(" PM");
    return out;
}

QString dynamicUtils::formatSlotRange(const QString& slotId)
{
    const QString none = QStringLiteral(" : N/A");
    if (slotId.isEmpty() || slotId == QLatin1String("00_00"))
        return none;
    const QStringList parts = slotId.split(u'_');
    if (parts.size() != 2)
        return none;
    // The start goes unmarked even when the range crosses noon: "1130_1215" gives " : 11:30-12:15
    // PM".
    const QString start = convertTo12HourFormat(parts.at(0), false);
    const QString end = convertTo12HourFormat(parts.at(1), true);
    if (start.isEmpty() || end.isEmpty())
        return none;
    return QStringLiteral(" : ") + start + u'-' + end;
}

bool dynamicUtils::checkOverlappingSlots(const QList<SlotWindow>& windows)
{
    // Each pair is tested once, so the windows need no sorting, and the first overlap ends the
    // search. 9:00-10:00 and 10:00-11:00 pass as separate because 10:00 < 10:00 is false.
    for (qsizetype i = 0; i < windows.size(); ++i)
        for (qsizetype j = i + 1; j < windows.size(); ++j)
            if (windows[i].startTime < windows[j].endTime && windows[j].startTime < windows[i].endTime)
                return true;
    return false;
}

bool dynamicUtils::checkOverlappingSlots(const QVariantList& windows)
{
    QList<SlotWindow> list;
    list.reserve(windows.size());
    for (const QVariant& v : windows) {
        // An entry that is not a map, or lacks a key, gives an invalid QDateTime and still takes
        // part in the test.
        const QVariantMap m = v.toMap();
        list.append({m.value(QStringLiteral("startTime")).toDateTime(), m.value(QStringLiteral("endTime")).toDateTime()});
    }
    return checkOverlappingSlots(list);
}

QString dynamicUtils::prescriberTitle(const QString& prefix, const QString& prescriberId)
{
    const QString name = AppState::staffName(listQuery::Edition::V2, prescriberId);
    return prefix + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name);
}
