/*
 * Supplies the filtering and saving that master lists share, with virtual methods for what differs
 * between them. For reading, tabFilter delegates to masterFilter, which collects the search and
 * the other filters. For saving, control passes from saveTabForm, which gathers the values, to
 * saveMaster, which builds the request, and on to sendMaster, which sends it and runs the
 * follow-up.
 */
#include "lockedFiles/masterListController.h"

#include "lockedFiles/appState.h"
#include "lockedFiles/listRecipes.h"

MasterListController::MasterListController(listQuery::Edition edition, QObject* parent)
    : TabbedListController(edition, parent)
{
}

QList<json::Json> MasterListController::tabFilters(int) const
{
    return {};
}

json::Json MasterListController::statusFilter(int) const
{
    return json::Json{{"status", 1}};
}

json::Json MasterListController::extraValues(int) const
{
    return json::Json::object();
}

std::function<void()> MasterListController::afterSave(int)
{
    return {};
}

json::Json MasterListController::masterFilter(int tab) const
{
    json::Json all = json::Json::array();
    // An index that is no tab only loses the search; the other filters are still asked for and
    // added.
    if (isTabIndex(tab)) {
        // The search of the tab's fields: one field alone, several as "$or".
        const json::Json search = listQuery::searchAny(tabSearchFields(tab), searchText(tab));
        if (search.is_object() && !search.empty())
            all.push_back(search);
    }
    for (const json::Json& f : tabFilters(tab)) {
        if (f.is_object() && !f.empty())
            all.push_back(f);
    }
    const json::Json status = statusFilter(tab);
    if (status.is_object() && !status.empty())
        all.push_back(status);
    json::Json where = json::Json::object();
    where["$and"] = std::move(all);
    return where;
}

json::Json MasterListController::tabFilter(int tab) const
{
    return masterFilter(tab);
}

FormModel* MasterListController::openForm() const
{
    if (auto* state = SessionState::find()) {
        if (FormModel* keyed = FormModel::byKey(state->formKey()))
            return keyed;
    }
    return form();
}

QCoro::Task<> MasterListController::saveTabForm(int formNumber)
{
    // Form 0 always saves to tab 0. Any other form saves to the current form tab but never below
    // 1: formTab() 0 gives 1, and 3 stays 3.
    const int tab = formNumber == 0 ? 0 : qMax(1, formTab());
    json::Json data = fixedValues(tab);
    if (!data.is_object())
        data = json::Json::object();
    // Values are layered and later ones overwrite earlier ones with the same key: fixed values,
    // then the form's, then extraValues. Without an open form the other two layers are still
    // saved.
    if (FormModel* f = openForm()) {
        const json::Json values = f->jsonValues();
        for (auto it = values.begin(); it != values.end(); ++it)
            data[it.key()] = it.value();
    }
    const json::Json extra = extraValues(tab);
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it)
            data[it.key()] = it.value();
    }
    co_await saveMaster(tab, std::move(data));
}

QCoro::Task<bool> MasterListController::saveMaster(int tab, json::Json useData)
{
    listQuery::Request request = listQuery::saveRequest(edition(), fetchTab(tab), std::move(useData), formEditReference());
    co_return co_await sendMaster(tab, std::move(request));
}

QCoro::Task<bool> MasterListController::sendMaster(int tab, listQuery::Request request)
{
    // The follow-up and the route are fetched before the wait, and after it only locals are
    // touched, because the return to the list may have destroyed this controller.
    const std::function<void()> after = afterSave(tab);
    const QString route = routeName();
    const bool saved = co_await listRecipes::sendSave(edition(), std::move(request), route, tab);
    if (saved && after)
        after();
    co_return saved;
}
