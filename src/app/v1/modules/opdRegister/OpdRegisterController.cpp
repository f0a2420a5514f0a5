#include "v1/modules/opdRegister/OpdRegisterController.h"
#include "lockedFiles/decimalText.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/paymentsSheet.h"
#include "lockedFiles/repeatBill.h"
#include "lockedFiles/sheetExport.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

namespace {
const QString baseTitle = QStringLiteral("OPD Register");

QString dayOf(const DateTime& value)
{
    return value.isNull() ? QString() : DateTimeHandler::formatDate(value);
}

QString dayText(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString t = v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
    const QDate day = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return day.isValid() ? day.toString(QStringLiteral("yyyy-MM-dd")) : QString();
}
} // namespace

OpdRegisterController::OpdRegisterController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent)
{
    json::Json query = json::Json::object();
    query["useModel"] = "MemberTransaction";
    query["useWhere"] = json::Json::object();
    query["useSort"] = "transDate";
    query["useLimit"] = 0;
    query["useMessage"] = "Payment Info";
    addTab({.title = QString(), .query = query,
        .parser = listParserOf<PaymentTransaction>(&paymentTransactionFromJson),
        .path = QStringLiteral("custom/getPayments")});
}

GlobalController* OpdRegisterController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

void OpdRegisterController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void OpdRegisterController::onReady()
{
    filterHelper();
}

QString OpdRegisterController::exportName(const QString& title, const QString& fromDate, const QString& toDate)
{
    return paymentsSheet::exportName(title, fromDate, toDate);
}

void OpdRegisterController::filterHelper()
{
    QString name;
    QString from;
    QString to;
    if (GlobalController* g = gc()) {
        name = g->staffNameOf(g->opdRegisterPrescriberFilter());
        from = g->opdRegisterFromDate();
        to = g->opdRegisterToDate();
    }
    const QString title = baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name);
    setTabTitle(0, title);
    const QString excel = exportName(title, from, to);
    if (excel != m_excelName) {
        m_excelName = excel;
        emit excelNameChanged();
    }
    commonUtils::resetThenFetchNewData(this, 0);
}

void OpdRegisterController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    if (fromDay.isEmpty() || toDay.isEmpty())
        return; // a cleared range changes nothing
    if (GlobalController* g = gc()) {
        g->setOpdRegisterFromDate(fromDay.section(u' ', 0, 0));
        g->setOpdRegisterToDate(toDay.section(u' ', 0, 0));
    }
    filterHelper();
}

void OpdRegisterController::cabinChosen(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setOpdRegisterPrescriberFilter(staffId);
    filterHelper();
}

void OpdRegisterController::shiftChosen(const QString& shift)
{
    if (GlobalController* g = gc())
        g->setOpdRegisterShiftFilter(shift);
    filterHelper();
}

void OpdRegisterController::downloadExcel()
{
    if (!m_sheet.busy)
        crash::reportFailures(exportSheet());
}

QCoro::Task<> OpdRegisterController::exportSheet()
{
    const GlobalController* g = gc();
    const QString today = DateTimeHandler::todayDate();
    // Copies for the worker: the list may take a new page meanwhile.
    const QList<PaymentTransaction> entries = tabData(0) && tabData(0)->count() > 0
        ? tabData(0)->records<PaymentTransaction>()
        : QList<PaymentTransaction>();
    const QString title = tabTitle(0);
    const QString fromDate = g ? g->opdRegisterFromDate() : today;
    const QString toDate = g ? g->opdRegisterToDate() : today;
    const QList<PaymentMethods> methods = g ? g->paymentMethods() : QList<PaymentMethods>();
    const QDate now = QDate::currentDate();
    std::function<QList<QVariantList>()> build = [=] {
        return buildSheet(entries, title, fromDate, toDate, methods, now).rows;
    };
    co_await sheetExport::download(this, &m_sheet, [this] { emit isExportingChanged(); }, std::move(build), m_excelName);
}

std::optional<std::pair<qint64, qint64>> OpdRegisterController::shiftBounds(const QString& shift)
{
    if (shift.isEmpty())
        return std::nullopt;
    if (shift == QLatin1String("160000"))
        return std::pair<qint64, qint64>{0, 160000};
    return std::pair<qint64, qint64>{160001, 235959};
}

