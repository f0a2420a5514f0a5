/*
 * Runs list screens of up to four tabs, each with its own query, page position, flags and record
 * model. Starting, tapping a tab or emptying its search resets it through commonUtils, while
 * loadMore goes through startFetch and fetchDataTab to the overridable fetchTabData, which builds
 * the body and hands it to commonUtils::fetchBodyData. A ticket and an in-flight count per tab
 * tell a current answer from an overtaken one. The tabs share one FormModel: openTabForm fills it
 * and routes to the form page, and saveFormData guards the save done by saveTabForm.
 */
#include "lockedFiles/tabbedListController.h"

#include "crash/CrashReporter.h"
#include "framework/AppHost.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"

// The state of one tab. fetchTab starts as a copy of the declared query and can be replaced
// through setFetchTab, while spec.query keeps the template as declared.
struct TabbedListController::TabState {
    ListTab spec;
    json::Json fetchTab = json::Json::object();
    // Taken from the template's "useLimit"; stays 0 when that is absent or not an integer.
    qint64 pageSize = 0;
    int usePage = 1;
    // Starts true, because fetchTabData sends nothing while it is false and the first page would
    // never be asked for.
    bool moreData = true;
    bool loading = false;
    bool failed = false;
    QString searchText;
    // Owned by the controller as its QObject parent, not by this struct.
    RecordListModel* data = nullptr;
    quint64 ticket = 0;  // newest request or reset
    int inFlight = 0;    // requests sent and not yet answered
};

void prepareList(const ListParser& parser, RecordListModel& model)
{
    if (!parser || model.count() > 0)
        return;
    try {
        // Parsing an empty array adds no rows, but appendTo still runs the append for the parser's
        // record type, and that sets up the model.
        parser(rec::Source(std::string_view("[]"))).appendTo(model);
    } catch (const std::exception&) {
        // A parser that refuses even an empty page leaves the list to its first page.
    }
}

TabbedListController::TabbedListController(listQuery::Edition edition, QObject* parent)
    : Controller(parent), m_edition(edition), m_form(new FormModel(this))
{
    // All four slots are filled, however many tabs the screen declares, so an index that passes
    // isTabIndex can be dereferenced without a null check. The models are never replaced
    // afterwards, which the CONSTANT tabNData properties rely on.
    for (auto& t : m_tabs) {
        t = std::make_unique<TabState>();
        t->data = new RecordListModel(this);
    }
}

// Defined here because deleting a TabState needs its full definition, which the header does not
// have.
TabbedListController::~TabbedListController() = default;

int TabbedListController::addTab(ListTab tab)
{
    // A fifth tab is refused with -1 and changes nothing.
    if (m_totalTabs >= maxTabs)
        return -1;
    const int index = m_totalTabs++;
    TabState& t = *m_tabs[index];
    // Copied before std::move(tab) below empties the query. Anything but a JSON object is replaced
    // by an empty object.
    t.fetchTab = tab.query.is_object() ? tab.query : json::Json::object();
    if (const json::Json* limit = json::member(t.fetchTab, "useLimit"); limit && limit->is_number_integer())
        t.pageSize = limit->get<qint64>();
    t.spec = std::move(tab);
    prepareList(t.spec.parser, *t.data);
    emit totalTabsChanged();
    emitTabChanged(index);
    return index;
}

void TabbedListController::onInit()
{
    // The route argument "tab" (a text read as a whole number) picks the tab shown first.
    QVariant tab = arguments().value(QStringLiteral("tab"));
    if (!tab.isValid())
        tab = parameters().value(QStringLiteral("tab"));
    bool ok = false;
    const int index = tab.toString().trimmed().toInt(&ok);
    // With three tabs, 0 to 2 are accepted and 3 is ignored; with none declared, qMax still lets 0
    // through. A text that is not a number leaves the selection as it was.
    if (ok && index >= 0 && index < qMax(1, m_totalTabs))
        setSelectedTab(index);
    // Comes after the selection, because the default startTabs loads m_selectedTab.
    startTabs();
}

void TabbedListController::startTabs()
{
    commonUtils::resetThenFetchNewData(this, m_selectedTab);
}

void TabbedListController::setSelectedTab(int tab)
{
    if (tab == m_selectedTab)
        return;
    m_selectedTab = tab;
    emit selectedTabChanged();
}

void TabbedListController::setFormEditReference(const QString& reference)
{
    if (reference == m_formEditReference)
        return;
    m_formEditReference = reference;
    emit formEditReferenceChanged();
}

