/*
 * Computes the bill of a patient's visit and shapes it for display and for saving. calculate turns
 * the inputs into a Bill under the given rules; billLines and summaryRows lay that Bill out as
 * titled amounts. For saving, visitTransactions gathers the visit, the form values and the
 * finished bill into one Transactions, from which debitData and creditData build their JSON maps.
 * Amounts are doubles, and rounding to cents goes through fixed2, so shown and stored figures
 * round alike.
 */
#include "lockedFiles/billCore.h"
#include "dataModels/prescription_patient.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/decimalText.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace billCore {

// Rounds half away from zero, judged on the value the double really holds: 0.125 is exact and
// gives "0.13", while 1.005 is stored slightly below that and gives "1.00". NaN and infinities
// give "0.00".
QString fixed2(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0.00");
    const double magnitude = std::fabs(value);
    // Amounts this large have no cents to round; the standard form is exact enough.
    if (magnitude >= 1e15)
        return QString::number(value, 'f', 2);
    // The stored value's exact decimal digits (a double below 1e15 has no
    // significant digit past the 40th decimal), judged at the third decimal.
    char digits[96];
    std::snprintf(digits, sizeof digits, "%.40f", magnitude);
    const char* dot = std::strchr(digits, '.');
    long long cents = 0;
    for (const char* c = digits; c != dot; ++c)
        cents = cents * 10 + (*c - '0');
    // Counting in whole cents lets a round-up carry into the integer part: 9.999 gives 999, then
    // 1000, printed as "10.00".
    cents = cents * 100 + (dot[1] - '0') * 10 + (dot[2] - '0');
    if (dot[3] >= '5')
        ++cents;
    QString text = QString::number(cents / 100) + u'.' + QStringLiteral("%1").arg(cents % 100, 2, 10, QLatin1Char('0'));
    // A negative amount that rounds to nothing, such as -0.001, shows "0.00" without a sign.
    if (value < 0 && cents != 0)
        text.prepend(u'-');
    return text;
}

// Goes through the text of fixed2, so the number equals what is displayed; a value that is not
// finite becomes 0.
double round2(double value)
{
    return fixed2(value).toDouble();
}

QString plainDecimal(double value)
{
    return decimalText(value);
}

qint64 effectiveDayUnit(qint64 dayUnit)
{
    // A patient type without a day unit charges by single days.
    return dayUnit < 1 ? 1 : dayUnit;
}

// A whole price is shown without decimals: 300 for 30 days gives "10", 100 for 30 days gives
// "3.33".
QString perDayPriceText(double costPerUnit, qint64 dayUnit)
{
    const double perDay = costPerUnit / double(effectiveDayUnit(dayUnit));
    if (std::isfinite(perDay) && perDay == std::floor(perDay))
        return QString::number(perDay, 'f', 0);
    return fixed2(perDay);
}

// Lenient reading of a day count: "12.7" gives 12, "-3" stays -3, and empty or unreadable text
// gives 0.
qint64 daysFromText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty() || t == QLatin1String("null"))
        return 0;
    bool ok = false;
    const qint64 whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double number = t.toDouble(&ok);
    // The bound keeps the cast to qint64 below within range; casting a double outside it is
    // undefined.
    if (!ok || !std::isfinite(number) || std::fabs(number) > 1e15)
        return 0;
    return qint64(std::trunc(number));
}

Bill calculate(const BillInputs& in, BillRules rules)
{
    Bill b;
    // The price goes to exactly one of the three fees, and a head that is neither of the two named
    // ones counts as a general visit.
    if (in.priceHead == consultationHead)
        b.consultation = in.priceValue;
    else if (in.priceHead == reactivationHead)
        b.reConsultation = in.priceValue;
    else
        b.generalVisit = in.priceValue;

    // Dividing as double charges part units pro rata: 45 days at 300 per 30 days cost 1.5 * 300 =
    // 450.
    const double unit = double(effectiveDayUnit(in.dayUnit));
    b.medicine = double(in.days) / unit * in.costPerUnit;
    // The percentage applies to the medicine alone, and the discount is rounded at once while the
    // medicine amount is not.
    b.discount = round2(b.medicine * in.discountPercent / 100.0);
    b.advance = in.advance;

    // Both ways take the advance off the total once. They differ in the consultation fee kept in
    // the bill: 500 with an advance of 200 becomes 300 here and stays 500 in the other branch.
    if (rules.advance == BillRules::Advance::OffConsultation) {
        b.consultation = b.consultation - in.advance;
        b.total = b.medicine + b.consultation + b.reConsultation + b.generalVisit + in.additional - b.discount;
    } else {
        b.total = b.medicine + b.consultation + b.reConsultation + b.generalVisit + in.additional - b.discount - in.advance;
    }

    // Here the balance follows from the payable already rounded; otherwise the payable keeps its
    // fractions and only the balance is rounded. A total of 10.006 without previous balance is
    // payable as 10.01 here, as 10.006 there.
    if (rules.rounding == BillRules::Rounding::PayableThenBalance) {
        b.finalPayable = round2(b.total + in.previousBalance);
        b.currentBalance = round2(b.finalPayable - in.paid);
    } else {
        b.finalPayable = b.total + in.previousBalance;
        b.currentBalance = round2(b.total + in.previousBalance - in.paid);
    }
    return b;
}

