#pragma once
// The rules of the standard edition's payment form, free of screens: the
// bill (billCore with the standard rules) with its one-line description and
// charge chips, when a case advance counts, the calendar checks of the case
// and future appointments, and the body of the payment save.
#include "json/Json.h"
#include "lockedFiles/billCore.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace v1 {

struct Appointment;
struct ClinicCalendar;

namespace clinicPayment {

struct Chip {
    QString label;
    bool discount = false; // the discount chip (minus icon, red accent)
    bool operator==(const Chip&) const = default;
};

struct Calculation {
    billCore::Bill bill;
    QString description;
    QList<Chip> chips;
};

// The bill of the open form and its description and chips. `remarks` names
// the additional charges in the description.
Calculation calculate(const billCore::BillInputs& in, const QString& remarks);

// A case advance counts only on a "case" visit held on the patient's chronic
// date (the same date-time as the service sent both).
bool caseAdvanceApplies(const Appointment& visit);

// The calendar entry of a day ("yyyy-MM-dd"): the first whose date is that
// day. Nothing when the loaded calendar has none.
std::optional<QString> calendarStatus(const QList<ClinicCalendar>& calendar, const QString& day);

// What the save needs besides the form's values.
struct SaveContext {
    bool askFutureApp = false;
    qint64 caseAppFullDayLimit = 0;
    qint64 caseAppHalfDayLimit = 0;
    bool useSorting = false;
    double netBalance = 0;
    double billTotal = 0;
    QString description;
    QString today;   // "yyyy-MM-dd"
    QString nowTime; // "HHmmss"
};

// The body of "custom/prescriptionPayment" from the form's saved values, or
// the message that refuses the save (no calendar entry, a holiday, a missing
// payment method).
struct SaveOutcome {
    std::optional<json::Json> body;
    QString refusal;
};
SaveOutcome saveBody(const Appointment& visit, const QList<ClinicCalendar>& calendar, const QVariantMap& values,
    const SaveContext& context);

// A payment method is missing when absent, empty or the text "null".
bool isMissingMethod(const QVariant& value);

} // namespace clinicPayment
} // namespace v1
