/*
 * Builds the request bodies of the payment and pharmacy desks and runs the flows around them. A
 * row action goes through confirmThenSend, and PendingPoll compares the newest pending record with
 * the list and reloads on a new one. A payment form is opened under a BillGuard number, askBalance
 * fetches its balance, and saving runs startPaymentSave, sendPaymentSave and endPaymentSave in
 * that order, sharing the edition's busy flag. The coroutines hold lists and owners through
 * QPointer and test them again after waiting, since these objects can be destroyed meanwhile.
 */
#include "lockedFiles/deskCore.h"

#include "framework/AppHost.h"
#include "json/RecordListModel.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listQuery.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/tabbedListController.h"

namespace deskCore {

using json::Json;

Json listBody(const Json& tmpl, Json where, qint64 limit, qint64 page)
{
    Json body = Json::object();
    // A key that the template lacks is left out of the body rather than sent as null.
    for (const char* key : {"useModel", "useSort", "useMessage"})
        if (const Json* v = json::member(tmpl, key))
            body[key] = *v;
    body["useWhere"] = where.is_object() ? std::move(where) : Json::object();
    body["useLimit"] = limit;
    body["usePage"] = page;
    return body;
}

QVariantMap pharmacyRowView(const PharmacyRow& row, const DateTime& visitDate)
{
    // The date is formatted once and its parts are cut from that text. A null date leaves `day`
    // empty, and the extractors are then skipped, because they reject a text they cannot read with
    // an exception.
    const QString day = visitDate.isNull() ? QString() : DateTimeHandler::formatDate(visitDate);
    return {{QStringLiteral("id"), row.id}, {QStringLiteral("title"), row.title}, {QStringLiteral("regNo"), row.regNo},
        {QStringLiteral("entryType"), row.entryType},
        {QStringLiteral("day"), day.isEmpty() ? QString() : DateTimeHandler::extractDay(day)},
        {QStringLiteral("monthYear"),
            day.isEmpty() ? QString() : DateTimeHandler::extractMonth(day) + QStringLiteral(" - ") + DateTimeHandler::extractYear(day)},
        {QStringLiteral("profileImage"), row.profileImage}, {QStringLiteral("medicines"), row.medicines},
        {QStringLiteral("note"), row.note}, {QStringLiteral("footer"), row.footer}};
}

// An empty `visitId` produces an empty "useUpdateWhere", which confirmThenSend recognises and
// refuses to send.
Json clearVisitBody(const char* model, const QString& visitId)
{
    Json body = Json::object();
    body["useModel"] = model;
    body["useWhere"] = Json::object();
    body["useMessage"] = "Appointment Info";
    body["useData"] = Json{{"isPharmacyDone", true}};
    body["useUpdateWhere"] = visitId.toStdString();
    body["skipMiddleWare"] = true;
    return body;
}

// The body has no "useUpdateWhere", so the empty-target check in confirmThenSend does not apply;
// what is cleared depends entirely on `pending`.
Json clearAllBody(const char* model, Json pending)
{
    Json body = Json::object();
    body["useModel"] = model;
    body["useWhere"] = std::move(pending);
    body["skipMiddleWare"] = true;
    return body;
}

Json newestBody(const Json& tmpl, Json where)
{
    Json body = Json::object();
    if (const Json* v = json::member(tmpl, "useModel"))
        body["useModel"] = *v;
    body["useSort"] = Json{{"updatedAt", -1}};
    if (const Json* v = json::member(tmpl, "useMessage"))
        body["useMessage"] = *v;
    body["useWhere"] = std::move(where);
    body["useLimit"] = 1;
    body["usePage"] = 1;
    return body;
}

// The arguments are taken by value because the coroutine outlives the call: its frame needs its
// own copies while the dialog is open and the request is running.
QCoro::Task<> confirmThenSend(QPointer<TabbedListController> list, QString prompt, QString okText, QString path,
    QString method, Json body, int reloadTab)
{
    // No write goes out without its target.
    if (const Json* target = json::member(body, "useUpdateWhere"); target && target->is_string() && target->get<std::string>().empty())
        co_return;
    const bool confirmed = co_await commonWidgets::confirmDialog(prompt, okText, true);
    // The list may have been destroyed while the dialog was open; in that case nothing is sent,
    // even after OK.
    if (!list || !confirmed)
        co_return;
    try {
        const Json answer = co_await BasicApiProvider::jsonApi(path, method, std::move(body), true);
        commonWidgets::myMaterialBanner(Json{{"message", listQuery::answerMessage(answer).toStdString()}});
    } catch (const ApiException&) {
        // Shown by the REST client; the reload shows the service's state.
    }
    // Tested a second time because the request was another wait during which the list could go
    // away.
    if (list)
        commonUtils::resetThenFetchNewData(list.data(), reloadTab);
}

// ---- the poll ---------------------------------------------------------------------

PendingPoll::PendingPoll(TabbedListController* list, Setup setup)
    : QObject(list), m_list(list), m_setup(std::move(setup))
{
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // The task handle can be dropped: a QCoro coroutine starts at once and runs on to its end
        // without it. The timer does not wait for it, so a slow answer can overlap the next tick.
        auto task = pollOnce();
        (void)task;
    });
}

