#include "modules/allPayments/AllPaymentsController.h"
#include "lockedFiles/decimalText.h"

#include "crash/CrashReporter.h"
#include "dataModels/all_transactions.h"
#include "dataModels/biz_staff.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/paymentsSheet.h"
#include "lockedFiles/repeatBill.h"
#include "lockedFiles/sheetExport.h"
#include "lockedFiles/sharedActions.h"

#include <QPointer>

namespace {

using json::Json;

// The payment's calendar day ("yyyy-MM-dd") in the zone it was written in.
QString dayOf(const DateTime& value)
{
    return value.isNull() ? QString() : DateTimeHandler::formatDate(value);
}

// A picked or typed day as "yyyy-MM-dd"; empty when it is none.
QString dayText(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}

void noRecordSelected()
{
    commonWidgets::myMaterialBanner(Json{{"message", "No record selected"}}, QStringLiteral("error"));
}

} // namespace

AllPaymentsController::AllPaymentsController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    m_queryTemplate = listQuery::listTemplate(QStringLiteral("Transaction"), Json("transactionDate"), 0,
        QStringLiteral("Payment Info"));
    addTab({.title = QString(), .query = m_queryTemplate,
        .parser = listParserOf<AllTransactions>(allTransactionsFromMap),
        .path = QStringLiteral("customize/getPayments")});
}

AllPaymentsController* AllPaymentsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPaymentsController>() : nullptr;
}

void AllPaymentsController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void AllPaymentsController::onReady()
{
    filterHelper();
}

void AllPaymentsController::filterHelper()
{
    const GlobalStateController* state = GlobalStateController::find();
    const QString title = dynamicUtils::prescriberTitle(baseTitle, state ? state->paymentsPrescriberFilter() : QString());
    setTabTitle(0, title);
    const QString today = DateTimeHandler::todayDate();
    const QString name = paymentsSheet::exportName(title, state ? state->paymentsFromDate() : today,
        state ? state->paymentsToDate() : today);
    if (name != m_excelFileName) {
        m_excelFileName = name;
        emit excelFileNameChanged();
    }
    commonUtils::resetThenFetchNewData(this, 0);
}

void AllPaymentsController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    const QString from = dayText(fromDay);
    const QString to = dayText(toDay);
    if (from.isEmpty() || to.isEmpty())
        return; // a cleared range changes nothing
    if (auto* state = GlobalStateController::find()) {
        state->setPaymentsFromDate(from);
        state->setPaymentsToDate(to);
    }
    filterHelper();
}

void AllPaymentsController::prescriberChosen(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setPaymentsPrescriberFilter(staffId);
    filterHelper();
}

void AllPaymentsController::shiftChosen(const QString& shift)
{
    if (auto* state = GlobalStateController::find())
        state->setPaymentsShiftFilter(shift);
    filterHelper();
}

void AllPaymentsController::downloadExcel()
{
    if (!m_sheet.busy)
        crash::reportFailures(exportSheet());
}

QCoro::Task<> AllPaymentsController::exportSheet()
{
    const GlobalStateController* state = GlobalStateController::find();
    const QString today = DateTimeHandler::todayDate();
    const RecordListModel* model = tabData(0);
    // Copies for the worker: the list may take a new page meanwhile.
    const QList<AllTransactions> payments =
        model && model->count() > 0 ? model->records<AllTransactions>() : QList<AllTransactions>();
    const QString title = tabTitle(0);
    const QString fromDate = state ? state->paymentsFromDate() : today;
    const QString toDate = state ? state->paymentsToDate() : today;
    const QList<DropdownItem> methods = state ? state->paymentMethodDropdown() : QList<DropdownItem>();
    const QDate now = QDate::currentDate();
    std::function<QList<QVariantList>()> build = [=] {
        return buildSheet(payments, title, fromDate, toDate, methods, now).rows;
    };
    co_await sheetExport::download(this, &m_sheet, [this] { emit isExportingChanged(); }, std::move(build), m_excelFileName);
}

Json AllPaymentsController::paymentsBody(const QString& fromDate, const QString& toDate, const QString& prescriber,
    const QString& shift)
{
    Json body = Json::object();
    body["fromDate"] = fromDate.toStdString();
    body["toDate"] = toDate.toStdString();
    if (!prescriber.isEmpty())
        body["prescriber"] = prescriber.toStdString();
    if (!shift.isEmpty())
        body["shift"] = shift.toStdString();
    return body;
}

Json AllPaymentsController::tabBody(int) const
{
    const GlobalStateController* state = GlobalStateController::find();
    if (!state)
        return paymentsBody(DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString(), QString());
    return paymentsBody(state->paymentsFromDate(), state->paymentsToDate(), state->paymentsPrescriberFilter(),
        state->paymentsShiftFilter());
}

QCoro::Task<> AllPaymentsController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    QPointer<AllPaymentsController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (!self)
        co_return;
    self->updateTotals();
    // The save and the delete of the form start from the template, not from
    // the list body just sent.
    self->setFetchTab(tab, self->m_queryTemplate);
}

AllPaymentsController::Sheet AllPaymentsController::buildSheet(const QList<AllTransactions>& payments, const QString& title,
    const QString& fromDate, const QString& toDate, const QList<DropdownItem>& methods, const QDate& today)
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
    QList<paymentsSheet::Method> choices;
    for (const DropdownItem& m : methods)
        choices.append({m.value.toString(), m.text});
    const paymentsSheet::Sheet built = paymentsSheet::build(lines, title, fromDate, toDate, choices, today);
    return Sheet{built.rows, built.grandTotal, built.count};
}

