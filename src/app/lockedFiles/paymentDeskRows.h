#pragma once
// The read-only medicine rows of a bill form, as the payment desk and the
// repeat prescription's bill show them, and the desk's save body.
#include "lockedFiles/appStateRecords.h"
#include "lockedFiles/billCore.h"
#include "lockedFiles/paymentDeskTypes.h"

#include <QList>
#include <QString>

class FormModel;
class QObject;
struct PrescriptionAndPatient;

namespace paymentDesk {

// Per slot "Medicine_n", "Dosage_n" and "Posology_n" (disabled, a third of the
// row each), then the "rxFooter" cell drawn by PaymentRxFooter.qml with
// `footerContext` as its controller. `hint` is each row's empty-value hint.
void addMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, QObject* footerContext,
    const QString& hint = {});

// How a professional bill form (the desk's, the repeat's) shows its entries.
struct BillFieldsLook {
    qint64 dayUnit = 1;         // medicine days come in multiples of this
    QString medicineDays;       // the visit's
    double dayPrice = 0;        // the patient's cost per unit of days
    bool editDays = true;       // false: the days are shown, not changed
    bool editCost = true;
    // The desk: days, cost and paid amount are required, an empty charge
    // passes. The repeat: every amount must be a number, empty or not.
    bool emptyFails = false;
    QString hint;               // the text entries' empty hint
    QString paymentCell;        // the paid amount's and the method's cell
    QList<DropdownItem> methods;
    QString defaultMethod;
};
// "medicineDays", "costPerDay", "additionalCharges", "additionalRemarks",
// "paidAmount" (with its fill-balance action) and "paymentMethod".
void addBillFields(FormModel& form, const BillFieldsLook& look);
// The "calculationSummary" cell drawn by PaymentSummary.qml for `context`.
void addBillSummary(FormModel& form, QObject* context);
// Medicine rows may be changed (true) or only shown.
void enableMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, bool enabled);

// The fields of a bill form whose change recalculates the bill.
bool recalculates(const QString& field);

// What the desk's save needs besides the form's values.
// `total` is the visit's total.
struct SaveContext : billCore::BillSave {
    QString whatsAppNumber; // sent when the "whatsAppOnBalanceUpdate" box is ticked
    double netBalance = 0;
    bool medicineEditing = false; // the medicine rows are sent when edited
};
// The body of "customize/prescriptionPayment" from the payment form's saved
// values, or the refusal: "Payment Method Required" (paid without a method),
// "Medicine fields cannot be empty".
billCore::SaveOutcome saveBody(const PrescriptionAndPatient& visit, const QVariantMap& values, const SaveContext& context);

} // namespace paymentDesk
