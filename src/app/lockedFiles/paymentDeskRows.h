#pragma once
// The read-only medicine rows of a bill form, as the payment desk and the
// repeat prescription's bill show them.
#include "lockedFiles/paymentDeskTypes.h"

#include <QList>
#include <QString>

class FormModel;
class QObject;

namespace paymentDesk {

// Per slot "Medicine_n", "Dosage_n" and "Posology_n" (disabled, a third of the
// row each), then the "rxFooter" cell drawn by PaymentRxFooter.qml with
// `footerContext` as its controller. `hint` is each row's empty-value hint.
void addMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, QObject* footerContext,
    const QString& hint = {});

// The fields of a bill form whose change recalculates the bill.
bool recalculates(const QString& field);

} // namespace paymentDesk
