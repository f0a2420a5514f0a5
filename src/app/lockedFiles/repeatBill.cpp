#include "lockedFiles/repeatBill.h"

#include <QLocale>
#include <cmath>

namespace repeatBill {

QString realText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.0");
    if (value == 0)
        value = 0; // no "-0.0"
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (text.contains(u'e')) {
        // Plain digits, as the bill texts never use exponents.
        text = QString::number(value, 'f', 2);
        while (text.endsWith(u'0') && !text.endsWith(QStringLiteral(".0")))
            text.chop(1);
    }
    if (!text.contains(u'.'))
        text += QStringLiteral(".0");
    return text;
}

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
    QString d = QStringLiteral("REPEAT PHARMACY TOTAL [Medicine Charges : ") + realText(r.medicineCharges);
    if (in.additionalCharges > 0) {
        const QString remarks = in.additionalRemarks.trimmed().isEmpty() || in.additionalRemarks == QLatin1String("null")
            ? QStringLiteral("Additional Charges")
            : in.additionalRemarks;
        d += QStringLiteral(" + ") + remarks + QStringLiteral(" : ") + realText(in.additionalCharges);
    }
    if (r.discount > 0) {
        d += QStringLiteral(" - Discount Amount : ") + realText(r.discount);
        r.medicineTotalLabel = QStringLiteral("Medicine Total with ") + realText(in.discountPercent)
            + QStringLiteral("% Discount @ ") + realText(r.discount);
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
