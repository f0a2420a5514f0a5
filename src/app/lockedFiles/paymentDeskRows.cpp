/*
 * Lays out the payment form of a visit and turns its values into the body of a save. Field names
 * tie the steps together: the medicine rows are added under a prefix and a slot number, enabled
 * again by the same names, and the bill values are read back by the names given to the bill cells.
 * saveBody returns either a body or a message of refusal; it sends nothing itself.
 */
#include "lockedFiles/paymentDeskRows.h"

#include "dataModels/prescription_patient.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/formModel.h"

#include <QObject>

namespace paymentDesk {

void addMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, QObject* footerContext, const QString& hint)
{
    // Rows start disabled, and enableMedicineRows opens them for editing.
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
        // The number is the slot's own index, not its place in this list: index 2 gives
        // "Medicine_2", "Dosage_2" and "Posology_2".
        const QString n = QString::number(s.index);
        row(QStringLiteral("Medicine_") + n, s.typeName, s.medicine);
        row(QStringLiteral("Dosage_") + n, s.dosageDisplay, s.dosage);
        row(QStringLiteral("Posology_") + n, QStringLiteral("Times/Posology"), s.posology);
    }
    FormModel::Field foot;
    foot.name = QStringLiteral("rxFooter");
    foot.cell = QStringLiteral("OnePart");
    foot.component = QStringLiteral("qrc:/Quelvo/PaymentRxFooter.qml");
    // The variant holds a bare pointer, so the context object must outlive the form's use of it.
    foot.context = QVariant::fromValue(footerContext);
    foot.inValues = false;
    form.add(foot);
}

