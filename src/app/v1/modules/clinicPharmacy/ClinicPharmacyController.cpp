/*
 * Runs a one-tab list of visits still waiting for their medicines and polls for new ones. The list
 * request, the poll and "Clear All" build their condition through pendingFilter, so they agree on
 * what is pending; only "Clear All" drops the cabin. onReady loads the list and then starts the
 * poll, and onClose stops it. The chosen cabin is kept in GlobalController, so it has to be stored
 * there before filterHelper reads it back for the title and the request.
 */
#include "v1/modules/clinicPharmacy/ClinicPharmacyController.h"

#include "framework/AppHost.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/deskCore.h"
#include "lockedFiles/listQuery.h"
#include "v1/dataModels/appointment.h"
#include "v1/dataModels/staff_info.h"
#include "v1/dynamicFiles/dynamic_utils.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"

namespace v1 {

namespace {

using json::Json;

const QString baseTitle = QStringLiteral("Pharmacy");

// The meaning of the three texts depends on the kind: for "vial" the second is the repeat and the
// third the days, while for the other two kinds they are potency or count, then posology.
QVariantMap pill(const QString& kind, const QString& first, const QString& second, const QString& third)
{
    return {{QStringLiteral("kind"), kind}, {QStringLiteral("first"), first}, {QStringLiteral("second"), second},
        {QStringLiteral("third"), third}};
}

// A dash stands in for both an absent value and one with an empty name, so the pill keeps its
// three parts.
QString valueName(const std::optional<CabinMedicine>& value)
{
    return value && !value->valueName.isEmpty() ? value->valueName : QStringLiteral("-");
}

} // namespace

ClinicPharmacyController::ClinicPharmacyController(QObject* parent)
    : TabbedListController(listQuery::Edition::V1, parent)
{
    addTab({.title = QString(),
        .query = listQuery::listTemplate(QStringLiteral("Appointment"), Json("cabinOut"), 1000, QStringLiteral("Pharmacy Info")),
        .parser = listParserOf<Appointment>(&appointmentFromJson),
        .deletable = false});
    // The body is a callback and not a fixed value, so it can be built from the cabin, day and
    // payment rule in force when it is called.
    m_syncTimer = new deskCore::PendingPoll(this,
        {.path = QStringLiteral("common/getAll"),
            .body = [this] { return deskCore::newestBody(fetchTab(0), pendingFilter(true)); },
            .beep = [this] {
                if (GlobalController* g = gc()) {
                    // A QCoro task starts at once and runs on after its Task object is dropped, so
                    // the local only takes up the result. The same pattern is used for the other
                    // tasks started here.
                    auto task = g->playBeepSound();
                    (void)task;
                }
            }});
    connect(m_syncTimer, &deskCore::PendingPoll::newPendingRecord, this, &ClinicPharmacyController::newPendingVisit);
}

ClinicPharmacyController::~ClinicPharmacyController() = default;

ClinicPharmacyController* ClinicPharmacyController::to()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().find<ClinicPharmacyController>() : nullptr;
}

GlobalController* ClinicPharmacyController::gc() const
{
    return GlobalController::to();
}

void ClinicPharmacyController::onInit()
{
    TabbedListController::onInit(); // the route argument "tab"
    setTabTitle(0, baseTitle);
}

void ClinicPharmacyController::onReady()
{
    // startTabs does nothing in this class, so this call makes the first fetch. It comes before
    // the timer starts, because the poll looks for visits that the list does not hold yet.
    filterHelper();
    m_syncTimer->start(pollIntervalMs);
}

void ClinicPharmacyController::onClose()
{
    m_syncTimer->stop();
}

bool ClinicPharmacyController::isPolling() const
{
    return m_syncTimer->isActive();
}

void ClinicPharmacyController::filterHelper()
{
    const GlobalController* g = gc();
    const QString name = g ? g->staffNameOf(g->clinicPharmacyPrescriberFilter()) : QString();
    // "All" appears when no cabin is chosen, and also when the stored id yields no staff name.
    setTabTitle(0, baseTitle + QStringLiteral(" @ ") + (name.isEmpty() ? QStringLiteral("All") : name));
    commonUtils::resetThenFetchNewData(this, selectedTab());
}

void ClinicPharmacyController::cabinChosen(const QString& staffId)
{
    // Stored first because filterHelper reads the filter from GlobalController. An empty id
    // selects all cabins.
    if (GlobalController* g = gc())
        g->setClinicPharmacyPrescriberFilter(staffId);
    filterHelper();
}

// Joins the conditions under one "$and". Four are fixed; paidOnly and a non-empty cabin add one
// each, so a paid-only list of one cabin has six.
Json ClinicPharmacyController::pendingWhere(const QString& today, bool paidOnly, const QString& cabin)
{
    Json all = Json::array();
    // An upper bound without a lower one keeps visits of earlier days in the list until they are
    // cleared.
    all.push_back(Json{{"appointDate", {{"$lte", today.toStdString()}}}});
    all.push_back(Json{{"appStatus", "CHECKOUT"}});
    all.push_back(Json{{"isPharmacyDone", false}});
    if (paidOnly)
        all.push_back(Json{{"isPaymentDone", true}});
    if (!cabin.isEmpty())
        all.push_back(Json{{"cabin", cabin.toStdString()}});
    all.push_back(Json{{"status", 1}});
    return Json{{"$and", std::move(all)}};
}

