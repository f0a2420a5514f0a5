/*
 * Runs the payments register as a single-tab list on top of PaymentsRegisterController. The
 * filters live in GlobalStateController: the store methods write them there, and tabBody reads
 * them back for a list request. The loaded AllTransactions records feed the table rows, the sheet
 * entries and the edit form's starting values. One query template, made in the constructor, serves
 * the tab and the form's save.
 */
#include "modules/allPayments/AllPaymentsController.h"

#include "dataModels/all_transactions.h"
#include "dataModels/biz_staff.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/sharedActions.h"

#include <QPointer>

namespace {

using json::Json;

// The payment's calendar day ("yyyy-MM-dd") in the zone it was written in.
QString dayOf(const DateTime& value)
{
    // A payment without a date gives an empty text, which rows, sheet and form then carry.
    return value.isNull() ? QString() : DateTimeHandler::formatDate(value);
}

} // namespace

AllPaymentsController::AllPaymentsController(QObject* parent)
    : PaymentsRegisterController(listQuery::Edition::V2, parent)
{
    // Made before addTab, which takes it as the tab's query; fetchTabData and saveTabForm use it
    // again later.
    m_queryTemplate = listQuery::listTemplate(QStringLiteral("Transaction"), Json("transactionDate"), 0,
        QStringLiteral("Payment Info"));
    addTab({.title = QString(), .query = m_queryTemplate,
        .parser = listParserOf<AllTransactions>(allTransactionsFromMap),
        .path = QStringLiteral("customize/getPayments")});
}

// Null when no host is running, so a caller has to check the result.
AllPaymentsController* AllPaymentsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPaymentsController>() : nullptr;
}

PaymentsRegisterController::Filters AllPaymentsController::filters() const
{
    const GlobalStateController* state = GlobalStateController::find();
    // Without the global state the range is today alone, with no prescriber and no shift.
    if (!state)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString(), QString()};
    return {state->paymentsFromDate(), state->paymentsToDate(), state->paymentsPrescriberFilter(),
        state->paymentsShiftFilter()};
}

void AllPaymentsController::storeRange(const QString& fromDay, const QString& toDay)
{
    if (auto* state = GlobalStateController::find()) {
        state->setPaymentsFromDate(fromDay);
        state->setPaymentsToDate(toDay);
    }
}

void AllPaymentsController::storePrescriber(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setPaymentsPrescriberFilter(staffId);
}

void AllPaymentsController::storeShift(const QString& shift)
{
    if (auto* state = GlobalStateController::find())
        state->setPaymentsShiftFilter(shift);
}

Json AllPaymentsController::paymentsBody(const QString& fromDate, const QString& toDate, const QString& prescriber,
    const QString& shift)
{
    Json body = Json::object();
    body["fromDate"] = fromDate.toStdString();
    body["toDate"] = toDate.toStdString();
    // An empty filter is left out rather than sent as empty text. With a shift but no prescriber,
    // the body holds fromDate, toDate and shift; the two dates are sent in every case.
    if (!prescriber.isEmpty())
        body["prescriber"] = prescriber.toStdString();
    if (!shift.isEmpty())
        body["shift"] = shift.toStdString();
    return body;
}

// The tab number is ignored, as the register has one tab. Filters are read at each call, so a
// changed filter counts from the next body on.
Json AllPaymentsController::tabBody(int) const
{
    const Filters f = filters();
    return paymentsBody(f.fromDate, f.toDate, f.prescriber, f.shift);
}

QCoro::Task<> AllPaymentsController::fetchTabData(int tab)
{
    // With nothing more to load there is no request, and the tab's fetch data stays as it is.
    if (!moreData(tab))
        co_return;
    // The controller may be destroyed while the base class waits for its answer, so the reset
    // below goes through this pointer.
    QPointer<AllPaymentsController> self(this);
    co_await PaymentsRegisterController::fetchTabData(tab);
    // The save and the delete of the form start from the template, not from
    // the list body just sent.
    if (self)
        self->setFetchTab(tab, self->m_queryTemplate);
}

