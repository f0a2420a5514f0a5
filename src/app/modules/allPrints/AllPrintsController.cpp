/*
 * Lists checked-out visits through the shared tabbed list and opens the share screen for a chosen
 * slip. The range of days is not held here: chooseDateRange writes it to GlobalStateController,
 * and tabFilter reads it back whenever a request body is built. The range must therefore be stored
 * before a fetch is started. A row's menu and its display both start from the visit record found
 * by index, and an index without a record yields nothing.
 */
#include "modules/allPrints/AllPrintsController.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/deskCore.h"

namespace {

using json::Json;

} // namespace

AllPrintsController::AllPrintsController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    // Both sort keys are descending, so within one day the visit with the highest check-in number
    // comes first.
    addTab({.title = QString(),
        .query = listQuery::listTemplate(QStringLiteral("Prescription"), Json{{"appDate", -1}, {"checkInNumber", -1}},
            1000, QStringLiteral("Appointment Info")),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap),
        .deletable = false});
}

AllPrintsController* AllPrintsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllPrintsController>() : nullptr;
}

void AllPrintsController::onInit()
{
    setTabTitle(0, QStringLiteral("Print & Share"));
    TabbedListController::onInit();
}

Json AllPrintsController::tabFilter(int) const
{
    listQuery::Where where;
    if (auto* state = GlobalStateController::find()) {
        const QString from = state->printsFromDate();
        const QString to = state->printsToDate();
        // The day limit needs both ends and includes them: from 2024-03-01 to 2024-03-05 covers
        // five days. With an end missing, or without the app-wide state, the visits are not
        // limited by day.
        if (!from.isEmpty() && !to.isEmpty())
            where.equals(QStringLiteral("appDate"), Json{{"$gte", from.toStdString()}, {"$lte", to.toStdString()}});
    }
    where.equals(QStringLiteral("appStatus"), "CHECKOUT").active();
    return where.build();
}

Json AllPrintsController::tabBody(int tab) const
{
    // Joins the tab's stored query with the filter as it stands now, so a changed range takes
    // effect on the next request.
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

void AllPrintsController::chooseDateRange(const QString& fromDay, const QString& toDay)
{
    // A cleared field changes nothing.
    if (fromDay.isEmpty() || toDay.isEmpty())
        return;
    if (auto* state = GlobalStateController::find()) {
        state->setPrintsFromDate(fromDay);
        state->setPrintsToDate(toDay);
    }
    // Must follow the two setters, since the new request reads the range from the state.
    commonUtils::resetThenFetchNewData(this, 0);
}

void AllPrintsController::openSlip(int row, const QString& entity)
{
    const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row);
    if (!v || (entity != QLatin1String("MEDICINE_SLIP") && entity != QLatin1String("PAYMENT_SLIP")))
        return;
    // A payment slip needs a finished payment; the medicine slip opens either way.
    if (entity == QLatin1String("PAYMENT_SLIP") && !v->isPaymentDone)
        return;
    // The share screen gets the way back, including the tab, along with the ids of the visit and
    // the patient.
    const QVariantMap arguments{{QStringLiteral("callBack"), baseRoute() + QStringLiteral("?tab=0")},
        {QStringLiteral("entity"), entity},
        {QStringLiteral("entityId"), v->id},
        {QStringLiteral("patientId"), v->patientId.id},
        {QStringLiteral("useEmail"), v->patientId.personalInfo.email},
        {QStringLiteral("nowBalance"), 0}};
    if (AppHost* host = AppHost::current())
        host->router().toNamed(baseRoute() + QStringLiteral("/share"), arguments);
}

QVariantMap AllPrintsController::rowView(int row) const
{
    const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row);
    if (!v)
        return {};
    const Patient& p = v->patientId;
    // A visit without a date gives an empty day, so the formatter is not handed a null date.
    const QString day = v->appDate.isNull() ? QString() : DateTimeHandler::formatDate(v->appDate);
    return {{QStringLiteral("name"), p.name},
        {QStringLiteral("favour"), QStringList{p.favourOf, p.favourName}.join(u' ').trimmed()},
        {QStringLiteral("day"), day.isEmpty() ? QString() : DateTimeHandler::formatDateForUser(day)},
        {QStringLiteral("regNo"), p.regNo},
        {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("isPaymentDone"), v->isPaymentDone},
        {QStringLiteral("isMedicinePrinted"), v->isMedicinePrinted},
        {QStringLiteral("isPaymentPrinted"), v->isPaymentPrinted},
        {QStringLiteral("isTopd"), v->entryType == QLatin1String("topd")}};
}