Json ClinicPharmacyController::pendingFilter(bool withCabin) const
{
    const GlobalController* g = gc();
    // Without a GlobalController or business info the payment condition is dropped, so unpaid
    // visits are listed too.
    const bool paidOnly = g && g->businessInfo() && g->businessInfo()->medAfterPay;
    // The condition reads as (withCabin && g), so g is not dereferenced when it is null.
    return pendingWhere(DateTimeHandler::todayDate(), paidOnly,
        withCabin && g ? g->clinicPharmacyPrescriberFilter() : QString());
}

Json ClinicPharmacyController::tabFilter(int) const
{
    return pendingFilter(true);
}

Json ClinicPharmacyController::tabBody(int tab) const
{
    return deskCore::listBody(fetchTab(tab), tabFilter(tab), 1000, usePage(tab));
}

QCoro::Task<> ClinicPharmacyController::fetchTabData(int tab)
{
    // With nothing more to fetch there is nothing new to reorder, so the sorting below is skipped
    // as well.
    if (!moreData(tab))
        co_return;
    // The controller can be destroyed while the fetch is suspended. The guarded pointer shows that
    // afterwards, and from there on members are reached only through self.
    QPointer<ClinicPharmacyController> self(this);
    co_await TabbedListController::fetchTabData(tab);
    if (!self)
        co_return;
    RecordListModel* model = self->tabData(0);
    if (!model || model->count() == 0)
        co_return;
    self->setLoading(0, true);
    // The whole list is reordered, not just the new page: ordinary visits from a later page would
    // otherwise stand behind tele visits of an earlier one.
    model->setRecords<Appointment>(ClinicPaymentController::teleLast(model->records<Appointment>()));
    self->setLoading(0, false);
}

void ClinicPharmacyController::backgroundFetchDataTab1()
{
    auto task = poll();
    (void)task;
}

QCoro::Task<> ClinicPharmacyController::poll()
{
    return m_syncTimer->pollOnce();
}

void ClinicPharmacyController::clearVisit(int row)
{
    // Gives null when the row has no record, for instance after a reload shortened the list.
    const Appointment* v = recordAt<Appointment>(row);
    if (!v)
        return;
    auto task = deskCore::confirmThenSend(this, QStringLiteral("Proceed for ") + v->patient.memberName,
        QStringLiteral("Clear"), QStringLiteral("common/updateOne"), QStringLiteral("PUT"),
        deskCore::clearVisitBody("Appointment", v->id), selectedTab());
    (void)task;
}

// The request carries a condition instead of ids, so it is not tied to the rows loaded so far. The
// condition still includes the payment rule, and it is built before the user confirms.
void ClinicPharmacyController::clearAll()
{
    // Every cabin's pending visits: the cabin filter is left out.
    auto task = deskCore::confirmThenSend(this, QStringLiteral("Proceed for all data"), QStringLiteral("Clear All"),
        QStringLiteral("custom/clearPharmacy"), QStringLiteral("POST"),
        deskCore::clearAllBody("Appointment", pendingFilter(false)), 0);
    (void)task;
}

QVariantMap ClinicPharmacyController::rowView(int row) const
{
    const Appointment* v = recordAt<Appointment>(row);
    if (!v)
        return {};
    const Patient& p = v->patient;
    QVariantList pills;
    if (v->cabinMedicine)
        pills << pill(QStringLiteral("cabin"), v->cabinMedicine->valueName, v->cabinPotency, valueName(v->cabinPosology));
    if (!v->sachitMedicine.isEmpty())
        pills << pill(QStringLiteral("sachit"), v->sachitMedicine, v->noOfSachit, valueName(v->sachitPosology));
    // Added for every visit, even with an empty medicine, unlike the two pills above.
    pills << pill(QStringLiteral("vial"), v->vialMedicine, valueName(v->vialRepeat), QString::number(v->vialDays));
    // A profile image given as the text "null" is treated as no image.
    return deskCore::pharmacyRowView(
        {.id = v->id,
            .title = p.memberName + u' ' + p.memberFavourOf + u' ' + p.memberFavourName,
            .regNo = p.regNo,
            .entryType = dynamic_utils::appointmentStatusLabel(v->entryType),
            .profileImage = p.profileImage == QLatin1String("null") ? QString() : p.profileImage,
            .medicines = pills,
            .note = v->appNote,
            .footer = p.memberDistrict + QStringLiteral(" | ") + p.memberTehsil + QStringLiteral(" | ") + v->cabinOut},
        v->appointDate);
}

} // namespace v1