namespace {

// Keeps the order of the payments, one entry each. A patient without a birth date gets a null
// QDate.
QList<paymentsSheet::Entry> entriesOf(const QList<AllTransactions>& payments)
{
    QList<paymentsSheet::Entry> lines;
    lines.reserve(payments.size());
    for (const AllTransactions& p : payments) {
        const PatientId& patient = p.patientId;
        lines.append({.day = dayOf(p.transactionDate), .regNo = patient.regNo,
            .name = patient.name + u' ' + patient.favourOf + u' ' + patient.favourName,
            .birthDate = patient.dob.isNull() ? QDate() : patient.dob.date(), .place = patient.address,
            .amount = p.amount, .methodId = p.paymentMethod.id, .methodName = p.paymentMethod.valueName});
    }
    return lines;
}

QList<paymentsSheet::Method> methodsOf(const QList<DropdownItem>& methods)
{
    QList<paymentsSheet::Method> choices;
    for (const DropdownItem& m : methods)
        choices.append({m.value.toString(), m.text});
    return choices;
}

} // namespace

// Works from its arguments alone, today's date included, so the same input gives the same sheet
// whatever is loaded or filtered.
paymentsSheet::Sheet AllPaymentsController::buildSheet(const QList<AllTransactions>& payments, const QString& title,
    const QString& fromDate, const QString& toDate, const QList<DropdownItem>& methods, const QDate& today)
{
    return paymentsSheet::build(entriesOf(payments), title, fromDate, toDate, methodsOf(methods), today);
}

// Converts the records already loaded and requests none, so the entries reach as far as the list
// does.
QList<paymentsSheet::Entry> AllPaymentsController::sheetEntries() const
{
    return entriesOf(loaded<AllTransactions>());
}

QList<paymentsSheet::Method> AllPaymentsController::paymentMethods() const
{
    const GlobalStateController* state = GlobalStateController::find();
    return state ? methodsOf(state->paymentMethodDropdown()) : QList<paymentsSheet::Method>();
}

std::optional<PaymentsRegisterController::Row> AllPaymentsController::rowAt(int row) const
{
    // A row without a record gives nullopt, so a caller can tell it from a payment with empty
    // fields.
    const AllTransactions* p = recordAt<AllTransactions>(row);
    if (!p)
        return std::nullopt;
    Row r;
    r.id = p->id;
    r.day = dayOf(p->transactionDate);
    r.name = p->patientId.name;
    r.favour = p->patientId.favourOf + u' ' + p->patientId.favourName;
    r.sourceMethod = p->source + QStringLiteral(" | ") + p->paymentMethod.valueName;
    r.regNo = p->patientId.regNo;
    r.amount = p->amount;
    r.prescriber = p->prescriber;
    r.remarks = p->remarks;
    // Counts factors of whatever amount, while calculationFactors lists only those that
    // isNonZeroFactor accepts; that list can be empty with this true.
    r.hasFactors = !p->calculationFactors.isEmpty();
    return r;
}

QVariantList AllPaymentsController::calculationFactors(int row) const
{
    // Stays empty for a row without a record; otherwise the factors keep their stored order.
    QVariantList lines;
    if (const AllTransactions* p = recordAt<AllTransactions>(row))
        for (const CalculationFactors& f : p->calculationFactors)
            if (sharedActions::isNonZeroFactor(f))
                lines.append(QVariantMap{{QStringLiteral("title"), f.title}, {QStringLiteral("amount"), f.amount},
                    {QStringLiteral("symbol"), f.symbol}, {QStringLiteral("remarks"), f.remarks}});
    return lines;
}

bool AllPaymentsController::buildTabForm(int, FormModel& f, const QVariantMap&)
{
    // Stays unset when the edit reference matches no loaded record, and addEditFields then gets no
    // starting values.
    std::optional<EditValues> values;
    if (const AllTransactions* p = recordById<AllTransactions>(formEditReference()))
        values = EditValues{dayOf(p->transactionDate), p->prescriber, p->amount, p->paymentMethod.id, p->remarks};
    const GlobalStateController* state = GlobalStateController::find();
    // The names stand in the order of the EditValues above: day, prescriber, amount, method,
    // remarks. A change to one list needs the same change in the other.
    return addEditFields(f,
        {QStringLiteral("transactionDate"), QStringLiteral("prescriber"), QStringLiteral("amount"),
            QStringLiteral("paymentMethod"), QStringLiteral("remarks")},
        values, state ? state->prescriberDropdown() : QList<DropdownItem>(),
        state ? state->paymentMethodDropdown() : QList<DropdownItem>(), false);
}

QCoro::Task<> AllPaymentsController::saveTabForm(int)
{
    // Hands on saveEdit's task without awaiting it, so nothing of this class runs after the save.
    // The date field has the same name as in buildTabForm and the template.
    return saveEdit(m_queryTemplate, QStringLiteral("transactionDate"), false, baseRoute);
}
