#pragma once
// The pure rules of a v1 consultation, shared by the prescription and the
// edit-prescription screens: the charge rule, the decimal text of amounts
// and the save body's medicine checks. Table-tested on their own.
#include "json/Json.h"

#include <QString>
#include <QStringList>
#include <QVariant>

namespace v1 {

struct BusinessInfo;

namespace prescriptionRules {

// What the charge rule reads besides the clinic's settings.
struct ChargeInputs {
    QString patientType;          // "ACUTE", "BASIC CHRONIC", "ADVANCE CHRONIC", "NRI" or another
    bool hasPreviousVisit = false; // the service returned a previous medicine visit
    QString entryType;            // "Cabin", "Cabin Case", "Direct", "TOPD", "Edit"
    qint64 daysSinceCourseEnd = 0;
    QString ownPriceHead;          // the patient's "priceHead"
    double ownPriceValue = 0;      // the patient's "priceValue"
};

struct Charges {
    QString priceHead;   // "consultation_charges", "reactivation" or "gen_visit_charges"
    QString chargeTitle; // the label of the consultation charge
    double priceValue = 0;
    double dailyRate = 0;
    bool operator==(const Charges&) const = default;
};

// The head, label, amount and daily medicine rate of a visit. Amounts are
// taken as stored.
Charges chargeRule(const ChargeInputs& in, const BusinessInfo& business);


// A form value counts as empty when absent, null, the empty text or "null"
// (a chosen item without id too).
bool isEmptyValue(const QVariant& value);
bool isEmptyValue(const json::Json* value);

// The id of a chosen drop-down item: the item's "id" (a map or a
// SearchableDropDown), or the text itself.
QString chosenId(const QVariant& value);

// A form value as the save body carries it: a chosen item as its id, flags
// as booleans, everything else as text.
json::Json bodyValue(const QVariant& value);

// The checks of the medicine keys of a save body (the form's values, in
// field order), applied in place. Returns the error toast that stops the save
// ("Cabin Potency Required", "Cabin Posology Required", "No Of Sachit
// Required", "Sachit Posology Required", the first that fails), or "" when
// the values pass. Without a cabin medicine its three keys go. Without a
// sachit medicine, or when the clinic hides sachit (`hideSachit`), the
// sachit keys go; with `keepEmptySachit` (the edit, which never hides them)
// an empty "sachitMedicine" stays as "".
QString checkMedicines(json::Json& values, bool hideSachit, bool keepEmptySachit);

// "rubrics1" to "rubrics6": the rubrics in order, "" for the rest.
void putRubrics(json::Json& values, const QStringList& rubrics);

} // namespace prescriptionRules
} // namespace v1