json::Json OpdRegisterController::registerWhere(const QString& fromDate, const QString& toDate, const QString& cabin,
    const QString& shift)
{
    const auto bounds = shiftBounds(shift);
    json::Json period = json::Json::array();
    const bool dates = !fromDate.isEmpty() && !toDate.isEmpty();
    if (dates) {
        period.push_back(json::Json{{"transDate", {{"$gte", fromDate.toStdString()}}}});
        period.push_back(json::Json{{"transDate", {{"$lte", toDate.toStdString()}}}});
    }
    if (bounds) {
        period.push_back(json::Json{{"transTime", {{"$gte", bounds->first}}}});
        period.push_back(json::Json{{"transTime", {{"$lte", bounds->second}}}});
    }
    json::Json all = json::Json::array();
    if (!period.empty())
        all.push_back(json::Json{{"$and", std::move(period)}});
    if (!cabin.isEmpty())
        all.push_back(json::Json{{"paySortId", cabin.toStdString()}});
    all.push_back(json::Json{{"transType", "Credit"}});
    all.push_back(json::Json{{"status", 1}});
    return json::Json{{"$and", std::move(all)}};
}

json::Json OpdRegisterController::tabFilter(int) const
{
    const GlobalController* g = gc();
    if (!g)
        return registerWhere(DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString(), QString());
    return registerWhere(g->opdRegisterFromDate(), g->opdRegisterToDate(), g->opdRegisterPrescriberFilter(),
        g->opdRegisterShiftFilter());
}

QCoro::Task<> OpdRegisterController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    QPointer<OpdRegisterController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (self)
        self->updateTotals();
}

OpdRegisterController::Sheet OpdRegisterController::buildSheet(const QList<PaymentTransaction>& entries,
    const QString& title, const QString& fromDate, const QString& toDate, const QList<PaymentMethods>& methods,
    const QDate& today)
{
    QList<paymentsSheet::Entry> lines;
    lines.reserve(entries.size());
    for (const PaymentTransaction& e : entries) {
        const MemberId member = e.memberId.value_or(MemberId{});
        lines.append({.day = dayOf(e.transDate), .regNo = member.regNo,
            .name = member.memberName + u' ' + member.memberFavourOf + u' ' + member.memberFavourName,
            .birthDate = member.memberDob.isNull() ? QDate() : member.memberDob.date(),
            .place = member.memberTehsil + QStringLiteral(" | ") + member.memberDistrict, .amount = e.transAmount,
            .methodId = e.transPaymentMethod ? e.transPaymentMethod->id : QString(),
            .methodName = e.transPaymentMethod ? e.transPaymentMethod->methodName : QString()});
    }
    QList<paymentsSheet::Method> choices;
    for (const PaymentMethods& m : methods)
        choices.append({m.id, m.methodName});
    const paymentsSheet::Sheet built = paymentsSheet::build(lines, title, fromDate, toDate, choices, today);
    return Sheet{built.rows, built.grandTotal, built.count};
}

void OpdRegisterController::updateTotals()
{
    const GlobalController* g = gc();
    const QString today = DateTimeHandler::todayDate();
    QList<paymentsSheet::Entry> amounts;
    if (tabData(0) && tabData(0)->count() > 0) {
        const QList<PaymentTransaction>& entries = tabData(0)->records<PaymentTransaction>();
        amounts.reserve(entries.size());
        for (const PaymentTransaction& t : entries) {
            paymentsSheet::Entry e;
            e.day = dayOf(t.transDate);
            e.amount = t.transAmount;
            amounts.append(std::move(e));
        }
    }
    const paymentsSheet::Totals t = paymentsSheet::totals(amounts, g ? g->opdRegisterFromDate() : today,
        g ? g->opdRegisterToDate() : today);
    m_totalAmount = commonUtils::indianPriceFormat(t.grandTotal);
    m_totalCount = QString::number(t.count);
    emit totalsChanged();
}

