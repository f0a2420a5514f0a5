#pragma once
// The bill of a repeated prescription: medicine by days at the patient's cost
// per day, additional charges, less the patient's discount, against the
// previous balance and what is paid now. A pure rule, so every repeat screen
// bills alike; the controllers only read the form and write the results back.
#include "lockedFiles/billCore.h"

#include <QString>
#include <QVariantMap>

struct PrescriptionAndPatient;

namespace repeatBill {

struct Input {
    double costPerDay = 0;
    qint64 medicineDays = 0;
    // Days that one "cost per day" covers (the clinic's medicine-days unit);
    // below 1 counts as 1.
    qint64 daysUnit = 1;
    double discountPercent = 0;
    double additionalCharges = 0;
    QString additionalRemarks;
    double previousBalance = 0;
    double paidAmount = 0;
};

struct Result {
    double medicineCharges = 0; // cost per day x (days / unit)
    double discount = 0;        // rounded to two decimals
    double repeatCharge = 0;    // medicine + additional - discount, not rounded
    double currentBalance = 0;  // repeat charge + previous balance - paid, rounded to two decimals
    QString medicineTotalLabel; // "Medicine Total" or "Medicine Total with d% Discount @ e"
    QString description;        // "REPEAT PHARMACY TOTAL [Medicine Charges : m ...]"
};

// The standard edition's repeat bill.
Result calculate(const Input& input);

// The professional edition's repeat bill: the payment desk's bill (billCore)
// with no visit charge and no booking fee, so that a repeat and a desk bill
// of the same medicine agree to the paisa. `costPerDay` is the cost of one
// unit of days.
struct Professional {
    billCore::BillInputs inputs;
    billCore::Bill bill;                          // medicine, discount, total, final payable, balance
    QList<paymentDesk::CalculationFactors> lines; // the seven lines sent with the transactions
};
Professional professional(const Input& input);

// What the professional repeat's save needs besides the form's values.
// The stamp is also the new visit's day and its check-in clock ("HH:mm").
struct SaveContext : billCore::BillSave {
    QString bookedById; // the signed-in staff
};
// The body of "customize/repeatPrescription": the new visit (with the
// repeated visit's medicines, as typed where the form shows them), its bill
// and the payment taken; or the refusal: "Payment Method Required" (paid
// without a method), "Medicine fields cannot be empty".
billCore::SaveOutcome saveBody(const PrescriptionAndPatient& visit, const QVariantMap& values, const SaveContext& context);

// Two decimals, read back (the rounding of computed amounts).
double round2(double value);

} // namespace repeatBill