// The changing properties of a tab share one signal, so a single change makes QML read all the
// bound ones again. Setters such as setLoading therefore return early when the value is the same.
void TabbedListController::emitTabChanged(int tab)
{
    switch (tab) {
    case 0: emit tab1Changed(); break;
    case 1: emit tab2Changed(); break;
    case 2: emit tab3Changed(); break;
    case 3: emit tab4Changed(); break;
    default: break;
    }
}

// ---- members of a tab --------------------------------------------------------

QString TabbedListController::tabTitle(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->spec.title : QString();
}

void TabbedListController::setTabTitle(int tab, const QString& title)
{
    if (!isTabIndex(tab) || m_tabs[tab]->spec.title == title)
        return;
    m_tabs[tab]->spec.title = title;
    emitTabChanged(tab);
}

const json::Json& TabbedListController::fetchTab(int tab) const
{
    // The method returns a reference, so an index out of range needs an object that outlives the
    // call.
    static const json::Json none = json::Json::object();
    return isTabIndex(tab) ? m_tabs[tab]->fetchTab : none;
}

void TabbedListController::setFetchTab(int tab, json::Json body)
{
    if (!isTabIndex(tab))
        return;
    // Emits even when the new body equals the old one, unlike the setters of plain values.
    m_tabs[tab]->fetchTab = std::move(body);
    emitTabChanged(tab);
}

QVariantMap TabbedListController::fetchTabVariant(int tab) const
{
    return json::toVariant(fetchTab(tab)).toMap();
}

int TabbedListController::usePage(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->usePage : 1;
}

void TabbedListController::setUsePage(int tab, int page)
{
    if (!isTabIndex(tab) || m_tabs[tab]->usePage == page)
        return;
    m_tabs[tab]->usePage = page;
    emitTabChanged(tab);
}

// An index out of range reads as having no more data, so fetchTabData sends nothing for it.
bool TabbedListController::moreData(int tab) const
{
    return isTabIndex(tab) && m_tabs[tab]->moreData;
}

void TabbedListController::setMoreData(int tab, bool more)
{
    if (!isTabIndex(tab) || m_tabs[tab]->moreData == more)
        return;
    m_tabs[tab]->moreData = more;
    emitTabChanged(tab);
}

bool TabbedListController::isLoading(int tab) const
{
    return isTabIndex(tab) && m_tabs[tab]->loading;
}

void TabbedListController::setLoading(int tab, bool loading)
{
    if (!isTabIndex(tab) || m_tabs[tab]->loading == loading)
        return;
    m_tabs[tab]->loading = loading;
    emitTabChanged(tab);
}

bool TabbedListController::hasFailed(int tab) const
{
    return isTabIndex(tab) && m_tabs[tab]->failed;
}

void TabbedListController::setFailed(int tab, bool failed)
{
    if (!isTabIndex(tab) || m_tabs[tab]->failed == failed)
        return;
    m_tabs[tab]->failed = failed;
    emitTabChanged(tab);
}

QString TabbedListController::searchText(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->searchText : QString();
}

void TabbedListController::setSearchText(int tab, const QString& text)
{
    if (!isTabIndex(tab) || m_tabs[tab]->searchText == text)
        return;
    m_tabs[tab]->searchText = text;
    emitTabChanged(tab);
}

RecordListModel* TabbedListController::tabData(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->data : nullptr;
}

const ListParser& TabbedListController::tabDataModel(int tab) const
{
    static const ListParser none;
    return isTabIndex(tab) ? m_tabs[tab]->spec.parser : none;
}

QString TabbedListController::tabPath(int tab) const
{
    if (!isTabIndex(tab) || m_tabs[tab]->spec.path.isEmpty())
        return listQuery::getAllPath(m_edition);
    return m_tabs[tab]->spec.path;
}

QStringList TabbedListController::tabSearchFields(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->spec.searchFields : QStringList();
}

qint64 TabbedListController::pageSize(int tab) const
{
    return isTabIndex(tab) ? m_tabs[tab]->pageSize : 0;
}

// Counts the request as in flight and makes its ticket the newest. If request A holds 5 and B then
// takes 6, A's answer fails isCurrentRequest; an invalidateRequests call moves on to 7 and
// outdates B too. Pair each call with endRequest, or the count never returns to zero and
// fetchDataTab cannot lower a loading flag left up.
quint64 TabbedListController::beginRequest(int tab)
{
    if (!isTabIndex(tab))
        return 0;
    TabState& t = *m_tabs[tab];
    ++t.inFlight;
    t.data->reserve(1);
    return ++t.ticket;
}

void TabbedListController::endRequest(int tab)
{
    // The check for zero keeps an extra call from driving the count negative.
    if (isTabIndex(tab) && m_tabs[tab]->inFlight > 0)
        --m_tabs[tab]->inFlight;
}

