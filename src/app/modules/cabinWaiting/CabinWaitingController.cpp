/*
 * Shows today's visits in two tabs, 0 for patients checked in or in the cabin and 1 for those the
 * signed-in staff member has checked out. A filter choice is stored first, three of them in the
 * app-wide state and the appointment type in this controller, and then the lists are fetched again
 * with the body tabBody builds from those values. The row actions look up the visit by tab and row
 * and open another route, passing along what is needed to come back to the same tab.
 */
#include "modules/cabinWaiting/CabinWaitingController.h"

#include "dataModels/prescription_patient.h"
#include "datetime/Age.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"

namespace {

using json::Json;

// The tab's query holds nothing but the sort order; tabBody reads it back and adds the conditions
// itself.
Json sortOf(const char* key)
{
    Json t = Json::object();
    t["useSort"] = Json{{key, 1}};
    return t;
}

void go(const QString& route, const QVariantMap& arguments)
{
    // Without a running host there is no router and the call does nothing.
    if (AppHost* host = AppHost::current())
        host->router().toNamed(route, arguments);
}

} // namespace

CabinWaitingController::CabinWaitingController(QObject* parent) : VisitListController(parent)
{
    const ListParser parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap);
    const QString path = QStringLiteral("customize/getWaitingList");
    // The order of the two calls matters: tabBody, timeText and openConsultation take tab 0 to be
    // the waiting patients. Both tabs use the same path and differ only in the body sent.
    addTab({.title = QStringLiteral("Appointments"), .query = sortOf("checkInNumber"), .parser = parser, .path = path});
    addTab({.title = QStringLiteral("Prescribed"), .query = sortOf("cabinOut"), .parser = parser, .path = path});
}

CabinWaitingController::~CabinWaitingController() = default;

CabinWaitingController* CabinWaitingController::to()
{
    AppHost* host = AppHost::current();
    // Callers have to expect null, at the least when no host is running.
    return host ? host->locator().find<CabinWaitingController>() : nullptr;
}

void CabinWaitingController::onReady()
{
    filterHelper();
}

void CabinWaitingController::filterHelper()
{
    commonUtils::resetThenFetchNewData(this, 0);
    commonUtils::resetThenFetchNewData(this, 1);
}

void CabinWaitingController::choosePrescriber(const QString& staffId)
{
    // The filter has to be stored before the fetch, because tabBody takes it from the app-wide
    // state. The two choices below work the same way.
    if (auto* state = GlobalStateController::find())
        state->setWaitingPrescriberFilter(staffId);
    filterHelper();
}

void CabinWaitingController::chooseBookedFor(const QString& staffId)
{
    if (auto* state = GlobalStateController::find())
        state->setWaitingBookedForFilter(staffId);
    filterHelper();
}

void CabinWaitingController::chooseBookedBy(const QString& bookedBy)
{
    if (auto* state = GlobalStateController::find())
        state->setWaitingBookedByFilter(bookedBy);
    filterHelper();
}

void CabinWaitingController::chooseAppType(const QString& key)
{
    // An empty key means no restriction and is kept as "all", which tabBody leaves out of the
    // conditions.
    const QString chosen = key.isEmpty() ? QStringLiteral("all") : key;
    if (chosen != m_selectedAppType) {
        m_selectedAppType = chosen;
        emit selectedAppTypeChanged();
    }
    // Only tab 0 is fetched, since tabBody does not use the appointment type for tab 1. This
    // happens even when the choice is unchanged, which then acts as a refresh.
    commonUtils::resetThenFetchNewData(this, 0);
}

