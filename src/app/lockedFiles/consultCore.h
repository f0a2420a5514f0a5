#pragma once
// The rules that the consultations of both workspaces share: the
// medicine-days multiple check, the charge rule of a
// visit, and the day groups of a patient's report images. Pure functions,
// called by the screen controllers.
#include "dataModels/media.h"

#include <QList>
#include <QString>

namespace consultCore {

// ---- medicine days --------------------------------------------------------

// The multiple check of a medicine-days entry: "Only multiples of N are
// acceptable" when the text reads as a whole number that N does not divide;
// "" otherwise. A multiple of 0 or below sets no rule (nothing is divided
// by it), and text that is not a whole number is left to the numeric check.
QString medicineDaysError(const QString& text, qint64 multiple);

// ---- charges --------------------------------------------------------------

// The head of a general visit.
inline const QString generalVisitHead = QStringLiteral("gen_visit_charges");

// The daily medicine rate: the patient's own, unless it is -1 ("the rate of
// the patient type"), then the type's.
double dayRate(double ownDayPrice, double typeRate);

// What the charge rule reads: the head the service finds the patient eligible
// for, the patient's own billing and the patient type's rates.
struct ChargeInputs {
    QString eligibleType;
    QString eligibleName;
    double eligibleAmount = 0;
    QString ownPriceHead;
    double ownPriceValue = 0;
    double ownDayPrice = 0;
    double typeMedicineCharges = 0;
    qint64 typeMedicineDays = 0;
};

struct Charges {
    QString priceHead;     // billing head type
    QString priceHeadName; // its display name
    double priceValue = 0;
    double dayPrice = 0;
    qint64 daysMultiple = 0; // medicine days must be a multiple of it (0: no rule)
    bool operator==(const Charges&) const = default;
};

// The charges of a visit: the eligible head and amount, but a patient whose
// own head is a general visit keeps his own price for a general visit; the
// day rate as dayRate; the type's medicine days as the multiple.
Charges visitCharges(const ChargeInputs& in);

// ---- report images --------------------------------------------------------

// The media grouped by calendar day (the "yyyy-MM-dd" of each date-time in
// its own zone, as the rows show it), days in order of their first media
// (newest first for a newest-first list); each group holds every media of its
// day in list order and carries the date-time of the first one. An entry
// whose time of day differs from the others of its day joins their group.
// Any record with a `mediaDate` and a group {mediaDate, mediaItems} of it
// (the v1 member media too).
template <class Group, class Item>
QList<Group> groupByCalendarDay(const QList<Item>& items)
{
    QList<Group> groups;
    QList<QDate> days;
    for (const Item& item : items) {
        const QDate day = item.mediaDate.date();
        qsizetype at = days.indexOf(day);
        if (at < 0) {
            at = groups.size();
            days.append(day);
            groups.append(Group{item.mediaDate, {}});
        }
        groups[at].mediaItems.append(item);
    }
    return groups;
}

QList<MediaCombo> groupByDay(const QList<Media>& media);

} // namespace consultCore
