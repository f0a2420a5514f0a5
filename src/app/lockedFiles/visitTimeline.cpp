/*
 * Flattens one visit record into a map of ready-made display values. The function row works out
 * the visit's date texts and its distance from the given time, then calls the name and chip
 * helpers for the remaining parts. holdsRight stands apart from that path and answers a yes-or-no
 * question from a JSON object.
 */
#include "lockedFiles/visitTimeline.h"

#include "dataModels/prescription_patient.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QLocale>

namespace visitTimeline {

QString prescriberName(const QString& staffName)
{
    return staffName.isEmpty() ? QStringLiteral("Doctor") : staffName;
}

QStringList medicineChips(const QList<Medicine>& medicines)
{
    // Empty parts keep their separators: type "Tab" and medicine "X" with no dosage or posology
    // give "Tab: X |  | ".
    QStringList out;
    for (const Medicine& m : medicines)
        out << m.typeName + QStringLiteral(": ") + m.medicine + QStringLiteral(" | ") + m.dosage + QStringLiteral(" | ")
                + m.posology;
    return out;
}

QStringList vitalsChips(const Vitals& x)
{
    // One value is enough to bring the whole set: with only a bp of "120/80" the third chip is
    // "BP: 120/80" and the other five are bare labels, so each chip keeps its position.
    if (x.weight.isEmpty() && x.height.isEmpty() && x.bp.isEmpty() && x.spo2.isEmpty() && x.pulse.isEmpty()
        && x.temperature.isEmpty())
        return {};
    return {QStringLiteral("Weight: ") + x.weight, QStringLiteral("Height: ") + x.height, QStringLiteral("BP: ") + x.bp,
        QStringLiteral("SpO2: ") + x.spo2, QStringLiteral("Pulse: ") + x.pulse, QStringLiteral("Temp: ") + x.temperature};
}

QStringList rubricChips(const QStringList& rubrics)
{
    // Only truly empty entries are dropped; one made of spaces is kept, as nothing is trimmed.
    QStringList out;
    for (const QString& r : rubrics)
        if (!r.isEmpty())
            out << r;
    return out;
}

bool holdsRight(const json::Json& activityControls, const QString& key)
{
    if (!activityControls.is_object())
        return false;
    const json::Json* value = json::member(activityControls, key.toStdString());
    // The type is tested before the value is read, so the text "true" or the number 1 refuses
    // instead of being converted.
    return value && value->is_boolean() && value->get<bool>();
}

QVariantMap row(const PrescriptionAndPatient& v, const QString& staffName, const QDateTime& now)
{
    const QDateTime day = v.appDate.isNull() ? QDateTime() : v.appDate.toQDateTime();
    // A visit without a date counts as 0 days, so its row says "0 Days Ago" while the day, month
    // and year texts are empty.
    const int ago = v.appDate.isNull() ? 0 : DateTimeHandler::calculateDaysBetween(v.appDate, now);
    // Month names are taken from this locale so that they stay English whatever the system
    // language; day and year are digits.
    const QLocale english(QLocale::English);
    // Counts go out both as numbers and as text: 3 gives daysCount 3 and daysAgo "3 Days Ago". The
    // comparison behind isRepeat is case-sensitive.
    return {
        {QStringLiteral("id"), v.id},
        {QStringLiteral("entryType"), v.entryType},
        {QStringLiteral("day"), day.isValid() ? day.toString(QStringLiteral("dd")) : QString()},
        {QStringLiteral("month"), day.isValid() ? english.toString(day, QStringLiteral("MMM")) : QString()},
        {QStringLiteral("year"), day.isValid() ? day.toString(QStringLiteral("yyyy")) : QString()},
        {QStringLiteral("monthYear"), day.isValid() ? english.toString(day, QStringLiteral("MMM - yyyy")) : QString()},
        {QStringLiteral("daysCount"), ago},
        {QStringLiteral("daysAgo"), QString::number(ago) + QStringLiteral(" Days Ago")},
        {QStringLiteral("visitDetails"), v.visitDetails},
        {QStringLiteral("medicines"), medicineChips(v.medicines)},
        {QStringLiteral("medicineNote"), v.medicineNote},
        {QStringLiteral("vitals"), vitalsChips(v.vitals)},
        {QStringLiteral("rubrics"), rubricChips(v.rubrics)},
        {QStringLiteral("prescriber"), prescriberName(staffName)},
        {QStringLiteral("medicineDays"), v.medicineDays},
        {QStringLiteral("daysText"), QString::number(v.medicineDays) + QStringLiteral(" Days Medicine")},
        {QStringLiteral("isReviewOnly"), v.isReviewOnly},
        {QStringLiteral("isRepeat"), v.entryType == QLatin1String("REPEAT")},
    };
}

} // namespace visitTimeline
