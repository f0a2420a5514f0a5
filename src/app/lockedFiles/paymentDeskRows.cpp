#include "lockedFiles/paymentDeskRows.h"

#include "lockedFiles/formModel.h"

#include <QObject>

namespace paymentDesk {

void addMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, QObject* footerContext, const QString& hint)
{
    const auto row = [&](const QString& name, const QString& label, const QString& value) {
        FormModel::Field f;
        f.name = name;
        f.label = label;
        f.hint = hint;
        f.value = value;
        f.cell = QStringLiteral("ThreePart");
        f.enabled = false;
        form.add(f);
    };
    for (const PaymentMedicineSlot& s : medicines) {
        const QString n = QString::number(s.index);
        row(QStringLiteral("Medicine_") + n, s.typeName, s.medicine);
        row(QStringLiteral("Dosage_") + n, s.dosageDisplay, s.dosage);
        row(QStringLiteral("Posology_") + n, QStringLiteral("Times/Posology"), s.posology);
    }
    FormModel::Field foot;
    foot.name = QStringLiteral("rxFooter");
    foot.cell = QStringLiteral("OnePart");
    foot.component = QStringLiteral("qrc:/Quelvo/PaymentRxFooter.qml");
    foot.context = QVariant::fromValue(footerContext);
    foot.inValues = false;
    form.add(foot);
}

bool recalculates(const QString& field)
{
    static const QStringList fields{QStringLiteral("medicineDays"), QStringLiteral("costPerDay"),
        QStringLiteral("additionalCharges"), QStringLiteral("paidAmount"), QStringLiteral("paymentMethod")};
    return fields.contains(field);
}

} // namespace paymentDesk