// The price in the title may be rounded although the charge is not: 30 days at 100 per 30 days
// read "3.33 * 30" beside an amount of 100.
QString medicineLineTitle(const BillInputs& in)
{
    return QStringLiteral("Medicine Charges [") + perDayPriceText(in.costPerUnit, in.dayUnit) + QStringLiteral(" * ")
        + QString::number(in.days) + QStringLiteral(" Day(s)]");
}

QString discountLineTitle(double discountPercent)
{
    return QStringLiteral("Medicine Discount [") + plainDecimal(discountPercent) + QStringLiteral("%]");
}

QList<paymentDesk::CalculationFactors> billLines(const BillInputs& in, const Bill& bill, const QString& remarks)
{
    const QString plus = QStringLiteral("PLUS");
    const QString minus = QStringLiteral("MINUS");
    // Lines with a zero amount are kept, and the direction is carried by the symbol. Previous
    // balance and paid amount are no lines here; summaryRows shows those.
    return {
        {QStringLiteral("Consultation Charges"), bill.consultation, plus, std::nullopt},
        {QStringLiteral("Re-Consultation Charges"), bill.reConsultation, plus, std::nullopt},
        {QStringLiteral("General Visit Charges"), bill.generalVisit, plus, std::nullopt},
        {medicineLineTitle(in), bill.medicine, plus, std::nullopt},
        {QStringLiteral("Additional Charges"), in.additional, plus,
            remarks.isEmpty() ? QStringLiteral("Additional Charges") : remarks},
        {QStringLiteral("Adjustable Booking Fee"), bill.advance, minus, std::nullopt},
        {discountLineTitle(in.discountPercent), bill.discount, minus, std::nullopt},
    };
}

json::Json calculationFactorToMap(const paymentDesk::CalculationFactors& line)
{
    json::Json m = json::Json::object();
    m["title"] = line.title.toStdString();
    m["amount"] = line.amount;
    m["symbol"] = line.symbol.toStdString();
    // Missing remarks are written as an empty text, so the key is present in each line.
    m["remarks"] = line.remarks.value_or(QString()).toStdString();
    return m;
}

TransactionStamp stampNow()
{
    return {DateTimeHandler::todayDate(), DateTimeHandler::currentTimeNumber()};
}

namespace {

// The fields shared by debit and credit; the amount is a parameter because a debit carries the
// total and a credit the sum paid.
json::Json transaction(const Transactions& t, double amount, const QString& remarks, const char* type, const QString& source)
{
    json::Json m = json::Json::object();
    m["patientId"] = t.patientId.toStdString();
    m["transactionDate"] = t.stamp.date.toStdString();
    m["transactionTime"] = t.stamp.time.toStdString();
    m["amount"] = amount;
    m["remarks"] = remarks.toStdString();
    m["type"] = type;
    m["source"] = source.toStdString();
    return m;
}

json::Json lineMaps(const QList<paymentDesk::CalculationFactors>& lines)
{
    // Created as an array, so a bill without lines gives [] and not null.
    json::Json out = json::Json::array();
    for (const paymentDesk::CalculationFactors& line : lines)
        out.push_back(calculationFactorToMap(line));
    return out;
}

} // namespace

Transactions visitTransactions(const PrescriptionAndPatient& visit, const QVariantMap& values, const BillSave& bill,
    const QString& remarks, const QString& source)
{
    Transactions t;
    t.patientId = visit.patientId.id;
    // The stamp comes from the bill and is not taken anew, so debit and credit carry the same date
    // and time.
    t.stamp = bill.stamp;
    t.remarks = remarks;
    t.source = source;
    t.total = bill.total;
    // The paid sum is read from the form's text, whereas the total and the lines come from the
    // calculated bill.
    t.paid = commonUtils::getDoubleParsed(values.value(QStringLiteral("paidAmount")).toString());
    t.paymentMethod = values.value(QStringLiteral("paymentMethod")).toString();
    t.prescriber = visit.prescribedBy;
    t.lines = bill.lines;
    return t;
}

json::Json debitData(const Transactions& t)
{
    json::Json m = transaction(t, t.total, t.remarks, "DEBIT", t.source);
    m["calculationFactors"] = lineMaps(t.lines);
    return m;
}

