/*
 * Turns the register's stored filters into a query for credit entries, and the loaded entries into
 * list rows, spreadsheet lines and edit forms. The store methods write the filters to
 * GlobalController, filters() reads them back, and tabFilter() passes them to registerWhere() to
 * make the condition. Rows and sheet lines are both built from the PaymentTransaction records
 * already loaded. An edit finds its record by the form's edit reference, fills the form from it,
 * and is saved through the shared saveEdit().
 */
#include "v1/modules/opdRegister/OpdRegisterController.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/paymentsSheet.h"
#include "v1/dataModels/payment_methods.h"
#include "v1/dataModels/payment_transaction.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

namespace {
// A null date becomes an empty text instead of being handed to the formatter.
QString dayOf(const DateTime& value)
{
    return value.isNull() ? QString() : DateTimeHandler::formatDate(value);
}

} // namespace

OpdRegisterController::OpdRegisterController(QObject* parent)
    : PaymentsRegisterController(listQuery::Edition::V1, parent)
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

// Null without a running AppHost or without a GlobalController in its locator, so each caller here
// tests the result and has a fallback.
GlobalController* OpdRegisterController::gc() const
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<GlobalController>() : nullptr;
}

QString OpdRegisterController::exportName(const QString& title, const QString& fromDate, const QString& toDate)
{
    return paymentsSheet::exportName(title, fromDate, toDate);
}

PaymentsRegisterController::Filters OpdRegisterController::filters() const
{
    const GlobalController* g = gc();
    // Without the shared state the register covers today alone, for all cabins and the whole day.
    if (!g)
        return {DateTimeHandler::todayDate(), DateTimeHandler::todayDate(), QString(), QString()};
    return {g->opdRegisterFromDate(), g->opdRegisterToDate(), g->opdRegisterPrescriberFilter(),
        g->opdRegisterShiftFilter()};
}

void OpdRegisterController::storeRange(const QString& fromDay, const QString& toDay)
{
    // Both ends are stored together, as registerWhere() applies the dates only when it has both.
    if (GlobalController* g = gc()) {
        g->setOpdRegisterFromDate(fromDay);
        g->setOpdRegisterToDate(toDay);
    }
}

void OpdRegisterController::storePrescriber(const QString& staffId)
{
    if (GlobalController* g = gc())
        g->setOpdRegisterPrescriberFilter(staffId);
}

void OpdRegisterController::storeShift(const QString& shift)
{
    if (GlobalController* g = gc())
        g->setOpdRegisterShiftFilter(shift);
}

// The two ranges meet without a gap or an overlap: 160000 still belongs to the first shift and
// 160001 opens the second. An empty shift means no time condition, and any other text than
// "160000" selects the second range.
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
    // The range counts only with both ends; with one of them empty, the other is ignored too and
    // entries of all days match.
    const bool dates = !fromDate.isEmpty() && !toDate.isEmpty();
    if (dates) {
        period.push_back(json::Json{{"transDate", {{"$gte", fromDate.toStdString()}}}});
        period.push_back(json::Json{{"transDate", {{"$lte", toDate.toStdString()}}}});
    }
    // Both bounds are inclusive and are compared as numbers, while the dates above go out as text.
    if (bounds) {
        period.push_back(json::Json{{"transTime", {{"$gte", bounds->first}}}});
        period.push_back(json::Json{{"transTime", {{"$lte", bounds->second}}}});
    }
    json::Json all = json::Json::array();
    // MongoDB refuses an empty "$and", so the inner group is left out when there are neither dates
    // nor a shift. With dates and shift "160000" it holds four conditions: the two dates,
    // transTime from 0 and transTime up to 160000.
    if (!period.empty())
        all.push_back(json::Json{{"$and", std::move(period)}});
    if (!cabin.isEmpty())
        all.push_back(json::Json{{"paySortId", cabin.toStdString()}});
    // These two conditions are added whatever the filters are, so the outer "$and" cannot be
    // empty. They limit the register to credit entries with status 1.
    all.push_back(json::Json{{"transType", "Credit"}});
    all.push_back(json::Json{{"status", 1}});
    return json::Json{{"$and", std::move(all)}};
}

