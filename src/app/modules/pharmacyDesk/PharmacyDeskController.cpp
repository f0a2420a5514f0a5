#include "modules/pharmacyDesk/PharmacyDeskController.h"

#include "dataModels/prescription_patient.h"
#include "dynamicFiles/dynamicUtils.h"
#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/listQuery.h"
#include "modules/common/deskListBody.h"

#include <QPointer>

namespace {

using json::Json;

const PrescriptionAndPatient* visitAt(const TabbedListController* c, int row)
{
    const QList<PrescriptionAndPatient>& rows = c->tabData(0)->records<PrescriptionAndPatient>();
    return row >= 0 && row < rows.size() ? &rows.at(row) : nullptr;
}

QString joined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty())
            kept << p.trimmed();
    return kept.join(u' ');
}

} // namespace

PharmacyDeskController::PharmacyDeskController(QObject* parent)
    : TabbedListController(listQuery::Edition::V2, parent)
{
    addTab({.title = QString(),
        .query = listQuery::listTemplate(QStringLiteral("Prescription"), Json("cabinOut"), 1000, QStringLiteral("Pharmacy Info")),
        .parser = listParserOf<PrescriptionAndPatient>(prescriptionAndPatientFromMap),
        .deletable = false});
    connect(&m_syncTimer, &QTimer::timeout, this, &PharmacyDeskController::backgroundFetchDataTab1);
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
    filterHelper();
}

void PharmacyDeskController::onReady()
{
    m_syncTimer.start(pollIntervalMs);
}

void PharmacyDeskController::onClose()
{
    m_syncTimer.stop();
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
    if (auto* state = GlobalStateController::find())
        state->setPharmacyPrescribedByFilter(staffId);
    filterHelper();
}

Json PharmacyDeskController::pendingFilter(bool withPrescriber) const
{
    auto* state = GlobalStateController::find();
    listQuery::Where where;
    where.equals(QStringLiteral("appDate"), Json{{"$lte", DateTimeHandler::todayDate().toStdString()}})
        .equals(QStringLiteral("appStatus"), "CHECKOUT")
        .equals(QStringLiteral("isPharmacyDone"), false);
    if (state && state->bizInfo() && state->bizInfo()->businessSettings.pharmacyAfterPayment)
        where.equals(QStringLiteral("isPaymentDone"), true);
    if (withPrescriber && state && !state->pharmacyPrescribedByFilter().isEmpty())
        where.equals(QStringLiteral("prescribedBy"), state->pharmacyPrescribedByFilter().toStdString());
    where.active();
    return where.build();
}

Json PharmacyDeskController::tabBody(int tab) const
{
    return deskList::pageBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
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
    QPointer<PharmacyDeskController> self(this);
    const Json& tmpl = fetchTab(0);
    Json body = Json::object();
    body["useModel"] = tmpl.value("useModel", Json("Prescription"));
    body["useMessage"] = tmpl.value("useMessage", Json("Pharmacy Info"));
    body["useSort"] = Json{{"updatedAt", -1}};
    body["useWhere"] = pendingFilter(true);
    body["useLimit"] = 1;
    body["usePage"] = 1;
    Json answer;
    bool ok = true;
    try {
        answer = co_await BasicApiProvider::jsonApi(QStringLiteral("general/getAll"), QStringLiteral("POST"), std::move(body), true);
    } catch (const ApiException&) {
        ok = false; // shown by the REST client; the next tick tries again
    }
    if (!self || !ok)
        co_return;
    const std::optional<QList<PrescriptionAndPatient>> newest =
        commonUtils::apiJsonHelper([](rec::Source s) { return prescriptionAndPatientFromMap(s); }, answer);
    if (!newest || newest->isEmpty())
        co_return;
    const QString id = newest->first().id;
    for (const PrescriptionAndPatient& listed : self->tabData(0)->records<PrescriptionAndPatient>())
        if (listed.id == id)
            co_return;
    if (auto* state = GlobalStateController::find())
        state->playBeepSound();
    emit self->newPendingVisit();
    commonUtils::resetThenFetchNewData(self.data(), self->selectedTab());
}