void addBillFields(FormModel& form, const BillFieldsLook& look)
{
    using Field = FormModel::Field;
    // When the look says that empty fails, that one check applies to every amount, whether or not
    // it is marked as a must. Otherwise a required amount gets two checks, and the numeric one
    // lets empty pass so that only the required check objects to a missing value.
    const auto amountChecks = [&look](bool mustHave) -> QList<FormModel::Validator> {
        if (look.emptyFails)
            return {FormModel::numeric(FormModel::EmptyFails)};
        if (mustHave)
            return {FormModel::required(), FormModel::numeric(FormModel::EmptyPasses)};
        return {FormModel::numeric(FormModel::EmptyPasses)};
    };
    const qint64 unit = look.dayUnit;
    const QString four = QStringLiteral("FourPart");

    QList<FormModel::Validator> dayChecks = amountChecks(true);
    // The unit is captured by value because the validator is kept in the form after this call
    // returns, when the look may be gone.
    dayChecks.append([unit](const QVariant& v) { return consultCore::medicineDaysError(v.toString(), unit); });
    // A unit of 15 gives "Medicine Days (Multiples of 15)"; a unit below 2 adds nothing to the
    // label.
    form.add(Field{.name = QStringLiteral("medicineDays"), .kind = QStringLiteral("digits"),
        .label = QStringLiteral("Medicine Days ")
            + (unit >= 2 ? QStringLiteral("(Multiples of ") + QString::number(unit) + u')' : QString()),
        .hint = look.hint, .value = look.medicineDays, .validators = dayChecks, .cell = four, .enabled = look.editDays,
        .validateOnChange = true});
    // Shown (disabled) even where the cost may not be changed: the bill
    // reads the cost from this field.
    form.add(Field{.name = QStringLiteral("costPerDay"),
        .label = QStringLiteral("Cost for ") + QString::number(unit) + QStringLiteral(" Day(s)"), .hint = look.hint,
        .value = billCore::plainDecimal(look.dayPrice), .validators = amountChecks(true), .cell = four,
        .enabled = look.editCost});
    // Starts at "0", so the check for empty only matters once the user clears the field.
    form.add(Field{.name = QStringLiteral("additionalCharges"), .label = QStringLiteral("Additional Charges"),
        .hint = look.hint, .value = QStringLiteral("0"), .validators = amountChecks(false), .cell = four});
    form.add(Field{.name = QStringLiteral("additionalRemarks"), .label = QStringLiteral("Additional Charges Remarks"),
        .hint = look.hint, .cell = four});
    form.add(Field{.name = QStringLiteral("paidAmount"), .label = QStringLiteral("Paid Amount"), .hint = look.hint,
        .validators = amountChecks(true), .cell = look.paymentCell,
        .extra = {{QStringLiteral("actionIcon"), QStringLiteral("download_done")},
            {QStringLiteral("actionTip"), QStringLiteral("Fill Balance")}}});
    Field method{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"), .value = look.defaultMethod, .cell = look.paymentCell};
    for (const DropdownItem& item : look.methods)
        method.options.append({item.value, item.text});
    form.add(method);
}

void addBillSummary(FormModel& form, QObject* context)
{
    form.add(FormModel::Field{.name = QStringLiteral("calculationSummary"), .cell = QStringLiteral("OnePart"),
        .component = QStringLiteral("qrc:/Quelvo/PaymentSummary.qml"), .context = QVariant::fromValue(context),
        .inValues = false});
}

void enableMedicineRows(FormModel& form, const QList<PaymentMedicineSlot>& medicines, bool enabled)
{
    for (const PaymentMedicineSlot& s : medicines) {
        const QString n = QString::number(s.index);
        // The prefixes must stay the same as in addMedicineRows, or the names built here match no
        // cell.
        for (const QString& prefix : {QStringLiteral("Medicine_"), QStringLiteral("Dosage_"), QStringLiteral("Posology_")})
            form.setEnabled(prefix + n, enabled);
    }
}

bool recalculates(const QString& field)
{
    // The remarks field is left out: it is the one bill input whose change does not count here.
    static const QStringList fields{QStringLiteral("medicineDays"), QStringLiteral("costPerDay"),
        QStringLiteral("additionalCharges"), QStringLiteral("paidAmount"), QStringLiteral("paymentMethod")};
    return fields.contains(field);
}

namespace {

bool sameText(const QString& a, const QString& b)
{
    // A change of letter case alone is no edit, but an added space is. An absent text equals an
    // empty one.
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

billCore::SaveOutcome saveBody(const PrescriptionAndPatient& visit, const QVariantMap& values, const SaveContext& context)
{
    using json::Json;
    // A name missing from the values reads as an empty text.
    const auto text = [&values](const char* name) { return values.value(QLatin1String(name)).toString(); };
    const auto refuse = [](const char* message) { return billCore::SaveOutcome{std::nullopt, QString::fromLatin1(message)}; };

    const billCore::Transactions t = billCore::visitTransactions(visit, values, context,
        QStringLiteral("PHARMACY TOTAL"), QStringLiteral("PRESCRIPTION"));
    // A payment of 0 passes without a method.
    if (t.paid > 0 && t.paymentMethod.isEmpty())
        return refuse("Payment Method Required");

    // Edited medicines are sent only when one differs from the visit's.
    bool modified = false;
    Json medicines = Json::array();
    // An entry is collected for each medicine, changed or not, because one edit sends the whole
    // list: with three medicines and a new dosage on the second, all three go out.
    if (context.medicineEditing) {
        for (int i = 0; i < visit.medicines.size(); ++i) {
            const Medicine& m = visit.medicines.at(i);
            const billCore::MedicineText typed = billCore::medicineTextOf(values, i);
            // Only the medicine text must be filled; an empty dosage or posology is accepted and
            // may count as an edit.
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
    // The number goes along only when there is one and the form's switch is on; a missing switch
    // reads as off.
    if (!context.whatsAppNumber.isEmpty() && values.value(QStringLiteral("whatsAppOnBalanceUpdate")).toBool())
        body["whatsAppNumber"] = context.whatsAppNumber.toStdString();
    body["nowNetBalance"] = context.netBalance;
    body["appointId"] = visit.id.toStdString();
    body["skipMiddleWare"] = true;
    // The dotted name is a single key, not a nested object, and the price is sent as the text of
    // the field.
    body["patientInfo"] = Json{{"billing.dayPrice", text("costPerDay").toStdString()}};
    Json appointment = Json::object();
    appointment["medicineDays"] = text("medicineDays").toStdString();
    // Without an edit both keys are absent, rather than sent as an empty list and false.
    if (modified) {
        appointment["medicines"] = std::move(medicines);
        appointment["isMedicineModifiedAtPayment"] = true;
    }
    appointment["isPaymentDone"] = true;
    body["appointmentData"] = std::move(appointment);
    body["debitData"] = billCore::debitData(t);
    // When there is no credit entry the key is left out altogether.
    if (std::optional<Json> credit = billCore::creditData(t))
        body["creditData"] = std::move(*credit);
    // A body with an empty message means success; a refusal is the reverse, a message without a
    // body.
    return {std::move(body), {}};
}

} // namespace paymentDesk
