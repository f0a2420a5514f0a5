/*
 * Runs the two-tab reception list on top of app-wide filters for day and staff member. The choose
 * methods store a filter and call filterHelper, which renames both tabs and reloads the selected
 * one; tabBody then turns the same filters into the request body. Tab 0 leads on to the booking
 * manager, while tab 1 can send a visit back to CONFIRMED. The order in which the constructor adds
 * the tabs fixes the indexes used everywhere else.
 */
#include "modules/allBookings/AllBookingsController.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"

#include <QPointer>

namespace {

using json::Json;

Json sortOf(const char* key)
{
    Json t = Json::object();
    t["useSort"] = Json{{key, 1}};
    return t;
}

} // namespace

AllBookingsController::AllBookingsController(QObject* parent)
    : VisitListController(parent)
{
    // Both tabs call the same path and share this parser; only the sort key here and the
    // conditions from tabBody tell them apart.
    const ListParser parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap);
    addTab({.title = QStringLiteral("OPD"), .query = sortOf("slotId"), .parser = parser, .path = QStringLiteral("customize/getBookings")});
    addTab({.title = QStringLiteral("Checked-In"), .query = sortOf("checkInNumber"), .parser = parser,
        .path = QStringLiteral("customize/getBookings")});
}

AllBookingsController::~AllBookingsController() = default;

AllBookingsController* AllBookingsController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllBookingsController>() : nullptr;
}

void AllBookingsController::startTabs()
{
    filterHelper();
}

void AllBookingsController::filterHelper()
{
    auto* state = GlobalStateController::find();
    // The name is empty when no staff member is chosen or no state exists, so the titles then read
    // "OPD @ All" and "Checked-In @ All".
    QString suffix = AppState::staffName(listQuery::Edition::V2, state ? state->bookingsBookedForFilter() : QString());
    if (suffix.isEmpty())
        suffix = QStringLiteral("All");
    setTabTitle(0, QStringLiteral("OPD @ ") + suffix);
    setTabTitle(1, QStringLiteral("Checked-In @ ") + suffix);
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void AllBookingsController::chooseDate(const QString& day)
{
    if (day.isEmpty())
        return;
    // Keeps the first ten characters, so "2024-05-01T09:30" is stored as "2024-05-01". An empty
    // day has already returned and leaves the stored date as it was.
    if (auto* state = GlobalStateController::find())
        state->setBookingsDate(day.left(10));
    filterHelper();
}

void AllBookingsController::chooseBookedFor(const QString& staffId)
{
    // Unlike an empty day, an empty id is stored: it lifts the staff condition in tabBody and
    // brings the "All" titles back.
    if (auto* state = GlobalStateController::find())
        state->setBookingsBookedForFilter(staffId);
    filterHelper();
}

Json AllBookingsController::tabBody(int tab) const
{
    auto* state = GlobalStateController::find();
    const QString bookedFor = state ? state->bookingsBookedForFilter() : QString();
    Json where = Json::object();
    // Only tab 0 follows the chosen day. Tab 1 is tied to today, whatever date the filter holds,
    // and accepts either of two statuses.
    if (tab == 0) {
        where["appDate"] = (state ? state->bookingsDate() : DateTimeHandler::todayDate()).toStdString();
        if (!bookedFor.isEmpty())
            where["bookedFor"] = bookedFor.toStdString();
        where["appStatus"] = "CONFIRMED";
    } else {
        where["appDate"] = DateTimeHandler::todayDate().toStdString();
        if (!bookedFor.isEmpty())
            where["bookedFor"] = bookedFor.toStdString();
        where["appStatus"] = Json{{"$in", Json::array({"CHECKIN", "CABIN"})}};
    }
    const QString search = searchText(tab);
    Json body = Json::object();
    body["useWherePrescription"] = std::move(where);
    body["useWherePatient"] = patientSearch(search);
    // The tab's own sort from the constructor wins; the literal is the fallback for a tab without
    // one.
    body["useSort"] = fetchTab(tab).value("useSort", tab == 0 ? Json{{"slotId", 1}} : Json{{"checkInNumber", 1}});
    return body;
}

QVariantMap AllBookingsController::checkInArguments(const PrescriptionAndPatient& visit)
{
    // A copy of the visit's patient, written and read back.
    const Json patient = Patient::fromMap(visit.patientId.toMap()).toMap();
    return {{QStringLiteral("callBack"), baseRoute() + QStringLiteral("?tab=0")},
        {QStringLiteral("useProfileData"), json::toVariant(patient)},
        {QStringLiteral("initiator"), QStringLiteral("/all-bookings")},
        {QStringLiteral("bookedVia"), QStringLiteral("RECEPTION")},
        {QStringLiteral("checkInNow"), true},
        {QStringLiteral("appointmentId"), visit.id}};
}

bool AllBookingsController::isToday(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    // The visit's date goes through formatDate first so that both sides are compared as text in
    // one form. A row that does not exist counts as not today.
    return v && DateTimeHandler::formatDate(v->appDate) == DateTimeHandler::todayDate();
}

void AllBookingsController::openCheckIn(int row)
{
    const PrescriptionAndPatient* v = visitAt(0, row);
    if (!v || !isToday(0, row))
        return;
    if (AppHost* host = AppHost::current())
        host->router().toNamed(baseRoute() + QStringLiteral("/booking-manager"), checkInArguments(*v));
}

void AllBookingsController::removeCheckIn(int row)
{
    // Passes the id rather than the row pointer, since the confirmation takes time and the rows
    // may be reloaded meanwhile.
    if (const PrescriptionAndPatient* v = visitAt(1, row))
        removeCheckInOf(v->id);
}

QCoro::Task<> AllBookingsController::removeCheckInOf(QString visitId)
{
    // The controller can be destroyed while the dialog or the request is pending; the QPointer
    // then turns null, so it is checked after each wait before the controller is used.
    QPointer<AllBookingsController> self(this);
    const bool ok = co_await commonWidgets::confirmDialog(QStringLiteral("New token number will be issued while re-checkin"),
        QStringLiteral("Remove-Check-In"), true);
    if (!ok || !self || visitId.isEmpty())
        co_return;
    Json body = Json::object();
    body["useModel"] = "Prescription";
    body["useWhere"] = Json::object();
    body["useMessage"] = "Check-In Info";
    // CONFIRMED is the status tab 0 asks for and is not among those of tab 1, so the visit leaves
    // the Checked-In list on reload.
    body["useData"] = Json{{"appStatus", "CONFIRMED"}};
    body["useUpdateWhere"] = visitId.toStdString();
    body["skipMiddleWare"] = true;
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), body, true);
        commonWidgets::myMaterialBanner(answer);
    } catch (...) {
        // shown by the REST client; the tab is reloaded all the same
    }
    // Reached after success and failure alike, so tab 1 shows what the service really holds.
    if (self)
        commonUtils::resetThenFetchNewData(self, 1);
}
