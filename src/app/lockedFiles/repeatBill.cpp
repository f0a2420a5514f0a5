/*
 * Prices a repeated prescription in two ways and builds the JSON body that saves one. calculate
 * does its own sums and words the description, while professional maps the same Input onto
 * billCore and leaves sums and lines to it. saveBody uses neither result: it takes its amounts
 * from the form values through billCore::visitTransactions, checks them, and then assembles the
 * body. Nothing here keeps state between calls.
 */
#include "lockedFiles/repeatBill.h"
#include "dataModels/prescription_patient.h"
#include "lockedFiles/decimalText.h"

#include <QLocale>
#include <cmath>

namespace repeatBill {

// Formats to two decimals and parses the text back, so 12.346 becomes 12.35. Both conversions use
// the C locale, so the decimal point does not depend on the user's language.
double round2(double value)
{
    // Infinity and NaN become 0 here instead of spreading into the amounts.
    if (!std::isfinite(value))
        return 0;
    return QString::number(value, 'f', 2).toDouble();
}

Result calculate(const Input& in)
{
    Result r;
    // Clamping to 1 avoids a division by zero. With a cost of 100, 14 days and a unit of 7, the
    // charge is 100 x (14 / 7) = 200.
    const double unit = double(in.daysUnit < 1 ? 1 : in.daysUnit);
    // Dividing as double keeps part units: 10 days at a unit of 4 count as 2.5, not 2.
    r.medicineCharges = in.costPerDay * (double(in.medicineDays) / unit);
    // The percentage applies to the medicine alone, not to the additional charges.
    r.discount = round2(in.discountPercent * r.medicineCharges / 100.0);
    r.repeatCharge = r.medicineCharges + in.additionalCharges - r.discount;
    // With medicine 200, additional 50, discount 20, previous balance 30 and 100 paid, the balance
    // is 160.
    r.currentBalance = round2(r.medicineCharges + in.additionalCharges - r.discount + in.previousBalance - in.paidAmount);

    r.medicineTotalLabel = QStringLiteral("Medicine Total");
    QString d = QStringLiteral("REPEAT PHARMACY TOTAL [Medicine Charges : ") + decimalText(r.medicineCharges);
    if (in.additionalCharges > 0) {
        // Blank remarks and the literal text "null" both fall back to the generic wording.
        const QString remarks = in.additionalRemarks.trimmed().isEmpty() || in.additionalRemarks == QLatin1String("null")
            ? QStringLiteral("Additional Charges")
            : in.additionalRemarks;
        d += QStringLiteral(" + ") + remarks + QStringLiteral(" : ") + decimalText(in.additionalCharges);
    }
    // This tests the rounded discount, so one that rounds to 0.00 leaves the plain label and adds
    // nothing to the description.
    if (r.discount > 0) {
        d += QStringLiteral(" - Discount Amount : ") + decimalText(r.discount);
        r.medicineTotalLabel = QStringLiteral("Medicine Total with ") + decimalText(in.discountPercent)
            + QStringLiteral("% Discount @ ") + decimalText(r.discount);
    }
    d += u']';
    r.description = d;
    return r;
}

Professional professional(const Input& input)
{
    Professional p;
    p.inputs.priceValue = 0;
    p.inputs.discountPercent = input.discountPercent;
    p.inputs.dayUnit = input.daysUnit;
    p.inputs.days = input.medicineDays;
    p.inputs.costPerUnit = input.costPerDay;
    p.inputs.additional = input.additionalCharges;
    p.inputs.paid = input.paidAmount;
    p.inputs.previousBalance = input.previousBalance;
    p.inputs.advance = 0;
    // The bill has to be calculated before the lines, because billLines takes it as an argument.
    p.bill = billCore::calculate(p.inputs, billCore::BillRules::professional());
    p.lines = billCore::billLines(p.inputs, p.bill, input.additionalRemarks);
    return p;
}

// A refusal carries a message and no body; success carries the body and an empty message.
billCore::SaveOutcome saveBody(const PrescriptionAndPatient& visit, const QVariantMap& values, const SaveContext& context)
{
    using json::Json;
    const auto text = [&values](const char* name) { return values.value(QLatin1String(name)).toString(); };
    const auto refuse = [](const char* message) { return billCore::SaveOutcome{std::nullopt, QString::fromLatin1(message)}; };

    const billCore::Transactions t = billCore::visitTransactions(visit, values, context,
        QStringLiteral("REPEAT PHARMACY TOTAL"), QStringLiteral("REPEAT_PRESCRIPTION"));
    // This runs before the medicine check, so a missing method is reported first. With nothing
    // paid, no method is needed.
    if (t.paid > 0 && t.paymentMethod.trimmed().isEmpty())
        return refuse("Payment Method Required");

    // The medicine rows are on the form only where the clinic shows them
    // before the payment; otherwise the visit's medicines repeat as they were.
    const bool fromForm = values.contains(QStringLiteral("Medicine_0"));
    Json medicines = Json::array();
    for (int i = 0; i < visit.medicines.size(); ++i) {
        const Medicine& m = visit.medicines.at(i);
        billCore::MedicineText typed{m.medicine, m.dosage, m.posology};
        if (fromForm) {
            // Form row i belongs to medicine i of the visit, so both must keep the same order.
            typed = billCore::medicineTextOf(values, i);
            // Of the three typed texts only the medicine name must be filled in; a blank dosage or
            // posology is not refused here.
            if (typed.medicine.trimmed().isEmpty())
                return refuse("Medicine fields cannot be empty");
        }
        medicines.push_back(billCore::medicineEntry(m, typed));
    }

    // The check-in clock is the minute of the stamp.
    const std::string clock = (context.stamp.time.left(2) + u':' + context.stamp.time.mid(2, 2)).toStdString();
    Json repeat = Json::object();
    repeat["patientId"] = t.patientId.toStdString();
    repeat["prescriber"] = visit.prescriber.toStdString();
    repeat["bookedById"] = context.bookedById.toStdString();
    repeat["bookedFor"] = visit.bookedFor.toStdString();
    repeat["appDate"] = context.stamp.date.toStdString();
    repeat["entryType"] = "REPEAT";
    repeat["appStatus"] = "CHECKOUT";
    repeat["slotId"] = "00_00";
    // All three times get the same clock, as the visit is stored already checked out.
    repeat["checkIn"] = clock;
    repeat["cabinIn"] = clock;
    repeat["cabinOut"] = clock;
    repeat["isPaymentDone"] = true;
    // Without a value this is sent as JSON null, not as an empty string.
    repeat["prescribedBy"] = visit.prescribedBy ? Json(visit.prescribedBy->toStdString()) : Json();
    repeat["medicines"] = std::move(medicines);
    // The days go out as the form's text, not as a number.
    repeat["medicineDays"] = text("medicineDays").toStdString();
    repeat["medicineNote"] = visit.medicineNote.toStdString();

    Json body = Json::object();
    body["skipMiddleWare"] = true;
    body["repeatPrescription"] = std::move(repeat);
    body["debitData"] = billCore::debitData(t);
    // The "creditData" key is left out altogether when there is no credit.
    if (std::optional<Json> credit = billCore::creditData(t))
        body["creditData"] = std::move(*credit);
    return {std::move(body), {}};
}

} // namespace repeatBill