std::optional<json::Json> creditData(const Transactions& t)
{
    // Written as a negation so that NaN is refused along with zero and negative sums: no payment,
    // no credit entry.
    if (!(t.paid > 0))
        return std::nullopt;
    json::Json m = transaction(t, t.paid, QStringLiteral("PAID AMOUNT FOR ") + t.remarks, "CREDIT", QStringLiteral("PAYMENT"));
    m["paymentMethod"] = t.paymentMethod.toStdString();
    // Without a prescriber the key stays, with a JSON null.
    m["prescriber"] = t.prescriber ? json::Json(t.prescriber->toStdString()) : json::Json();
    m["calculationFactors"] = lineMaps(t.lines);
    return m;
}

// Form fields are numbered by suffix: n = 2 reads "Medicine_2", "Dosage_2" and "Posology_2". An
// absent field gives an empty text.
MedicineText medicineTextOf(const QVariantMap& values, int n)
{
    const QString i = QString::number(n);
    return {values.value(QStringLiteral("Medicine_") + i).toString(), values.value(QStringLiteral("Dosage_") + i).toString(),
        values.value(QStringLiteral("Posology_") + i).toString()};
}

// The type fields come from the medicine record, the other three from the text entered in the
// form.
json::Json medicineEntry(const Medicine& m, const MedicineText& text)
{
    json::Json entry = json::Json::object();
    entry["typeId"] = m.typeId.toStdString();
    entry["typeName"] = m.typeName.toStdString();
    entry["dosageDisplay"] = m.dosageDisplay.toStdString();
    entry["medicine"] = text.medicine.toStdString();
    entry["dosage"] = text.dosage.toStdString();
    entry["posology"] = text.posology.toStdString();
    return entry;
}

namespace {

// Items of each kind carry the same six keys, so a reader needs no check for missing ones.
QVariantMap summaryItem(const QString& kind, const QString& title = {}, const QString& symbol = {}, double amount = 0,
    bool isBalance = false, bool isBold = false)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("title"), title}, {QStringLiteral("symbol"), symbol},
        {QStringLiteral("amount"), amount}, {QStringLiteral("isBalance"), isBalance}, {QStringLiteral("isBold"), isBold}};
}

} // namespace

QVariantList summaryRows(const SummaryHeading& heading, const BillInputs& in, const Bill& bill, double adjustableFee)
{
    const QString plus = QStringLiteral("PLUS");
    const QString minus = QStringLiteral("MINUS");
    const QString equals = QStringLiteral("EQUALS");
    const QString row = QStringLiteral("row");
    QVariantList s;
    s << summaryItem(QStringLiteral("text"), heading.patient, {}, 0, false, true);
    s << summaryItem(QStringLiteral("text"), heading.date);
    for (const QString& note : heading.notes)
        s << summaryItem(QStringLiteral("text"), note);
    s << summaryItem(QStringLiteral("heading"), QStringLiteral("Calculation"));
    s << summaryItem(QStringLiteral("divider"));
    s << summaryItem(row, QStringLiteral("Consultation Charges"), plus, bill.consultation);
    s << summaryItem(row, QStringLiteral("Re-Consultation Charges"), plus, bill.reConsultation);
    s << summaryItem(row, QStringLiteral("General Visit Charges"), plus, bill.generalVisit);
    s << summaryItem(row, medicineLineTitle(in), plus, bill.medicine);
    s << summaryItem(row, QStringLiteral("Additional Charges"), plus, in.additional);
    // The sign of the previous balance picks its place: above zero it is added here among the
    // charges, below zero it appears under the deductions as "Advance Balance", and at zero it has
    // no row.
    if (in.previousBalance > 0)
        s << summaryItem(row, QStringLiteral("Previous Balance"), plus, in.previousBalance, true);
    // The divider depends on there being something to deduct, but the fee and discount rows below
    // are added even at zero.
    if (adjustableFee != 0 || bill.discount != 0 || in.previousBalance < 0)
        s << summaryItem(QStringLiteral("divider"));
    s << summaryItem(row, QStringLiteral("Adjustable Booking Fee"), minus, adjustableFee);
    s << summaryItem(row, discountLineTitle(in.discountPercent), minus, bill.discount);
    // The amount keeps its negative sign here: a balance of -50 is passed on as -50 with the
    // symbol MINUS.
    if (in.previousBalance < 0)
        s << summaryItem(row, QStringLiteral("Advance Balance"), minus, in.previousBalance, true);
    s << summaryItem(QStringLiteral("heavyDivider"));
    s << summaryItem(row, QStringLiteral("Final Amount Payable"), equals, bill.finalPayable, false, true);
    s << summaryItem(QStringLiteral("heavyDivider"));
    s << summaryItem(row, QStringLiteral("Paid Amount"), minus, in.paid);
    s << summaryItem(row, QStringLiteral("Current Balance"), equals, bill.currentBalance, true, true);
    return s;
}

} // namespace billCore
