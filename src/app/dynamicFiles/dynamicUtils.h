#pragma once
// Jobs that several v2 screens share: the bill summary row, the text of an
// appointment slot and the overlap test of a schedule's time windows. They
// keep no state. (The consultation uploads are the core's consultUploads.)
//
// The views reach the texts through the singleton `V2DynamicUtils`
// (dynamicUtilsQml.h) and draw the summary row with SummaryRow.qml.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

// One time window of a schedule.
struct SlotWindow {
    QDateTime startTime;
    QDateTime endTime;
};

class dynamicUtils {
public:
    dynamicUtils() = delete;

    // ---- bill summary row ----

    // A row is shown unless its amount is exactly 0; "Current Balance" always.
    static bool summaryRowShown(const QString& title, double amount);
    // "+" for "PLUS", "-" for "MINUS", "" for anything else.
    static QString summarySign(const QString& symbol);
    // The amount's colour role with `isBalance`: "red" above 0, "green"
    // below 0, "" (the default colour) for 0 and without `isBalance`.
    static QString summaryAmountTone(double amount, bool isBalance);

    // ---- list titles ----

    // "<prefix> @ " and the staff member's name when `prescriberId` names
    // one, else "<prefix> @ All".
    static QString prescriberTitle(const QString& prefix, const QString& prescriberId);

    // ---- slots and schedules ----

    // " : " followed by the slot's start and end in 12-hour form, only the
    // end carrying " AM" or " PM" ("930_1015" gives " : 09:30-10:15 AM").
    // " : N/A" for "", "00_00", an id that does not split at "_" into two
    // parts, and parts that are not a time (fewer than three digits, or not
    // digits).
    static QString formatSlotRange(const QString& slotId);
    // One time ("930", "1345": the last two characters are the minutes, the
    // rest the 24-hour hour) in 12-hour form with two-digit hours, with " AM"
    // or " PM" when `withMark`. Empty when the text is not such a time.
    static QString convertTo12HourFormat(const QString& time, bool withMark);

    // True when two of the windows overlap: for i before j, start(i) <
    // end(j) and start(j) < end(i), both strict, so windows that only touch
    // do not overlap.
    static bool checkOverlappingSlots(const QList<SlotWindow>& windows);
    // The same for maps with "startTime" and "endTime" (date-times).
    static bool checkOverlappingSlots(const QVariantList& windows);
};
