/*
 * Lists the upcoming appointments in a single tab that can be narrowed to one staff member.
 * startTabs is empty, so the first load comes from onReady through filterHelper, which sets the
 * title and refetches. The chosen staff id is kept in the app-wide state, where both the title and
 * tabBody read it.
 */
#include "modules/allConfirmed/AllConfirmedController.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"

namespace {
const QString baseTitle = QStringLiteral("Upcoming Appointments");
}

AllConfirmedController::AllConfirmedController(QObject* parent) : VisitListController(parent)
{
    // Of this first template only "useSort" is ever sent.
    addTab({.title = baseTitle,
        .query = listQuery::listTemplate(QStringLiteral("Prescription"), json::Json{{"appDate", 1}}, 100,
            QStringLiteral("Appointment Info")),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap),
        .path = QStringLiteral("customize/upcomingAppointments")});
}

AllConfirmedController::~AllConfirmedController() = default;

AllConfirmedController* AllConfirmedController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<AllConfirmedController>() : nullptr;
}

void AllConfirmedController::onReady()
{
    filterHelper();
}

void AllConfirmedController::filterHelper()
{
    auto* state = GlobalStateController::find();
    const QString name = AppState::staffName(listQuery::Edition::V2, state ? state->bookingsBookedForFilter() : QString());
    setTabTitle(0, name.isEmpty() ? baseTitle : baseTitle + QStringLiteral(" @ ") + name);
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void AllConfirmedController::chooseBookedFor(const QString& staffId)
{
    // The id must be stored before filterHelper runs, because the title and the request body read
    // it from the state. Without a state the choice is dropped and the list just reloads.
    if (auto* state = GlobalStateController::find())
        state->setBookingsBookedForFilter(staffId);
    filterHelper();
}

json::Json AllConfirmedController::tabBody(int tab) const
{
    auto* state = GlobalStateController::find();
    const QString bookedFor = state ? state->bookingsBookedForFilter() : QString();
    json::Json body = json::Json::object();
    // No chosen staff member gives an empty object, which sets no condition on the visits.
    body["useWherePrescription"] = bookedFor.isEmpty() ? json::Json::object() : json::Json{{"bookedFor", bookedFor.toStdString()}};
    body["useWherePatient"] = patientSearch(searchText(tab));
    body["useSort"] = fetchTab(tab).value("useSort", json::Json{{"appDate", 1}});
    return body;
}