bool TabbedListController::isCurrentRequest(int tab, quint64 ticket) const
{
    return isTabIndex(tab) && m_tabs[tab]->ticket == ticket;
}

void TabbedListController::invalidateRequests(int tab)
{
    // inFlight stays as it is: the outdated requests are still out and each still needs its
    // endRequest.
    if (isTabIndex(tab))
        ++m_tabs[tab]->ticket;
}

// ---- fetching ------------------------------------------------------------------

listQuery::Where TabbedListController::filterOf(int tab) const
{
    listQuery::Where w;
    // For an index out of range the search is left out and only the active() condition remains.
    if (isTabIndex(tab))
        w.all(listQuery::searchAny(m_tabs[tab]->spec.searchFields, m_tabs[tab]->searchText));
    w.active();
    return w;
}

json::Json TabbedListController::tabFilter(int tab) const
{
    return filterOf(tab).build();
}

json::Json TabbedListController::tabBody(int tab) const
{
    // tabFilter is virtual, so a screen that replaces only the filter keeps the template and
    // paging from here.
    return listQuery::listBody(fetchTab(tab), tabFilter(tab), pageSize(tab), usePage(tab));
}

QCoro::Task<> TabbedListController::fetchTabData(int tab)
{
    if (!moreData(tab))
        co_return;
    // Body and path are settled before the wait, so the request carries the page and search text
    // of this moment even if they change while it runs.
    json::Json body = tabBody(tab);
    QString path = tabPath(tab);
    co_await commonUtils::fetchBodyData(QPointer<TabbedListController>(this), tab, std::move(body), path);
}

QCoro::Task<> TabbedListController::fetchDataTab(int tab)
{
    // Stops at the declared tabs, not at the valid indexes: with two tabs declared, index 2 is
    // valid but fetches nothing.
    if (!isTabIndex(tab) || tab >= m_totalTabs)
        co_return;
    QPointer<TabbedListController> self(this);
    try {
        co_await fetchTabData(tab);
    } catch (...) {
        // The exception ends here, since startFetch drops the task and no caller would see it.
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Error fetching list data"}};
        crash::reporter().captureCurrentException(extra);
    }
    // A fetch that sent nothing (no further page, or a screen's own rule)
    // must not leave the reset's loading flag up: the list would show its
    // placeholders for ever.
    if (self && self->m_tabs[tab]->inFlight == 0 && self->isLoading(tab))
        self->setLoading(tab, false);
}

void TabbedListController::startFetch(int tab)
{
    // A QCoro task starts at once, and dropping its handle does not cancel it, so the fetch runs
    // on to its end.
    auto task = fetchDataTab(tab);
    (void)task;
}

// ---- what the list views call -------------------------------------------------

void TabbedListController::selectTab(int tab)
{
    if (!isTabIndex(tab))
        return;
    setSelectedTab(tab);
    // Does not depend on the selection having changed, so tapping the tab already shown reloads it
    // too.
    if (!isLoading(tab))
        commonUtils::resetThenFetchNewData(this, tab);
}

void TabbedListController::resetThenFetchNewData(int tab)
{
    commonUtils::resetThenFetchNewData(this, tab);
}

void TabbedListController::searchChanged(int tab, const QString& text)
{
    if (!isTabIndex(tab))
        return;
    setSearchText(tab, text);
    // Other text is only stored: filterOf picks it up at the next fetch, so typing alone sends no
    // request from here.
    if (text.isEmpty())
        commonUtils::resetThenFetchNewData(this, tab);
}

void TabbedListController::loadMore(int tab)
{
    // While the loading flag is up, repeated end-of-list calls do not ask for the same page twice.
    if (!isTabIndex(tab) || isLoading(tab) || !moreData(tab))
        return;
    startFetch(tab);
}

void TabbedListController::prepareInputForm(const QString& formMode, int tab, const QString& editReference)
{
    commonUtils::prepareInputForm(this, formMode, tab, editReference);
}

QVariantMap TabbedListController::recordById(int tab, const QString& id) const
{
    RecordListModel* model = tabData(tab);
    if (!model || id.isEmpty())
        return {};
    // Searches only the rows loaded so far, so a record on a page not fetched yet gives an empty
    // map.
    for (int row = 0; row < model->count(); ++row) {
        if (model->value(row, QStringLiteral("id")).toString() == id)
            return model->get(row);
    }
    return {};
}

// ---- forms ----------------------------------------------------------------------

void TabbedListController::myFormTab(int tab, const QString& formMode, const QString& editReference)
{
    if (isTabIndex(tab))
        openTabForm(tab, formMode, editReference);
}

