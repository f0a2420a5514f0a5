/*
 * Turns the payment form's inputs into a bill with a readable description and chips, and turns its
 * values into either one request body or a refusal text. The functions keep no state between
 * calls. saveBody runs its checks first, in the order case appointment, future appointment,
 * payment method, and builds JSON only after they pass, so a refusal never carries a half-made
 * body. It does not recalculate the bill: the total and description reach it through SaveContext.
 */
#include "v1/modules/clinicPayment/clinicPaymentRules.h"

#include "lockedFiles/commonUtils.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/clinic_calendar.h"

#include <QDate>
#include <QDateTime>

namespace v1::clinicPayment {

using json::Json;
using billCore::plainDecimal;

Calculation calculate(const billCore::BillInputs& in, const QString& remarks)
{
    Calculation out;
    out.bill = billCore::calculate(in, billCore::BillRules::standard());
    // Refers into out.bill, so it must not be used once out has been handed back.
    const billCore::Bill& b = out.bill;
    // The bracket opened here is closed after the last part. If plainDecimal gives 500 and 200 for
    // medicine and consultation, with nothing else charged, the text is "PHARMACY TOTAL [Medicine
    // Charges : 500 + Consultation Charges : 200]".
    QString d = QStringLiteral("PHARMACY TOTAL [Medicine Charges : ") + plainDecimal(b.medicine);
    // A charge of zero leaves out both its text and its chip. Parts and chips are added in the
    // same order, so the two displays match.
    if (b.consultation > 0) {
        d += QStringLiteral(" + Consultation Charges : ") + plainDecimal(b.consultation);
        out.chips.append({QStringLiteral("Consultation Charges @ ") + plainDecimal(b.consultation), false});
    }
    if (b.reConsultation > 0) {
        d += QStringLiteral(" + Re-Activation Charges : ") + plainDecimal(b.reConsultation);
        out.chips.append({QStringLiteral("Re-activation Charges @ ") + plainDecimal(b.reConsultation), false});
    }
    if (b.generalVisit > 0) {
        d += QStringLiteral(" + Visit Charges : ") + plainDecimal(b.generalVisit);
        out.chips.append({QStringLiteral("General Visit Charges @ ") + plainDecimal(b.generalVisit), false});
    }
    // Unlike the other charges, this amount comes straight from the input and gets no chip.
    // Remarks replace the default label only when they are not empty.
    if (in.additional > 0)
        d += QStringLiteral(" + ") + (remarks.isEmpty() ? QStringLiteral("Additional Charges") : remarks)
            + QStringLiteral(" : ") + plainDecimal(in.additional);
    // The percentage comes from the input and the amount from the calculated bill: 10 percent and
    // an amount of 50 read "10% Discount @ 50". The true flag marks the chip as a discount.
    if (b.discount > 0) {
        d += QStringLiteral(" - Discount Amount : ") + plainDecimal(b.discount);
        out.chips.append({plainDecimal(in.discountPercent) + QStringLiteral("% Discount @ ") + plainDecimal(b.discount), true});
    }
    d += u']';
    out.description = d;
    return out;
}

bool caseAdvanceApplies(const Appointment& visit)
{
    // The null check matters because two unset dates would compare equal and make an undated case
    // visit count.
    return visit.entryType == QLatin1String("case") && !visit.appointDate.isNull()
        && visit.patient.chronicDate == visit.appointDate;
}

std::optional<QString> calendarStatus(const QList<ClinicCalendar>& calendar, const QString& day)
{
    // Without this check an empty day would match a calendar entry that has no date.
    if (day.isEmpty())
        return std::nullopt;
    // Only the first ten characters are compared, so a time part in entryDate does not matter.
    // When a day occurs twice, the earlier entry in the list wins.
    for (const ClinicCalendar& c : calendar)
        if (c.entryDate.left(10) == day)
            return c.entryStatus;
    return std::nullopt;
}

bool isMissingMethod(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // Trimming makes a method of blanks count as missing. The comparison with "null" is
    // case-sensitive.
    const QString text = value.toString().trimmed();
    return text.isEmpty() || text == QLatin1String("null");
}

namespace {

// Brings a form value to a "yyyy-MM-dd" day. A QDateTime gives the date in its own time zone,
// without conversion, and other values keep their first ten characters, which cuts the time off an
// ISO text. An absent value gives an empty day, which calendarStatus answers with nothing.
QString dayText(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return v.isValid() && !v.isNull() ? v.toString().left(10) : QString();
}

// Writes a missing method as JSON null instead of an empty text. saveBody reaches that case when
// the case advance is not above zero, since a positive advance without a method is refused.
Json methodValue(const QVariant& v)
{
    return isMissingMethod(v) ? Json(nullptr) : Json(v.toString().toStdString());
}

} // namespace

SaveOutcome saveBody(const Appointment& visit, const QList<ClinicCalendar>& calendar, const QVariantMap& values,
    const SaveContext& context)
{
    const Patient& p = visit.patient;
    const PatientCategory& category = p.patientCategory;
    // Leaves the body unset, which is how a caller tells a refusal from a finished save.
    const auto refuse = [](const char* message) { return SaveOutcome{std::nullopt, QString::fromLatin1(message)}; };

    // The case appointment.
    const bool caseWanted = p.patientType == QLatin1String("ACUTE") && values.value(QStringLiteral("caseApp")).toBool();
    QString caseDay;
    QString caseStart;
    qint64 caseLimit = 0;
    double caseAdvance = 0;
    // The defaults above stay unused when no case appointment is wanted, because the caseApp block
    // below tests the same flag.
    if (caseWanted) {
        caseDay = dayText(values.value(QStringLiteral("caseAppointDate")));
        const std::optional<QString> status = calendarStatus(calendar, caseDay);
        if (!status)
            return refuse("No Calendar Record Found");
        if (*status == QLatin1String("OFF"))
            return refuse("Selected Case Appointment Date is a HOLIDAY");
        // Any status other than "OFF" and "HALF" is handled as a full day.
        const bool half = *status == QLatin1String("HALF");
        caseStart = half ? category.halfDayStart : category.fullDayStart;
        // The case limits come from the context, whereas the start times above and the future
        // appointment's limits come from the patient's category.
        caseLimit = half ? context.caseAppHalfDayLimit : context.caseAppFullDayLimit;
        // The amount goes through text, so a number and a typed string are parsed the same way. An
        // advance of 0 needs no payment method.
        caseAdvance = commonUtils::getDoubleParsed(values.value(QStringLiteral("caseAdvanceAmt")).toString());
        if (caseAdvance > 0 && isMissingMethod(values.value(QStringLiteral("casePaymentMethod"))))
            return refuse("Case Appointment Payment Method Required");
    }

    // The future appointment.
    const bool futureWanted = context.askFutureApp && values.value(QStringLiteral("futureApp")).toBool();
    const QString futureDay = dayText(values.value(QStringLiteral("appointDate")));
    // Full-day values are the starting point and only a "HALF" day replaces them. With category
    // limits of 40 and 20, a half day sends 20 and other open days send 40.
    qint64 futureLimit = category.fullDayLimit;
    QString futureStart = category.fullDayStart;
    QString futureEnd = category.fullDayEnd;
    // The day is checked only when the appointment is wanted, so an empty or closed day left in
    // the form does not block the save.
    if (futureWanted) {
        const std::optional<QString> status = calendarStatus(calendar, futureDay);
        if (!status)
            return refuse("No Calendar Record Found");
        if (*status == QLatin1String("OFF"))
            return refuse("Selected Date is a HOLIDAY");
        if (*status == QLatin1String("HALF")) {
            futureLimit = category.halfDayLimit;
            futureStart = category.halfDayStart;
            futureEnd = category.halfDayEnd;
        }
    }

    // Used twice: it decides here whether a method is required, and below whether a credit entry
    // is written. Both tests must stay the same, or a credit could go out without a method.
    const double paid = commonUtils::getDoubleParsed(values.value(QStringLiteral("paidAmount")).toString());
    if (paid > 0 && isMissingMethod(values.value(QStringLiteral("paymentMethod"))))
        return refuse("Payment Method Required");

    const std::string patientId = p.id.toStdString();
    const std::string cabin = p.cabin.toStdString();
    const std::string today = context.today.toStdString();
    const std::string now = context.nowTime.toStdString();
    Json body = Json::object();
    body["patient"] = patientId;
    body["patientName"] = p.memberName.toStdString();
    body["whatsAppNumber"] = (p.whatsAppCountryCode + p.whatsAppContact).toStdString();
    body["nowNetBalance"] = context.netBalance;
    body["appointId"] = visit.id.toStdString();
    body["transDate"] = today;
    body["transTime"] = now;
    body["skipMiddleWare"] = true;
    body["useSorting"] = context.useSorting;
    // The day price, like vialDays below, is sent as the form's text and not as a number.
    body["memberInfo"] = Json{{"dayPrice", values.value(QStringLiteral("costPerDay")).toString().toStdString()}};
    Json app = Json::object();
    app["vialDays"] = values.value(QStringLiteral("vialDays")).toString().toStdString();
    app["paySortId"] = cabin;
    app["isPaymentDone"] = true;
    // The move empties app, so its fields must be set before this line.
    body["appData"] = std::move(app);
    if (caseWanted) {
        Json c = Json::object();
        c["patient"] = patientId;
        c["patientCategory"] = category.id.toStdString();
        c["patientCategoryName"] = category.categoryName.toStdString();
        c["useDayLimit"] = caseLimit;
        c["cabin"] = cabin;
        c["appointDate"] = caseDay.toStdString();
        c["appointTime"] = caseStart.toStdString();
        c["entryType"] = "case";
        // Sent even when it is 0, in which case the method below may be null.
        c["caseAdvanceAmt"] = caseAdvance;
        c["casePaymentMethod"] = methodValue(values.value(QStringLiteral("casePaymentMethod")));
        c["paySortId"] = cabin;
        body["caseApp"] = std::move(c);
    }
    if (futureWanted) {
        Json f = Json::object();
        f["patient"] = patientId;
        f["patientCategory"] = category.id.toStdString();
        f["patientCategoryName"] = category.categoryName.toStdString();
        f["useDayLimit"] = futureLimit;
        f["cabin"] = cabin;
        f["appointDate"] = futureDay.toStdString();
        f["appointTime"] = futureStart.toStdString();
        // Only the future appointment carries an end time; the case appointment sends just its
        // start.
        f["appointEndTime"] = futureEnd.toStdString();
        f["entryType"] = "en";
        body["futureApp"] = std::move(f);
    }
    // The debit is written on every save for the whole bill, whatever was paid. A bill of 700 with
    // 500 paid gives a debit of 700 and a credit of 500; with nothing paid there is only the
    // debit.
    Json debit = Json::object();
    debit["memberId"] = patientId;
    debit["transAmount"] = context.billTotal;
    debit["transDate"] = today;
    debit["transTime"] = now;
    debit["transDescription"] = context.description.toStdString();
    debit["transType"] = "Debit";
    debit["transSource"] = "Payment";
    debit["entryType"] = "Service";
    body["debitData"] = std::move(debit);
    if (paid > 0) {
        Json credit = Json::object();
        credit["memberId"] = patientId;
        credit["transDate"] = today;
        credit["transTime"] = now;
        credit["transAmount"] = paid;
        credit["transDescription"] = (QStringLiteral("PAID AMOUNT FOR ") + context.description).toStdString();
        credit["transType"] = "Credit";
        credit["transSource"] = "Payment";
        credit["entryType"] = "Service";
        // The check above has already ruled out a missing method, so no null handling is needed
        // here.
        credit["transPaymentMethod"] = values.value(QStringLiteral("paymentMethod")).toString().toStdString();
        body["creditData1"] = std::move(credit);
    }
    return {std::move(body), {}};
}

} // namespace v1::clinicPayment
