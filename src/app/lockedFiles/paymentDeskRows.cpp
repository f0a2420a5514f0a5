#include "lockedFiles/paymentDeskRows.h"

#include "dataModels/prescription_patient.h"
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

namespace {

bool sameText(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

billCore::SaveOutcome saveBody(const PrescriptionAndPatient& visit, const QVariantMap& values, const SaveContext& context)
{
    using json::Json;
    const auto text = [&values](const char* name) { return values.value(QLatin1String(name)).toString(); };
    const auto refuse = [](const char* message) { return billCore::SaveOutcome{std::nullopt, QString::fromLatin1(message)}; };

    const billCore::Transactions t = billCore::visitTransactions(visit, values, context,
        QStringLiteral("PHARMACY TOTAL"), QStringLiteral("PRESCRIPTION"));
    if (t.paid > 0 && t.paymentMethod.isEmpty())
        return refuse("Payment Method Required");

    // Edited medicines are sent only when one differs from the visit's.
    bool modified = false;
    Json medicines = Json::array();
    if (context.medicineEditing) {
        for (int i = 0; i < visit.medicines.size(); ++i) {
            const Medicine& m = visit.medicines.at(i);
            const billCore::MedicineText typed = billCore::medicineTextOf(values, i);
            if (typed.medicine.trimmed().isEmpty())
                return refuse("Medicine fields cannot be empty");
            if (!sameText(typed.medicine, m.medicine) || !sameText(typed.dosage, m.dosage) || !sameText(typed.posology, m.posology))
                modified = true;
            medicines.push_back(billCore::medicineEntry(m, typed));
        }
    }

    Json body = Json::object();
    body["patientId"] = t.patientId.toStdString();
    body["patientName"] = visit.patientId.name.toStdString();
    if (!context.whatsAppNumber.isEmpty() && values.value(QStringLiteral("whatsAppOnBalanceUpdate")).toBool())
        body["whatsAppNumber"] = context.whatsAppNumber.toStdString();
    body["nowNetBalance"] = context.netBalance;
    body["appointId"] = visit.id.toStdString();
    body["skipMiddleWare"] = true;
    body["patientInfo"] = Json{{"billing.dayPrice", text("costPerDay").toStdString()}};
    Json appointment = Json::object();
    appointment["medicineDays"] = text("medicineDays").toStdString();
    if (modified) {
        appointment["medicines"] = std::move(medicines);
        appointment["isMedicineModifiedAtPayment"] = true;
    }
    appointment["isPaymentDone"] = true;
    body["appointmentData"] = std::move(appointment);
    body["debitData"] = billCore::debitData(t);
    if (std::optional<Json> credit = billCore::creditData(t))
        body["creditData"] = std::move(*credit);
    return {std::move(body), {}};
}

} // namespace paymentDesk