void PendingPoll::start(int intervalMs)
{
    m_timer.start(intervalMs);
}

void PendingPoll::stop()
{
    m_timer.stop();
}

QCoro::Task<> PendingPoll::pollOnce()
{
    // Guards the members: after the co_await, `this` may be gone, so the code below goes through
    // `self`.
    QPointer<PendingPoll> self(this);
    if (!m_list || !m_setup.body)
        co_return;
    Json body = m_setup.body();
    Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(m_setup.path, QStringLiteral("POST"), std::move(body), true);
    } catch (const ApiException&) {
        co_return; // shown by the REST client; the next tick tries again
    }
    if (!self || !self->m_list)
        co_return;
    TabbedListController* list = self->m_list.data();
    // The answer is read with the list's own record parser.
    const std::optional<ParsedPage> page = commonUtils::apiJsonHelper(list->tabDataModel(0), answer);
    if (!page || page->size == 0)
        co_return;
    // A throwaway model receives the parsed page, so the record's id can be read from row 0
    // without touching the rows on display.
    RecordListModel newest;
    page->appendTo(newest);
    const QString id = newest.value(0, QStringLiteral("id")).toString();
    // The lookup is made in tab 0 whichever tab is selected, whereas the reload further down is
    // for the selected tab.
    if (!list->recordById(0, id).isEmpty())
        co_return;
    // Polls that come while the reload for it is still under way announce
    // the same record once, not once per tick.
    if (id == self->m_announced && list->isLoading(list->selectedTab()))
        co_return;
    // Stored before the reload starts, so that a tick during the loading finds the id and stays
    // quiet. If the reload ends and tab 0 still lacks the record, the next tick announces it
    // again.
    self->m_announced = id;
    if (self->m_setup.beep)
        self->m_setup.beep();
    emit self->newPendingRecord();
    commonUtils::resetThenFetchNewData(list, list->selectedTab());
}

// ---- the bill guard ----------------------------------------------------------------

quint64 BillGuard::open()
{
    // Raising the number is what makes answers of earlier openings stale. The count starts at 0,
    // so the first opening is 1.
    ++m_opening;
    m_loaded = false;
    m_calculated = false;
    m_state = QStringLiteral("loading");
    return m_opening;
}

bool BillGuard::askAgain()
{
    if (m_state != QLatin1String("failed"))
        return false;
    // The opening number stays the same and both flags are already false from balanceFailed, so
    // the bill remains unsaveable until a new balance and a calculation have come in.
    balanceLoading();
    return true;
}

