/*
 * Lists checked-out visits within a range of days and opens the print page for one of them. The
 * range is kept in GlobalController: dateRangeChosen writes it and reloads, and tabFilter reads it
 * back and has printWhere turn it into the condition. Rows are looked up by index in the first
 * tab, and openDocument passes the chosen visit to the router with the arguments built by
 * documentArguments.
 */
#include "v1/modules/clinicPrint/ClinicPrintController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/deskCore.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "v1/dataModels/appointment.h"
#include "v1/dynamicFiles/globalController.h"

namespace v1 {

using json::Json;

ClinicPrintController::ClinicPrintController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent)
{
    Json query = Json::object();
    query["useModel"] = "Appointment";
    // Left empty here because the condition depends on the range; tabFilter supplies it for each
    // request body.
    query["useWhere"] = Json::object();
    // Both keys sort in descending order.
    query["useSort"] = Json{{"updatedAt", -1}, {"checkInNumber", -1}};
    query["useLimit"] = 1000;
    query["useMessage"] = "Appointment Info";
    addTab({.title = QString(), .query = query, .parser = listParserOf<Appointment>(&appointmentFromJson), .deletable = false});
}

ClinicPrintController* ClinicPrintController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<ClinicPrintController>() : nullptr;
}

GlobalController* ClinicPrintController::gc() const
{
    return GlobalController::to();
}

void ClinicPrintController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, QStringLiteral("Print & Share"));
}

void ClinicPrintController::onReady()
{
    // startTabs does nothing in this class, so the first load has to be started here.
    startFetch(0);
}

void ClinicPrintController::dateRangeChosen(const QString& fromDay, const QString& toDay)
{
    if (fromDay.isEmpty() || toDay.isEmpty())
        return; // a cleared field changes nothing
    // Both days are stored before the reload, because tabFilter reads them from there. Without a
    // GlobalController the list still reloads, but with no date condition.
    if (GlobalController* g = gc()) {
        g->setClinicPrintFromDate(fromDay);
        g->setClinicPrintToDate(toDay);
    }
    commonUtils::resetThenFetchNewData(this, 0);
}

// The range includes both end days and applies only when both are set. With just one day given,
// the date condition is left out and the checkout and status conditions remain, so visits of all
// days match.
Json ClinicPrintController::printWhere(const QString& fromDay, const QString& toDay)
{
    // The text "null" counts as unset, like an empty day.
    const auto set = [](const QString& d) { return !d.isEmpty() && d != QLatin1String("null"); };
    Json all = Json::array();
    if (set(fromDay) && set(toDay))
        all.push_back(Json{{"$and", Json::array({Json{{"appointDate", {{"$gte", fromDay.toStdString()}}}},
                                        Json{{"appointDate", {{"$lte", toDay.toStdString()}}}}})}});
    all.push_back(Json{{"appStatus", "CHECKOUT"}});
    all.push_back(Json{{"status", 1}});
    return Json{{"$and", std::move(all)}};
}

Json ClinicPrintController::tabFilter(int) const
{
    const GlobalController* g = gc();
    return printWhere(g ? g->clinicPrintFromDate() : QString(), g ? g->clinicPrintToDate() : QString());
}

Json ClinicPrintController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), 1000, usePage(tab));
}

QVariantMap ClinicPrintController::rowView(int row) const
{
    const RecordListModel* model = tabData(0);
    // Also covers an index left over from a longer list; at() below requires a valid one.
    if (!model || row < 0 || row >= model->count())
        return {};
    const Appointment& a = model->records<Appointment>().at(row);
    const Patient& p = a.patient;
    const QString day = a.appointDate.isNull() ? QString() : DateTimeHandler::formatDate(a.appointDate);
    // The line stays empty for a visit without a date and for one dated today, so only other days
    // are shown.
    const QString dateLine = day.isEmpty() || day == DateTimeHandler::todayDate() ? QString() : DateTimeHandler::formatDateForUser(day);
    return {{QStringLiteral("id"), a.id}, {QStringLiteral("memberName"), p.memberName},
        {QStringLiteral("favour"), p.memberFavourOf + u' ' + p.memberFavourName},
        {QStringLiteral("address"), p.memberDistrict + QStringLiteral(" | ") + p.memberTehsil + QStringLiteral(" | ") + a.cabinOut},
        {QStringLiteral("regNo"), p.regNo}, {QStringLiteral("isCase"), a.entryType == QLatin1String("case")},
        {QStringLiteral("isTopd"), a.entryType == QLatin1String("topd")}, {QStringLiteral("dateLine"), dateLine},
        {QStringLiteral("profileImage"), p.profileImage == QLatin1String("null") ? QString() : p.profileImage},
        {QStringLiteral("isPaymentDone"), a.isPaymentDone}, {QStringLiteral("isMedicinePrinted"), a.isMedicinePrinted},
        {QStringLiteral("isPaymentPrinted"), a.isPaymentPrinted}};
}

// Any kind other than "Payment" selects the medicine slip. Two ids travel together and must not be
// swapped: "selectedId" is the patient and "appId" the visit. The callback is built from this
// list's route and tab 0.
QVariantMap ClinicPrintController::documentArguments(const QString& visitId, const QString& patientId, const QString& email,
    const QString& contact, const QString& kind)
{
    return {{QStringLiteral("callBack"), formCallBack(listRoute, 0)}, {QStringLiteral("selectedId"), patientId},
        {QStringLiteral("selectedType"), kind == QLatin1String("Payment") ? QStringLiteral("paymentSlip") : QStringLiteral("medicineSlip")},
        {QStringLiteral("useEmail"), email}, {QStringLiteral("useContact"), contact}, {QStringLiteral("nowBalance"), 0},
        {QStringLiteral("appId"), visitId}};
}

void ClinicPrintController::openDocument(int row, const QString& kind)
{
    const RecordListModel* model = tabData(0);
    // A row that no longer exists opens nothing.
    if (!model || row < 0 || row >= model->count())
        return;
    const Appointment& a = model->records<Appointment>().at(row);
    // The receipt of a visit that is not paid is not offered.
    if (kind == QLatin1String("Payment") && !a.isPaymentDone)
        return;
    // Takes what the print page needs from the record before navigating, so the page gets values
    // and not a row index.
    const QVariantMap arguments = documentArguments(a.id, a.patient.id, a.patient.memberEmail, a.patient.memberContact, kind);
    // The target is the list's own route with "/print" added, which nests the page under this
    // screen. Without a host nothing opens.
    if (AppHost* host = AppHost::current())
        host->router().toNamed(listRoute + QStringLiteral("/print"), arguments);
}

} // namespace v1
