#pragma once
// How a finished visit reads in a patient's history, wherever a v2 screen
// lists it (the consultation's history tab, the patient's timeline): the
// date box, the medicine, vitals and rubric chips, the prescriber or
// "Doctor", the days since the visit and the medicine days. Pure functions.
#include "json/Json.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct Medicine;
struct PrescriptionAndPatient;
struct Vitals;

namespace visitTimeline {

// What a row names as the prescriber: the staff member's name, "Doctor"
// without one (an empty or unknown id gives an empty name).
QString prescriberName(const QString& staffName);

// "<type>: <medicine> | <dosage> | <posology>", one per medicine.
QStringList medicineChips(const QList<Medicine>& medicines);

// The six chips "Weight: ", "Height: ", "BP: ", "SpO2: ", "Pulse: ", "Temp: "
// each with its value, empty values included, when any value is recorded;
// none when all six are empty.
QStringList vitalsChips(const Vitals& vitals);

// The rubrics that are not empty, in order.
QStringList rubricChips(const QStringList& rubrics);

// A right that a screen reads straight from the access level's activities:
// granted only by the value true; an absent key refuses.
bool holdsRight(const json::Json& activityControls, const QString& key);

// What a history row shows of a visit whose prescriber is `staffName` (the
// state's name for its prescribedBy), `now` giving the days since it:
// "id", "entryType", "day" ("dd"), "month" ("MMM"), "year", "monthYear"
// ("MMM - yyyy"), "daysCount" (whole days), "daysAgo" ("<n> Days Ago"),
// "visitDetails", "medicines", "medicineNote", "vitals", "rubrics",
// "prescriber", "medicineDays", "daysText" ("<n> Days Medicine"),
// "isReviewOnly", "isRepeat" (entry type "REPEAT").
QVariantMap row(const PrescriptionAndPatient& visit, const QString& staffName, const QDateTime& now);

} // namespace visitTimeline