void showPaymentForm(TabbedListController* list, QPointer<FormAction>& saveAction, const QString& listRoute,
    const QString& formPage, const QString& formMode)
{
    // The action is prepared before it is placed in the route arguments below, so the form page
    // receives one that is ready to use.
    commonUtils::prepareFormSave(saveAction, list, 0, list);
    FormPageArguments a;
    a.callBack = formCallBack(listRoute, 0);
    a.formTitle = QStringLiteral("Payment Info");
    a.formMode = formMode;
    a.formFields = list->form();
    a.saveButtonTrigger = saveAction;
    a.showDelete = false;
    a.fetchTab = json::Json::object();
    a.formEditReference = QString();
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formPage, a.toRouteArguments());
}

QCoro::Task<std::optional<json::Json>> askBalance(QObject* owner, BillGuard* guard, quint64 opening, QString route,
    json::Json body, std::function<void()> changed)
{
    // The guard lives in its owner: touched only while the owner does.
    QPointer<QObject> self(owner);
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(route, QStringLiteral("POST"), std::move(body), true);
    } catch (const ApiException&) {
        // `self` is tested first because `guard` is a plain pointer into the owner and must not be
        // read once the owner is gone.
        if (self && guard->isCurrent(opening)) {
            guard->balanceFailed();
            changed();
        }
        co_return std::nullopt;
    }
    // An answer for a form opened earlier belongs to another visit.
    if (!self || !guard->isCurrent(opening))
        co_return std::nullopt;
    co_return answer;
}

void BillGuard::balanceLoaded()
{
    // m_calculated is left alone: calculated() has to run after this call before isReady() turns
    // true. A calculation made earlier counted as false, since it copies m_loaded.
    m_loaded = true;
    m_state = QStringLiteral("loaded");
}

void BillGuard::balanceFailed()
{
    m_loaded = false;
    m_calculated = false;
    m_state = QStringLiteral("failed");
}

void BillGuard::balanceLoading()
{
    m_state = QStringLiteral("loading");
}

// Past the first test, "loaded" can only mean that the calculation is outstanding. The last text
// also covers the empty state before the first opening.
QString BillGuard::refusal() const
{
    if (isReady())
        return {};
    if (m_state == QLatin1String("failed"))
        return QStringLiteral("The patient's balance could not be loaded: retry before saving");
    if (m_state == QLatin1String("loaded"))
        return QStringLiteral("The bill is still being calculated");
    return QStringLiteral("The patient's balance is still loading");
}

bool startPaymentSave(listQuery::Edition edition, bool visitOpen, const BillGuard& guard)
{
    listRecipes::setSaving(edition, true);
    if (visitOpen && guard.isReady())
        return true;
    // Figures calculated before this visit's balance arrived (or for
    // another visit) must never be posted.
    if (visitOpen)
        commonWidgets::myMaterialBanner(json::Json{{"message", guard.refusal().toStdString()}}, QStringLiteral("error"));
    listRecipes::setSaving(edition, false);
    return false;
}

QCoro::Task<std::optional<json::Json>> sendPaymentSave(listQuery::Edition edition, QString path,
    std::optional<json::Json> body, QString refusal)
{
    if (!body) {
        commonWidgets::myMaterialBanner(json::Json{{"message", refusal.toStdString()}}, QStringLiteral("error"));
        listRecipes::setSaving(edition, false);
        co_return std::nullopt;
    }
    try {
        // Awaited inside the try block so that a failed request throws here and the busy flag is
        // lowered; returning the task unawaited would let the exception pass by the handler.
        co_return co_await BasicApiProvider::jsonApi(path, QStringLiteral("POST"), std::move(*body), true);
    } catch (const ApiException&) {
        // The busy flag is found again: the program may have closed meanwhile.
        listRecipes::setSaving(edition, false);
        co_return std::nullopt;
    }
}

void endPaymentSave(listQuery::Edition edition, const json::Json& answer)
{
    commonWidgets::myMaterialBanner(json::Json{{"message", listQuery::answerMessage(answer).toStdString()}});
    listRecipes::setSaving(edition, false);
}

} // namespace deskCore
