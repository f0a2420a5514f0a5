#pragma once
// The read-only medicine rows of a bill form, as the payment desk and the
// repeat prescription's bill show them, and the desk's save body.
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
