/*
 * Drives a generic form page from opening to closing. onReady copies the route arguments into
 * members, commonButtonClick triggers the save action that came with them, and deleteRecord sends
 * a soft delete built from the same arguments. The back arrow and a successful delete both return
 * by the route worked out in onReady. The busy flag sits in GlobalController and is shared with
 * other pages, while m_deleting guards this page's delete alone.
 */
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"

#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonWidgets.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/dynamicFiles/returnRoute.h"

namespace v1 {

CommonAreaController::CommonAreaController(QObject* parent) : Controller(parent) {}

void CommonAreaController::onReady()
{
    const std::optional<FormPageArguments> args = FormPageArguments::fromRouteArguments(arguments());
    if (!args) {
        leaveForHome();
        return;
    }
    GlobalController* gc = GlobalController::to();
    // Remembered for onClose, which shows the side bar again only if this page was asked to hide
    // it at a desktop width.
    m_autoHideMenu = args->autoHideMenu && AppResponsiveWidget::isDesktop();
    if (m_autoHideMenu && gc)
        gc->setDesktopSideBarShown(false);

    m_formTitle = args->formTitle;
    m_formMode = args->formMode;
    m_formFields = args->formFields;
    m_saveButtonTrigger = args->saveButtonTrigger;
    m_showDelete = args->showDelete;
    m_fetchTab = args->fetchTab;
    m_formEditReference = args->formEditReference;
    const ReturnRoute back = returnRouteOf(args->callBack, args->parentCallback);
    m_callBack = back.route;
    m_parentCallback = back.arguments;
    // Any mode but EDIT counts as new: EDIT with the title Clinic Info gives Edit Clinic Info.
    m_pageTitle = (m_formMode == QLatin1String("EDIT") ? QStringLiteral("Edit ") : QStringLiteral("New ")) + m_formTitle;

    // The list's save reads the open form by this key.
    if (SessionState* state = SessionState::find(); state && m_formFields)
        state->setFormKey(m_formFields->formKey());
    if (gc)
        gc->setIsSaving(false);
    // Cleared and announced last, after the other members are set, so the view does not read half
    // a page.
    m_isLoading = false;
    emit pageChanged();
}

void CommonAreaController::onClose()
{
    if (m_autoHideMenu)
        if (GlobalController* gc = GlobalController::to())
            gc->setDesktopSideBarShown(true);
}

void CommonAreaController::commonButtonClick()
{
    GlobalController* gc = GlobalController::to();
    if (m_isLoading || (gc && gc->isSaving()))
        return;
    if (m_saveButtonTrigger)
        m_saveButtonTrigger->trigger();
}

void CommonAreaController::goBack() { returnToRoute(m_callBack, m_parentCallback); }

void CommonAreaController::deleteClicked()
{
    if (m_deleting)
        return;
    deleteRecord();
}

json::Json CommonAreaController::deleteBody(const json::Json& fetchTab, const QString& reference)
{
    // A copy, so the list's template keeps its own keys; the keys set below replace those of the
    // same name. A template that is not an object gives way to an empty one.
    json::Json body = fetchTab.is_object() ? fetchTab : json::Json::object();
    body["useData"] = json::Json{{"status", 0}};
    body["useUpdateWhere"] = reference.toStdString();
    body["skipMiddleWare"] = true;
    body["isDelete"] = true;
    return body;
}

QCoro::Task<> CommonAreaController::deleteRecord()
{
    QPointer<CommonAreaController> self(this);
    QPointer<GlobalController> gc = GlobalController::to();
    if (!gc || !gc->isDeleteAllowed())
        co_return;
    if (m_formEditReference.isEmpty() || m_formEditReference == QLatin1String("0")) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "This record is not saved yet: nothing to delete"}},
            QStringLiteral("warning"));
        co_return;
    }
    // Set before the first suspension, so a second click during the confirmation stops in
    // deleteClicked. Each later path with a living controller clears it.
    m_deleting = true;
    const bool ok = co_await commonWidgets::confirmDialog(
        QStringLiteral("You won't be able to revert this!"), QStringLiteral("Delete"), true);
    if (!self)
        co_return;
    if (!ok) {
        m_deleting = false;
        co_return;
    }
    if (gc)
        gc->setIsSaving(true);
    const json::Json body = deleteBody(m_fetchTab, m_formEditReference);
    try {
        const json::Json answer =
            co_await BasicApiProvider::jsonApi(QStringLiteral("common/updateOne"), QStringLiteral("PUT"), body, true);
        commonWidgets::myMaterialBanner(answer);
        // Checked again, as the page may have been closed while the request ran.
        if (self)
            returnToRoute(self->m_callBack, self->m_parentCallback);
    } catch (...) {
        // Shown by the REST client; the page stays open.
    }
    if (gc)
        gc->setIsSaving(false);
    if (self)
        self->m_deleting = false;
}

} // namespace v1
