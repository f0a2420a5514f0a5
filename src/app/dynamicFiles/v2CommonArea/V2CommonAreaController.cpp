#include "dynamicFiles/v2CommonArea/V2CommonAreaController.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/AppHost.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/listRecipes.h"

V2CommonAreaController::V2CommonAreaController(QObject* parent) : Controller(parent) {}

void V2CommonAreaController::onReady()
{
    const std::optional<FormPageArguments> args = FormPageArguments::fromRouteArguments(arguments());
    if (!args) {
        // Opened without arguments: the v2 home, every page above the frame closed.
        if (AppHost* host = AppHost::current())
            host->router().offNamedUntil(QStringLiteral("/v2-dashboard/v2-home"), QStringLiteral("/v2-dashboard"));
        return;
    }
    m_args = *args;
    GlobalStateController* state = GlobalStateController::find();

    // The inline side menu makes room for the form on desktop widths only;
    // the stored preference stays as it is.
    m_autoHideMenu = m_args.autoHideMenu && AppResponsiveWidget::isDesktop();
    if (m_autoHideMenu && state)
        state->setShowDesktopSideBar(false);

    m_callBack = m_args.returnRoute();
    m_callbackArguments = m_args.returnArguments();
    m_pageTitle = m_args.pageTitle();

    // The opener's save reads the open form by this key.
    if (state && m_args.formFields)
        state->setFormKey(m_args.formFields->formKey());
    if (state)
        state->setIsSaving(false);
    m_isLoading = false;
    emit pageChanged();
}

void V2CommonAreaController::onClose()
{
    if (m_autoHideMenu)
        if (GlobalStateController* state = GlobalStateController::find())
            state->setShowDesktopSideBar(true);
}

void V2CommonAreaController::commonButtonClick()
{
    GlobalStateController* state = GlobalStateController::find();
    if (m_isLoading || (state && state->isSaving()))
        return;
    if (m_args.saveButtonTrigger)
        m_args.saveButtonTrigger->trigger();
}

void V2CommonAreaController::goBack() { returnToRoute(m_callBack, m_callbackArguments); }

void V2CommonAreaController::deleteClicked()
{
    GlobalStateController* state = GlobalStateController::find();
    if (m_deleting || m_isLoading || !showsDelete() || (state && state->isSaving()))
        return;
    auto task = handleDelete();
    (void)task;
}

QCoro::Task<> V2CommonAreaController::handleDelete()
{
    QPointer<V2CommonAreaController> self(this);
    GlobalStateController* state = GlobalStateController::find();
    if (!state || !state->isActivityAllowed(QStringLiteral("delete_data")))
        co_return;
    // A record that is not saved has nothing to delete; no update goes out
    // without its target.
    const QString reference = m_args.formEditReference.trimmed();
    if (reference.isEmpty() || reference == QLatin1String("0")) {
        commonWidgets::myMaterialBanner(json::Json{{"message", "This record is not saved yet: nothing to delete"}},
            QStringLiteral("warning"));
        co_return;
    }
    m_deleting = true;
    FormPageArguments args = m_args;
    // Confirmation, busy flag, request, message and return; the flag comes
    // down on every path and a failure leaves the page as it is.
    co_await listRecipes::deleteRecord(listQuery::Edition::V2, std::move(args));
    if (self)
        self->m_deleting = false;
}
