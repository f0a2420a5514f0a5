#include "lockedFiles/repeatBill.h"
#include "lockedFiles/decimalText.h"

#include <QLocale>
#include <cmath>

namespace repeatBill {

double round2(double value)
{
    if (!std::isfinite(value))
        return 0;
    return QString::number(value, 'f', 2).toDouble();
}

Result calculate(const Input& in)
{
    Result r;
    const double unit = double(in.daysUnit < 1 ? 1 : in.daysUnit);
    r.medicineCharges = in.costPerDay * (double(in.medicineDays) / unit);
    r.discount = round2(in.discountPercent * r.medicineCharges / 100.0);
    r.repeatCharge = r.medicineCharges + in.additionalCharges - r.discount;
    r.currentBalance = round2(r.medicineCharges + in.additionalCharges - r.discount + in.previousBalance - in.paidAmount);

    r.medicineTotalLabel = QStringLiteral("Medicine Total");
    QString d = QStringLiteral("REPEAT PHARMACY TOTAL [Medicine Charges : ") + decimalText(r.medicineCharges);
    if (in.additionalCharges > 0) {
        const QString remarks = in.additionalRemarks.trimmed().isEmpty() || in.additionalRemarks == QLatin1String("null")
            ? QStringLiteral("Additional Charges")
            : in.additionalRemarks;
        d += QStringLiteral(" + ") + remarks + QStringLiteral(" : ") + decimalText(in.additionalCharges);
    }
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
    p.bill = billCore::calculate(p.inputs, billCore::BillRules::professional());
    p.lines = billCore::billLines(p.inputs, p.bill, input.additionalRemarks);
    return p;
}

} // namespace repeatBill