bool TabbedListController::isActivityAllowed(const QString& right) const
{
    // The app-wide state of the edition answers (and tells the user when
    // not); without one every activity is allowed.
    AppState* state = AppState::of(m_edition);
    return !state || state->isActivityAllowed(right);
}

QString TabbedListController::formPageRoute() const
{
    return m_edition == listQuery::Edition::V1 ? QStringLiteral("/dashboard/common-area")
                                               : QStringLiteral("/v2-dashboard/v2-common-area");
}

void TabbedListController::adjustFormArguments(int, FormPageArguments&) const {}

bool TabbedListController::buildTabForm(int, FormModel&, const QVariantMap&)
{
    // openTabForm stops on false, so a tab whose screen does not override this opens no form page.
    return false;
}

json::Json TabbedListController::fixedValues(int) const
{
    return json::Json::object();
}

void TabbedListController::openTabForm(int tab, const QString& formMode, const QString& editReference)
{
    // Only the exact text "EDIT" edits; any other mode needs the add right and passes an empty
    // record to buildTabForm.
    const bool edit = formMode == QLatin1String("EDIT");
    if (!isActivityAllowed(edit ? QStringLiteral("edit_data") : QStringLiteral("add_data")))
        return;
    QVariantMap record;
    if (edit) {
        // saveTabForm hands this reference to saveRecord, so it must name the record being edited.
        setFormEditReference(editReference);
        record = recordById(tab, editReference);
    }
    bool built = false;
    {
        // The inner block ends the rebuild before the form is passed on or the method returns.
        FormModel::Rebuild rebuild(m_form);
        m_form->clear();
        built = buildTabForm(tab, *m_form, record);
    }
    if (!built)
        return;
    // Tabs 1 to 3 share the second save slot, so saveTabForm needs this to know which of them the
    // form belongs to.
    m_formTab = tab;
    commonUtils::prepareFormSave(m_saveAction, this, tab == 0 ? 0 : 1, this);

    FormPageArguments a;
    a.callBack = formCallBack(routeName(), tab);
    if (const json::Json* noun = json::member(fetchTab(tab), "useMessage"); noun && noun->is_string())
        a.formTitle = json::toQString(noun->get<std::string>());
    a.formMode = formMode;
    a.formFields = m_form;
    a.saveButtonTrigger = m_saveAction;
    a.showDelete = m_tabs[tab]->spec.deletable;
    a.fetchTab = fetchTab(tab);
    a.formEditReference = m_formEditReference;
    // Runs last, so an override can change any value filled in above.
    adjustFormArguments(tab, a);
    if (AppHost* host = AppHost::current())
        host->router().toNamed(formPageRoute(), a.toRouteArguments());
}

void TabbedListController::saveFormData1()
{
    auto task = saveFormData(0);
    (void)task;
}

void TabbedListController::saveFormData2()
{
    auto task = saveFormData(1);
    (void)task;
}

QCoro::Task<> TabbedListController::saveFormData(int formNumber)
{
    // One save at a time: a repeated click while one is under way sends nothing.
    if (m_saveRunning)
        co_return;
    m_saveRunning = true;
    QPointer<TabbedListController> self(this);
    // Copied because the catch block still needs the edition when the controller has been
    // destroyed during the save.
    const listQuery::Edition edition = m_edition;
    try {
        co_await saveTabForm(formNumber);
    } catch (...) {
        crash::Capture extra;
        extra.hint = json::Json{{"message", "Error saving form data"}};
        crash::reporter().captureCurrentException(extra);
        listRecipes::setSaving(edition, false);
    }
    // Reached after success and failure alike; a flag left up would make every later save return
    // at once.
    if (self)
        self->m_saveRunning = false;
}

QCoro::Task<> TabbedListController::saveTabForm(int formNumber)
{
    // Form number 0 means tab 0. For number 1, an m_formTab of 2 gives tab 2, and an m_formTab of
    // 0 is raised to 1.
    const int tab = formNumber == 0 ? 0 : qMax(1, m_formTab);
    FormModel* form = m_form;
    if (auto* state = SessionState::find()) {
        // A form found under the session's form key takes precedence over the controller's own.
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            form = keyed;
    }
    json::Json data = fixedValues(tab);
    if (!data.is_object())
        data = json::Json::object();
    const json::Json values = form->jsonValues();
    // Form values go in after the fixed ones, so under a shared name the form's value is the one
    // saved.
    for (auto it = values.begin(); it != values.end(); ++it)
        data[it.key()] = it.value();
    co_await listRecipes::saveRecord(m_edition, fetchTab(tab), std::move(data), m_formEditReference, routeName(), tab);
}