void AllPaymentsController::updateTotals()
{
    const GlobalStateController* state = GlobalStateController::find();
    const QString today = DateTimeHandler::todayDate();
    QList<paymentsSheet::Entry> amounts;
    if (const RecordListModel* model = tabData(0); model && model->count() > 0) {
        const QList<AllTransactions>& payments = model->records<AllTransactions>();
        amounts.reserve(payments.size());
        for (const AllTransactions& p : payments) {
            paymentsSheet::Entry e;
            e.day = dayOf(p.transactionDate);
            e.amount = p.amount;
            amounts.append(std::move(e));
        }
    }
    const paymentsSheet::Totals t = paymentsSheet::totals(amounts, state ? state->paymentsFromDate() : today,
        state ? state->paymentsToDate() : today);
    m_totalAmountText = commonUtils::indianPriceFormat(decimalText(t.grandTotal));
    m_totalCount = QString::number(t.count);
    emit totalsChanged();
}

const AllTransactions* AllPaymentsController::payment(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return nullptr;
    const QList<AllTransactions>& rows = model->records<AllTransactions>();
    return row < rows.size() ? &rows.at(row) : nullptr;
}

const AllTransactions* AllPaymentsController::paymentById(const QString& id) const
{
    const RecordListModel* model = tabData(0);
    if (!model || model->count() == 0 || id.isEmpty())
        return nullptr;
    for (const AllTransactions& p : model->records<AllTransactions>())
        if (p.id == id)
            return &p;
    return nullptr;
}

QVariantMap AllPaymentsController::rowView(int row) const
{
    const AllTransactions* p = payment(row);
    if (!p)
        return {};
    // The box shows the payment's own calendar day, as the spreadsheet does.
    static const DatePattern dayPattern(QStringLiteral("dd"));
    static const DatePattern monthYearPattern(QStringLiteral("MMM' - 'y"));
    const QDateTime day = p->transactionDate.isNull() ? QDateTime() : p->transactionDate.date().startOfDay();
    QString staff = AppState::staffName(listQuery::Edition::V2, p->prescriber);
    if (!staff.isEmpty())
        staff += QStringLiteral(" | ");
    bool hasFactors = !p->calculationFactors.isEmpty();
    return {{QStringLiteral("id"), p->id}, {QStringLiteral("day"), dayPattern.format(day)},
        {QStringLiteral("monthYear"), monthYearPattern.format(day)}, {QStringLiteral("name"), p->patientId.name},
        {QStringLiteral("favour"), p->patientId.favourOf + u' ' + p->patientId.favourName},
        {QStringLiteral("sourceMethod"), p->source + QStringLiteral(" | ") + p->paymentMethod.valueName},
        {QStringLiteral("amount"), commonUtils::indianPriceFormat(decimalText(p->amount))},
        {QStringLiteral("regNo"), p->patientId.regNo}, {QStringLiteral("hasFactors"), hasFactors},
        {QStringLiteral("lastLine"), staff + p->remarks}};
}

QVariantList AllPaymentsController::calculationFactors(int row) const
{
    QVariantList lines;
    if (const AllTransactions* p = payment(row))
        for (const CalculationFactors& f : p->calculationFactors)
            if (sharedActions::isNonZeroFactor(f))
                lines.append(QVariantMap{{QStringLiteral("title"), f.title}, {QStringLiteral("amount"), f.amount},
                    {QStringLiteral("symbol"), f.symbol}, {QStringLiteral("remarks"), f.remarks}});
    return lines;
}

bool AllPaymentsController::buildTabForm(int, FormModel& f, const QVariantMap&)
{
    const AllTransactions* p = paymentById(formEditReference());
    if (!p) {
        // The payment left the list meanwhile (a reload): nothing to edit.
        noRecordSelected();
        return false;
    }
    QList<FormModel::Option> prescribers;
    QList<FormModel::Option> methods;
    if (const GlobalStateController* state = GlobalStateController::find()) {
        for (const DropdownItem& item : state->prescriberDropdown())
            prescribers.append({item.value, item.text});
        for (const DropdownItem& item : state->paymentMethodDropdown())
            methods.append({item.value, item.text});
    }
    using F = FormModel::Field;
    f.add(F{.name = QStringLiteral("transactionDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = dayOf(p->transactionDate), .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    f.add(F{.name = QStringLiteral("prescriber"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .value = p->prescriber.isEmpty() ? QVariant() : QVariant(p->prescriber), .options = prescribers,
        .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    f.add(F{.name = QStringLiteral("amount"), .label = QStringLiteral("Amount"), .value = decimalText(p->amount),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = QStringLiteral("TwoPart"),
        .validateOnChange = true});
    f.add(F{.name = QStringLiteral("paymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"),
        .value = p->paymentMethod.id.isEmpty() ? QVariant() : QVariant(p->paymentMethod.id), .options = methods,
        .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    f.add(F{.name = QStringLiteral("remarks"), .kind = QStringLiteral("multiline"), .label = QStringLiteral("Remarks - If Any"),
        .value = p->remarks, .cell = QStringLiteral("OnePart")});
    return true;
}

QCoro::Task<> AllPaymentsController::saveTabForm(int)
{
    listRecipes::setSaving(edition(), true);
    FormModel* form = this->form();
    if (auto* state = GlobalStateController::find())
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            form = keyed;
    const QString reference = formEditReference();
    if (reference.trimmed().isEmpty() || reference == QLatin1String("0")) {
        noRecordSelected();
        listRecipes::setSaving(edition(), false);
        co_return;
    }
    Json values = form->jsonValues();
    const QString day = dayText(form->savedValue(QStringLiteral("transactionDate")));
    if (!day.isEmpty())
        values["transactionDate"] = day.toStdString();
    co_await listRecipes::saveRecord(edition(), m_queryTemplate, std::move(values), reference, baseRoute, 0);
}
