#include "lockedFiles/listRecipes.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"

namespace listRecipes {

void setSaving(listQuery::Edition edition, bool saving)
{
    if (edition == listQuery::Edition::V2) {
        if (auto* state = GlobalStateController::find())
            state->setIsSaving(saving);
        return;
    }
    if (AppHost* host = AppHost::current()) {
        if (QObject* state = host->locator().findByName(QStringLiteral("GlobalController")))
            state->setProperty("isSaving", saving);
    }
}

QCoro::Task<bool> saveRecord(listQuery::Edition edition, json::Json tabTemplate, json::Json useData,
    QString editReference, QString listRoute, int tab)
{
    setSaving(edition, true);
    listQuery::Request request = listQuery::saveRequest(edition, tabTemplate, std::move(useData), editReference);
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