QVariantMap OpdRegisterController::paymentRow(int row) const
{
    const RecordListModel* model = tabData(0);
    if (!model || row < 0 || row >= model->count())
        return {};
    const auto& rows = model->records<PaymentTransaction>();
    if (row >= rows.size())
        return {};
    const PaymentTransaction& e = rows[row];
    const MemberId member = e.memberId.value_or(MemberId{});
    const QString day = dayOf(e.transDate);
    QString staff;
    if (const GlobalController* g = gc(); g && e.paySortId)
        if (const QString name = g->staffNameOf(*e.paySortId); !name.isEmpty())
            staff = name + QStringLiteral(" | ");
    return {{QStringLiteral("id"), e.id}, {QStringLiteral("day"), DateTimeHandler::extractDay(day)},
        {QStringLiteral("monthYear"), DateTimeHandler::extractMonth(day) + QStringLiteral(" - ") + DateTimeHandler::extractYear(day)},
        {QStringLiteral("memberName"), member.memberName},
        {QStringLiteral("favour"), member.memberFavourOf + u' ' + member.memberFavourName},
        {QStringLiteral("tehsil"), member.memberTehsil + QStringLiteral(" | ")}, {QStringLiteral("regNo"), member.regNo},
        {QStringLiteral("amount"), commonUtils::indianPriceFormat(QString::number(e.transAmount, 'g', 15))},
        {QStringLiteral("source"), e.transSource}, {QStringLiteral("line4"), staff + e.transDescription},
        {QStringLiteral("isTopd"), e.entryType == QLatin1String("topd")}};
}

bool OpdRegisterController::isActivityAllowed(const QString&) const
{
    // The register only edits: the edit right is asked whatever the mode.
    GlobalController* g = gc();
    return !g || g->isEditAllowed();
}

bool OpdRegisterController::buildTabForm(int, FormModel& f, const QVariantMap&)
{
    const PaymentTransaction* entry = nullptr;
    if (tabData(0) && tabData(0)->count() > 0)
        for (const PaymentTransaction& e : tabData(0)->records<PaymentTransaction>())
            if (e.id == formEditReference()) {
                entry = &e;
                break;
            }
    if (!entry) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No record selected"}}, QStringLiteral("error"));
        return false;
    }
    GlobalController* g = gc();
    QList<FormModel::Option> cabins;
    QList<FormModel::Option> methods;
    if (g) {
        for (const DropdownItem& item : g->prescriberDropdown())
            cabins.append({item.value, item.text});
        for (const DropdownItem& item : g->paymentMethodDropdown())
            methods.append({item.value, item.text});
    }
    using F = FormModel::Field;
    f.add(F{.name = QStringLiteral("transDate"), .kind = QStringLiteral("date"), .label = QStringLiteral("Date"),
        .value = dayOf(entry->transDate), .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart"),
        .validateOnChange = true});
    f.add(F{.name = QStringLiteral("paySortId"), .kind = QStringLiteral("dropdown"), .label = QStringLiteral("Doctor Cabin"),
        .value = entry->paySortId ? QVariant(*entry->paySortId) : QVariant(), .options = cabins,
        .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    f.add(F{.name = QStringLiteral("transAmount"), .label = QStringLiteral("Amount"), .hint = QString(),
        .value = decimalText(entry->transAmount),
        .validators = {FormModel::numeric(FormModel::EmptyFails)}, .cell = QStringLiteral("TwoPart"),
        .validateOnChange = true});
    f.add(F{.name = QStringLiteral("transPaymentMethod"), .kind = QStringLiteral("dropdown"),
        .label = QStringLiteral("Payment Method"),
        .value = entry->transPaymentMethod ? QVariant(entry->transPaymentMethod->id) : QVariant(), .options = methods,
        .validators = {FormModel::required()}, .cell = QStringLiteral("TwoPart")});
    f.add(F{.name = QStringLiteral("transDescription"), .kind = QStringLiteral("multiline"),
        .label = QStringLiteral("Remarks - If Any"), .value = entry->transDescription, .cell = QStringLiteral("OnePart")});
    return true;
}

QCoro::Task<> OpdRegisterController::saveTabForm(int)
{
    FormModel* form = this->form();
    if (auto* state = SessionState::find())
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            form = keyed;
    const QString reference = formEditReference();
    if (reference.trimmed().isEmpty() || reference == QLatin1String("0")) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No record selected"}}, QStringLiteral("error"));
        listRecipes::setSaving(edition(), false);
        co_return;
    }
    json::Json values = form->jsonValues();
    const QString day = dayText(form->savedValue(QStringLiteral("transDate")));
    values["transDate"] = (day.isEmpty() ? DateTimeHandler::todayDate() : day).toStdString();
    co_await listRecipes::saveRecord(edition(), fetchTab(0), std::move(values), reference, callBack, 0);
}

} // namespace v1
