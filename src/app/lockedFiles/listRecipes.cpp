/*
 * Runs the save and delete of a record from start to finish: build the request, raise the busy
 * flag, send, lower the flag, show the answer and leave the page. saveRecord only builds a request
 * and hands it to sendSave, while deleteRecord asks the user first and then follows the same steps
 * itself. Failures end as a false result, not as an exception, so callers need only test the
 * returned value.
 */
#include "lockedFiles/listRecipes.h"

#include "framework/AppHost.h"
#include "lockedFiles/appState.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"

namespace listRecipes {

// Looks the state up on each call, so no pointer to it is held across a co_await; without a state
// the call does nothing.
void setSaving(listQuery::Edition edition, bool saving)
{
    if (AppState* state = AppState::of(edition))
        state->setSaving(saving);
}

QCoro::Task<bool> saveRecord(listQuery::Edition edition, json::Json tabTemplate, json::Json useData,
    QString editReference, QString listRoute, int tab)
{
    listQuery::Request request = listQuery::saveRequest(edition, tabTemplate, std::move(useData), editReference);
    co_return co_await sendSave(edition, std::move(request), std::move(listRoute), tab);
}

QCoro::Task<bool> sendSave(listQuery::Edition edition, listQuery::Request request, QString listRoute, int tab)
{
    // An update needs its target: an empty one would reach whatever the
    // service makes of it.
    if (const json::Json* target = json::member(request.body, "useUpdateWhere");
        target && (target->is_null() || (target->is_string() && target->get<std::string>().empty()))) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "No record selected"}}, QStringLiteral("error"));
        // Lowered although this function has not raised it yet, so that a flag raised by the
        // caller does not stay up.
        setSaving(edition, false);
        co_return false;
    }
    setSaving(edition, true);
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(request.path, request.method, std::move(request.body), true);
    } catch (...) {
        // Shown by the REST client; the form stays open.
        setSaving(edition, false);
        co_return false;
    }
    setSaving(edition, false);
    commonWidgets::myMaterialBanner(answer);
    // Leaving comes last, after the flag is down; from here on only values held by the coroutine
    // itself are used.
    returnToRoute(listRoute, {{QStringLiteral("tab"), tab}});
    co_return true;
}

QCoro::Task<bool> deleteRecord(listQuery::Edition edition, FormPageArguments arguments)
{
    const QString message = QStringLiteral("You won't be able to revert this!");
    const QString okText = QStringLiteral("Delete");
    const bool confirmed = co_await commonWidgets::confirmDialog(message, okText, true);
    if (!confirmed)
        co_return false;
    // Raised only after the confirmation, so a cancelled dialog leaves the busy flag untouched.
    setSaving(edition, true);
    listQuery::Request request = listQuery::deleteRequest(edition, arguments.fetchTab, arguments.formEditReference);
    json::Json answer;
    try {
        answer = co_await BasicApiProvider::jsonApi(request.path, request.method, std::move(request.body), true);
    } catch (...) {
        setSaving(edition, false);
        co_return false;
    }
    setSaving(edition, false);
    commonWidgets::myMaterialBanner(answer);
    arguments.returnToCaller();
    co_return true;
}

} // namespace listRecipes