json::Json OpdRegisterController::tabFilter(int) const
{
    const Filters f = filters();
    return registerWhere(f.fromDate, f.toDate, f.prescriber, f.shift);
}

namespace {

// Makes one sheet line per entry, in the order given. An entry without a member still gets its
// line, with the fields of a default MemberId, so its amount is not lost from the sheet. An entry
// without a payment method carries an empty method id and name.
QList<paymentsSheet::Entry> entriesOf(const QList<PaymentTransaction>& entries)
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
    return lines;
}

QList<paymentsSheet::Method> methodsOf(const QList<PaymentMethods>& methods)
{
    QList<paymentsSheet::Method> choices;
    for (const PaymentMethods& m : methods)
        choices.append({m.id, m.methodName});
    return choices;
}

} // namespace

// Works on its arguments alone: the day comes in as `today` instead of being read from the clock,
// and the methods are passed in instead of being taken from GlobalController.
paymentsSheet::Sheet OpdRegisterController::buildSheet(const QList<PaymentTransaction>& entries, const QString& title,
    const QString& fromDate, const QString& toDate, const QList<PaymentMethods>& methods, const QDate& today)
{
    return paymentsSheet::build(entriesOf(entries), title, fromDate, toDate, methodsOf(methods), today);
}

QList<paymentsSheet::Entry> OpdRegisterController::sheetEntries() const
{
    // Uses the same conversion as buildSheet(), so both give the same lines for the same entries.
    return entriesOf(loaded<PaymentTransaction>());
}

QList<paymentsSheet::Method> OpdRegisterController::paymentMethods() const
{
    const GlobalController* g = gc();
    return g ? methodsOf(g->paymentMethods()) : QList<paymentsSheet::Method>();
}

// A row without a record gives nothing; a record without a member still gives a row, with the
// member's fields at their defaults.
std::optional<PaymentsRegisterController::Row> OpdRegisterController::rowAt(int row) const
{
    const PaymentTransaction* e = recordAt<PaymentTransaction>(row);
    if (!e)
        return std::nullopt;
    const MemberId member = e->memberId.value_or(MemberId{});
    Row r;
    r.id = e->id;
    r.day = dayOf(e->transDate);
    r.name = member.memberName;
    r.favour = member.memberFavourOf + u' ' + member.memberFavourName;
    // The list row stops after the separator, because the registration number follows it on
    // screen; the sheet line puts the district there instead.
    r.place = member.memberTehsil + QStringLiteral(" | ");
    r.regNo = member.regNo;
    r.amount = e->transAmount;
    r.source = e->transSource;
    r.prescriber = e->paySortId.value_or(QString());
    r.remarks = e->transDescription;
    r.isTopd = e->entryType == QLatin1String("topd");
    return r;
}

bool OpdRegisterController::isActivityAllowed(const QString&) const
{
    // The register only edits: the edit right is asked whatever the mode.
    GlobalController* g = gc();
    return !g || g->isEditAllowed();
}

// Fills the edit form from the loaded entry that the edit reference names. If that entry is not
// among the loaded ones, `values` stays empty and addEditFields() is told so. Without
// GlobalController the two dropdowns have no choices.
bool OpdRegisterController::buildTabForm(int, FormModel& f, const QVariantMap&)
{
    std::optional<EditValues> values;
    if (const PaymentTransaction* e = recordById<PaymentTransaction>(formEditReference()))
        values = EditValues{dayOf(e->transDate), e->paySortId.value_or(QString()), e->transAmount,
            e->transPaymentMethod ? e->transPaymentMethod->id : QString(), e->transDescription};
    const GlobalController* g = gc();
    return addEditFields(f,
        {QStringLiteral("transDate"), QStringLiteral("paySortId"), QStringLiteral("transAmount"),
            QStringLiteral("transPaymentMethod"), QStringLiteral("transDescription")},
        values, g ? g->prescriberDropdown() : QList<DropdownItem>(), g ? g->paymentMethodDropdown() : QList<DropdownItem>(),
        true);
}

QCoro::Task<> OpdRegisterController::saveTabForm(int)
{
    // The form number is ignored because the register has a single tab. The date field is named as
    // in buildTabForm(), so the two must be renamed together.
    return saveEdit(fetchTab(0), QStringLiteral("transDate"), true, callBack);
}

} // namespace v1
