/*
 * Shows one patient's checked-out visits as timeline rows and opens a single visit for changes.
 * The base class loads the list with the template and filter given here, and visitRow() turns a
 * loaded record into what the screen shows. modifyPastPrescription() takes its route arguments
 * from modifyArguments() and navigates only after checking the staff member's right.
 */
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/visitTimeline.h"

#include <QDateTime>

PatientPrescriptionsController::PatientPrescriptionsController(QObject* parent)
    : PatientChildController(childRoute, pageSize, parent)
{
    addTab({.title = QString(), .query = json::Json::object(),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap)});
}

QString PatientPrescriptionsController::pageTitle() const
{
    return patientName() + QStringLiteral("'s Timeline");
}

json::Json PatientPrescriptionsController::pageTemplate() const
{
    return listQuery::listTemplate(QStringLiteral("Prescription"), json::Json{{"appDate", -1}}, pageSize,
        QStringLiteral("Timeline Info"));
}

json::Json PatientPrescriptionsController::tabFilter(int) const
{
    // Review-only visits belong to the history too.
    json::Json where = json::Json::object();
    where["patientId"] = patientId().toStdString();
    where["status"] = 1;
    where["appStatus"] = "CHECKOUT";
    return where;
}

// Computed at each call with the current time, so the days since the visit are as of the call. A
// row outside the list gives an empty map, and a visit without a prescriber looks up an empty id.
QVariantMap PatientPrescriptionsController::visitRow(int row) const
{
    const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row);
    if (!v)
        return {};
    return visitTimeline::row(*v, AppState::staffName(listQuery::Edition::V2, v->prescribedBy.value_or(QString())),
        QDateTime::currentDateTime());
}

// An empty map means that there is no such row; modifyPastPrescription() relies on this to stop
// early.
QVariantMap PatientPrescriptionsController::modifyArguments(int row) const
{
    const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row);
    if (!v)
        return {};
    return {{QStringLiteral("parentCallback"), parentCallback()},
        {QStringLiteral("callBack"), callBack() + QStringLiteral("?tab=0")},
        {QStringLiteral("initiator"), childRoute}, {QStringLiteral("patientId"), patientId()},
        {QStringLiteral("appointId"), v->id}};
}

void PatientPrescriptionsController::modifyPastPrescription(int row)
{
    const QVariantMap args = modifyArguments(row);
    if (args.isEmpty())
        return;
    // Access is refused unless the state, a current staff member and the right are all present, so
    // a missing session counts as no right.
    auto* state = GlobalStateController::find();
    const bool allowed = state && state->currentStaff()
        && visitTimeline::holdsRight(state->currentStaff()->accessLevel.activityControls,
            QStringLiteral("allow_prescription_edit"));
    if (!allowed) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "Limited Access!"}}, QStringLiteral("warning"));
        return;
    }
    if (AppHost* host = AppHost::current())
        host->router().toNamed(parentBase() + QStringLiteral("/other-prescription"), args);
}
