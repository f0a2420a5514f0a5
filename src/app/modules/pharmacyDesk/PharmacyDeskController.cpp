/*
 * Keeps one list of checked-out visits that still wait for their medicines, clears them on request
 * and polls for new ones. The filter built in pendingFilter serves the list, the poll and Clear
 * All, so the three share one idea of what is pending; only Clear All leaves the prescriber out.
 * The constructor wires the tab and the poll, onReady starts the timer and onClose stops it. The
 * chosen prescriber is held in the app-wide state, not here, so a change of it has to be followed
 * by filterHelper, which renews both title and rows.
 */
#include "modules/pharmacyDesk/PharmacyDeskController.h"
#include "lockedFiles/joinedWords.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/deskCore.h"
#include "lockedFiles/listQuery.h"

#include <QPointer>

namespace {

using json::Json;

} // namespace

PharmacyDeskController::PharmacyDeskController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    // The parser fixes the record type of this tab: recordAt in clearVisit and rowView has to ask
    // for the same PrescriptionAndPatient.
    addTab({.title = QString(),
        .query = listQuery::listTemplate(QStringLiteral("Prescription"), Json("cabinOut"), 1000, QStringLiteral("Pharmacy Info")),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap),
        .deletable = false});
    // The request body is given as a callback, so it can be built from the prescriber and clinic
    // settings as they stand when it is asked for, not as they were at construction.
    m_syncTimer = new deskCore::PendingPoll(this,
        {.path = QStringLiteral("general/getAll"),
            .body = [this] { return deskCore::newestBody(fetchTab(0), pendingFilter(true)); },
            .beep = [] {
                if (auto* state = GlobalStateController::find())
                    state->playBeepSound();
            }});
    connect(m_syncTimer, &deskCore::PendingPoll::newPendingRecord, this, &PharmacyDeskController::newPendingVisit);
}

PharmacyDeskController::~PharmacyDeskController() = default;

PharmacyDeskController* PharmacyDeskController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<PharmacyDeskController>() : nullptr;
}

void PharmacyDeskController::onInit()
{
    setTabTitle(0, QStringLiteral("Pharmacy"));
    TabbedListController::onInit();
}

void PharmacyDeskController::startTabs()
{
    // The first load takes the same way as a later change of filter, so a prescriber chosen
    // earlier shows in the title and the rows from the start.
    filterHelper();
}

void PharmacyDeskController::onReady()
{
    // The interval is read here, so a changed pollIntervalMs takes effect at the next start and
    // not on a timer already running.
    m_syncTimer->start(pollIntervalMs);
}

void PharmacyDeskController::onClose()
{
    m_syncTimer->stop();
}

bool PharmacyDeskController::isPolling() const
{
    return m_syncTimer->isActive();
}

void PharmacyDeskController::filterHelper()
{
    auto* state = GlobalStateController::find();
    setTabTitle(0, dynamicUtils::prescriberTitle(QStringLiteral("Pharmacy"),
        state ? state->pharmacyPrescribedByFilter() : QString()));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void PharmacyDeskController::choosePrescriberFilter(const QString& staffId)
{
    // The choice is stored before the reload because pendingFilter and the title read it back from
    // the state.
    if (auto* state = GlobalStateController::find())
        state->setPharmacyPrescribedByFilter(staffId);
    filterHelper();
}

Json PharmacyDeskController::pendingFilter(bool withPrescriber) const
{
    auto* state = GlobalStateController::find();
    // "Up to today" keeps unfinished visits of earlier days in the list and leaves out those dated
    // ahead.
    listQuery::Where where;
    where.equals(QStringLiteral("appDate"), Json{{"$lte", DateTimeHandler::todayDate().toStdString()}})
        .equals(QStringLiteral("appStatus"), "CHECKOUT")
        .equals(QStringLiteral("isPharmacyDone"), false);
    // Without loaded clinic data this condition is left out, and unpaid visits are listed too.
    if (state && state->bizInfo() && state->bizInfo()->businessSettings.pharmacyAfterPayment)
        where.equals(QStringLiteral("isPaymentDone"), true);
    // An empty choice stands for all prescribers, so no condition is added for it.
    if (withPrescriber && state && !state->pharmacyPrescribedByFilter().isEmpty())
        where.equals(QStringLiteral("prescribedBy"), state->pharmacyPrescribedByFilter().toStdString());
    where.active();
    return where.build();
}

Json PharmacyDeskController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

Json PharmacyDeskController::tabFilter(int) const
{
    return pendingFilter(true);
}

void PharmacyDeskController::backgroundFetchDataTab1()
{
    auto task = poll();
    (void)task;
}

QCoro::Task<> PharmacyDeskController::poll()
{
    return m_syncTimer->pollOnce();
}

void PharmacyDeskController::clearVisit(int row)
{
    // A row that no longer exists is ignored. The id and name are handed over as values, so
    // nothing points into the list while the confirmation is open.
    if (const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row)) {
        auto task = clearOne(v->id, v->patientId.name);
        (void)task;
    }
}

QCoro::Task<> PharmacyDeskController::clearOne(QString visitId, QString patientName)
{
    return deskCore::confirmThenSend(this, QStringLiteral("Proceed for ") + patientName, QStringLiteral("Clear"),
        QStringLiteral("general/updateOne"), QStringLiteral("PUT"), deskCore::clearVisitBody("Prescription", visitId),
        selectedTab());
}

void PharmacyDeskController::clearAll()
{
    auto task = clearEverything();
    (void)task;
}

QCoro::Task<> PharmacyDeskController::clearEverything()
{
    // The filter is built before the question is asked. It covers the pending visits of all
    // prescribers even while the list shows one, and still keeps to the paid-only rule.
    return deskCore::confirmThenSend(this, QStringLiteral("Proceed for all data"), QStringLiteral("Clear All"),
        QStringLiteral("customize/clearPharmacy"), QStringLiteral("POST"),
        deskCore::clearAllBody("Prescription", pendingFilter(false)), 0);
}

QVariantMap PharmacyDeskController::rowView(int row) const
{
    const PrescriptionAndPatient* v = recordAt<PrescriptionAndPatient>(row);
    if (!v)
        return {};
    const Patient& p = v->patientId;
    QVariantList medicines;
    // Each medicine becomes one line: type "Tablet", medicine "A", dosage "30" and posology "BD"
    // give "Tablet: A | 30 | BD".
    for (const Medicine& m : v->medicines)
        medicines << m.typeName + QStringLiteral(": ") + m.medicine + QStringLiteral(" | ") + m.dosage + QStringLiteral(" | ")
                + m.posology;
    return deskCore::pharmacyRowView({.id = v->id,
                                         .title = joinedWords({p.name, p.favourOf, p.favourName}),
                                         .regNo = p.regNo,
                                         .entryType = v->entryType,
                                         .profileImage = p.profileImage,
                                         .medicines = medicines,
                                         .note = v->medicineNote,
                                         .footer = QString::number(v->medicineDays) + QStringLiteral(" Days Medicine")},
        v->appDate);
}
