// dynamic_utils: the v1 type-ahead source, reload, sign-out and support chat.
#include "v1/dynamicFiles/dynamic_utils.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/appState.h"
#include "framework/AppHost.h"
#include "lockedFiles/AppResponsiveWidget.h"
#include "lockedFiles/UrlHelper.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/commonWidgets.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"

#include <QTimer>

namespace v1 {

namespace {

// Lets the navigation settle before a confirmation opens.
constexpr int settleMs = 600;

const QString v1Frame = QStringLiteral("/dashboard");
const QString v1Home = QStringLiteral("/dashboard/home-page");

// Shared first step of reload and log-out, so the question comes up over the home page and not
// over the screen that was tapped. Without a host it does nothing.
void backToHome()
{
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(v1Home, v1Frame);
}

// Cancel ends the coroutine with only the navigation of reloadApplicationOld done. The session
// state and the host are looked up after the dialog closes, since either may be gone by then.
QCoro::Task<> confirmReload()
{
    const bool ok = co_await commonWidgets::confirmDialog(QString(), QStringLiteral("Reload Application"));
    if (!ok)
        co_return;
    commonUtils::prepareButtonState(QStringLiteral("idle"));
    // The marker has to be cleared before offNamed, because the route guard decides on it when the
    // home opens again.
    if (SessionState* state = SessionState::find())
        state->setSyncDate(QString());
    if (AppHost* host = AppHost::current())
        host->router().offNamed(v1Home);
}

// Swallows every exception because confirmLogout drops the returned task, so nobody would receive
// a failure.
QCoro::Task<> sendLogOut()
{
    try {
        json::Json body{{"skipMiddleWare", true}};
        co_await BasicApiProvider::jsonApi(QStringLiteral("auth/logOut"), QStringLiteral("POST"), body, true);
    } catch (...) {
        // The session ends here whatever the service says.
    }
}

QCoro::Task<> confirmLogout()
{
    const bool ok = co_await commonWidgets::confirmDialog(QString(), QStringLiteral("Logout"), true);
    if (!ok)
        co_return;
    // Leaves with the token before the local log-out erases it.
    sendLogOut();
    // Runs without waiting for the reply to "auth/logOut", so a slow or failed request does not
    // hold up the local log-out.
    commonUtils::localLogoutAction(QStringLiteral("Logout Successfully"));
}

} // namespace

// A dotted field such as "contact.number" stays one flat key of the filter and is not nested.
json::Json dynamic_utils::memberTypeAheadFilter(const QString& field, const QString& typedText)
{
    json::Json filter = json::Json::object();
    filter[field.toStdString()] = commonUtils::regexFilter(typedText);
    return filter;
}

// The parameters are taken by value because the coroutine can outlive the caller's arguments while
// the request runs.
QCoro::Task<QStringList> dynamic_utils::searchTypeaHeadOld(QString textId, json::Json filter)
{
    json::Json body = json::Json::object();
    body["textId"] = textId.toStdString();
    body["useModel"] = "MemberInfo";
    body["useWhere"] = std::move(filter);
    body["useMessage"] = "Type Data";
    const json::Json answer =
        co_await BasicApiProvider::jsonApi(QStringLiteral("common/typeData"), QStringLiteral("POST"), body, true);
    QStringList suggestions;
    // Points into answer, which must stay alive until the loop is done. A missing or non-array
    // "data" throws, while an empty array gives an empty list.
    const json::Json* data = json::member(answer, "data");
    if (!data || !data->is_array())
        throw ApiException(QStringLiteral("The suggestions are not a list"));
    // An entry that is no string is kept as its JSON text, so the number 42 becomes "42" and
    // positions still match the answer.
    for (const json::Json& entry : *data)
        suggestions.append(entry.is_string() ? json::toQString(entry.get<std::string>())
                                             : json::toQString(json::write(entry)));
    co_return suggestions;
}

void dynamic_utils::reloadApplicationOld()
{
    if (GlobalController* gc = GlobalController::to())
        gc->setSelectedSideKey(QString());
    if (!AppResponsiveWidget::isDesktop())
        if (DashboardController* frame = DashboardController::to())
            frame->closeDrawers();
    backToHome();
    // The lambda captures nothing and asks for the host again, so no question opens if the window
    // has gone during the delay. Nobody awaits the task here, hence crash::reportFailures.
    QTimer::singleShot(settleMs, [] {
        AppHost* host = AppHost::current();
        if (host && host->window())
            crash::reportFailures(confirmReload());
    });
}

void dynamic_utils::serverLogoutActionOld(const QString& side)
{
    if (GlobalController* gc = GlobalController::to())
        gc->setSelectedSideKey(QString());
    // The "right" side closes the drawers on desktop too; any other side does so only off desktop.
    if (!AppResponsiveWidget::isDesktop() || side == QLatin1String("right"))
        if (DashboardController* frame = DashboardController::to())
            frame->closeDrawers();
    backToHome();
    QTimer::singleShot(settleMs, [] {
        AppHost* host = AppHost::current();
        if (host && host->window())
            crash::reportFailures(confirmLogout());
    });
}

void dynamic_utils::openSupportChat()
{
    // Covers building the address as well as launching it. Only UrlLaunchError becomes a banner;
    // other exceptions reach the caller.
    try {
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl(AppSettings::current().supportChatNumber));
    } catch (const UrlLaunchError& e) {
        commonWidgets::myMaterialBanner(json::Json{{"message", e.what()}}, QStringLiteral("error"));
    }
}

} // namespace v1