// The staff and type filters apply to tab 0 only. Tab 1 is tied to the signed-in staff member
// instead, and with nobody signed in prescribedBy is still sent, as an empty text.
Json CabinWaitingController::tabBody(int tab) const
{
    auto* state = GlobalStateController::find();
    Json where = Json::object();
    where["appDate"] = DateTimeHandler::todayDate().toStdString();
    if (tab == 0) {
        where["appStatus"] = listQuery::inList(Json::array({"CHECKIN", "CABIN"}));
        // An unset filter is left out altogether; sent as an empty text it would be a condition of
        // its own instead of no condition.
        const auto addWhenSet = [&where](const char* key, const QString& value) {
            if (!value.isEmpty())
                where[key] = value.toStdString();
        };
        if (state) {
            addWhenSet("prescriber", state->waitingPrescriberFilter());
            addWhenSet("bookedFor", state->waitingBookedForFilter());
            addWhenSet("bookedBy", state->waitingBookedByFilter());
        }
        if (m_selectedAppType != QLatin1String("all"))
            addWhenSet("appType", m_selectedAppType);
    } else {
        where["appStatus"] = "CHECKOUT";
        where["prescribedBy"] = (state && state->currentStaff() ? state->currentStaff()->id : QString()).toStdString();
    }
    Json body = Json::object();
    body["useWherePrescription"] = std::move(where);
    body["useWherePatient"] = patientSearch(searchText(tab));
    // The sort comes from the tab's own query; the second argument only steps in when that query
    // has no useSort, and repeats the same order.
    body["useSort"] = fetchTab(tab).value("useSort", tab == 0 ? Json{{"checkInNumber", 1}} : Json{{"cabinOut", 1}});
    return body;
}

QString CabinWaitingController::typeAndAge(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    // Only full years are shown: a type "Regular" and an age of 34 give " Regular | 34 Yrs", with
    // the leading blank.
    const int years = age::between(v->patientId.dob.date(), QDate::currentDate()).years;
    return QStringLiteral(" ") + v->patientId.patientType.name + QStringLiteral(" | ") + QString::number(years) + QStringLiteral(" Yrs");
}

QString CabinWaitingController::timeText(int tab, int row) const
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return QString();
    // The slot text brings its own colon, so a waiting patient reads like "Slot : 10:30-10:45 AM |
    // Check-In : 10:20". Tab 1 ends in "Cabin : 10:32 to 10:50", or after "10:32 " while no
    // cabin-out time is set.
    QString text = QStringLiteral("Slot") + dynamicUtils::formatSlotRange(v->slotId) + QStringLiteral(" | ");
    if (tab == 0)
        return text + QStringLiteral("Check-In : ") + v->checkIn;
    text += QStringLiteral("Cabin : ") + v->cabinIn + u' ';
    if (!v->cabinOut.isEmpty())
        text += QStringLiteral("to ") + v->cabinOut;
    return text;
}

QVariantMap CabinWaitingController::consultationArguments(const PrescriptionAndPatient& visit, int tab)
{
    // ConsultationBaseController::takeArguments cuts this route at the question mark and takes the
    // text after the last equals sign as the tab, so the tab number has to stay last. The
    // initiator is what cabinEntryBody compares to set isFromCabinWaiting.
    return {{QStringLiteral("callBack"), baseRoute() + QStringLiteral("?tab=") + QString::number(tab)},
        {QStringLiteral("initiator"), QStringLiteral("/cabin-waiting")},
        {QStringLiteral("patientId"), visit.patientId.id},
        {QStringLiteral("appointId"), visit.id}};
}

void CabinWaitingController::openConsultation(int row)
{
    // The row is always looked up in tab 0, while the way back leads to whichever tab is selected.
    // A row without a visit opens nothing.
    if (const PrescriptionAndPatient* v = visitAt(0, row))
        go(QStringLiteral("/v2-dashboard/cabin-prescription"), consultationArguments(*v, selectedTab()));
}

void CabinWaitingController::openTimeline(int tab, int row)
{
    openPatientChild(tab, row, QStringLiteral("/patient-prescriptions"));
}

void CabinWaitingController::openAccounts(int tab, int row)
{
    openPatientChild(tab, row, QStringLiteral("/patient-accounts"));
}

void CabinWaitingController::openPatientChild(int tab, int row, const QString& childPath)
{
    const PrescriptionAndPatient* v = visitAt(tab, row);
    if (!v)
        return;
    // The child route hangs below the current base route, and the patient travels along as a map.
    // parentBase and parentTab name the list and tab it was opened from.
    go(baseRoute() + childPath, {{QStringLiteral("parentBase"), baseRoute()}, {QStringLiteral("parentTab"), selectedTab()},
                                    {QStringLiteral("useProfileData"), rec::toVariantMap(v->patientId)}});
}