void PharmacyDeskController::clearVisit(int row)
{
    if (const PrescriptionAndPatient* v = visitAt(this, row)) {
        auto task = clearOne(v->id, v->patientId.name);
        (void)task;
    }
}

QCoro::Task<> PharmacyDeskController::clearOne(QString visitId, QString patientName)
{
    QPointer<PharmacyDeskController> self(this);
    const bool confirmed = co_await commonWidgets::confirmDialog(QStringLiteral("Proceed for ") + patientName,
        QStringLiteral("Clear"), true);
    if (!self)
        co_return;
    if (confirmed && !visitId.isEmpty()) {
        Json body = Json::object();
        body["useModel"] = "Prescription";
        body["useWhere"] = Json::object();
        body["useMessage"] = "Appointment Info";
        body["useData"] = Json{{"isPharmacyDone", true}};
        body["useUpdateWhere"] = visitId.toStdString();
        body["skipMiddleWare"] = true;
        try {
            const Json answer =
                co_await BasicApiProvider::jsonApi(QStringLiteral("general/updateOne"), QStringLiteral("PUT"), std::move(body), true);
            commonWidgets::myMaterialBanner(Json{{"message", listQuery::answerMessage(answer).toStdString()}});
        } catch (const ApiException&) {
            // Shown by the REST client; the reload shows the service's state.
        }
    }
    if (self)
        commonUtils::resetThenFetchNewData(self.data(), self->selectedTab());
}

void PharmacyDeskController::clearAll()
{
    auto task = clearEverything();
    (void)task;
}

QCoro::Task<> PharmacyDeskController::clearEverything()
{
    QPointer<PharmacyDeskController> self(this);
    const bool confirmed = co_await commonWidgets::confirmDialog(QStringLiteral("Proceed for all data"), QStringLiteral("Clear All"), true);
    if (!self)
        co_return;
    if (confirmed) {
        Json body = Json::object();
        body["useModel"] = "Prescription";
        body["useWhere"] = self->pendingFilter(false);
        body["skipMiddleWare"] = true;
        try {
            const Json answer = co_await BasicApiProvider::jsonApi(QStringLiteral("customize/clearPharmacy"),
                QStringLiteral("POST"), std::move(body), true);
            commonWidgets::myMaterialBanner(Json{{"message", listQuery::answerMessage(answer).toStdString()}});
        } catch (const ApiException&) {
        }
    }
    if (self)
        commonUtils::resetThenFetchNewData(self.data(), 0);
}

QVariantMap PharmacyDeskController::rowView(int row) const
{
    const PrescriptionAndPatient* v = visitAt(this, row);
    if (!v)
        return {};
    const Patient& p = v->patientId;
    const QString day = v->appDate.isNull() ? QString() : DateTimeHandler::formatDate(v->appDate);
    QStringList medicines;
    for (const Medicine& m : v->medicines)
        medicines << m.typeName + QStringLiteral(": ") + m.medicine + QStringLiteral(" | ") + m.dosage + QStringLiteral(" | ")
                + m.posology;
    return {{QStringLiteral("title"), joined({p.name, p.favourOf, p.favourName})},
        {QStringLiteral("regNo"), p.regNo},
        {QStringLiteral("entryType"), v->entryType},
        {QStringLiteral("day"), day.isEmpty() ? QString() : DateTimeHandler::extractDay(day)},
        {QStringLiteral("monthYear"),
            day.isEmpty() ? QString() : DateTimeHandler::extractMonth(day) + QStringLiteral(" - ") + DateTimeHandler::extractYear(day)},
        {QStringLiteral("profileImage"), p.profileImage},
        {QStringLiteral("medicines"), medicines},
        {QStringLiteral("medicineNote"), v->medicineNote},
        {QStringLiteral("days"), QString::number(v->medicineDays) + QStringLiteral(" Days Medicine")}};
}
