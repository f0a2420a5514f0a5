#include "routes/routeGuards.h"

#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/authHelper.h"
#include "lockedFiles/commonWidgets.h"
#include "lockedFiles/dateTimeHandler.h"
#include "routes/appRoutes.h"

std::optional<QString> EnsureAuthorizedMiddleware::redirectDelegate(const QString& location)
{
    const QString networkIssue = QStringLiteral("/network-issue");
    GlobalStateController* state = GlobalStateController::find();
    // No version information yet: the splash has not finished its checks.
    if (!state || !state->appVersionInfo())
        return networkIssue;
    if (state->syncDate() == DateTimeHandler::todayDate()) {
        if (AuthHelper::isLoggedIn())
            return std::nullopt;
        return Routes::LOGIN_THEN(location);
    }
    // The initial data were not loaded today: the splash loads them again.
    if (AuthHelper::isLoggedIn())
        commonWidgets::myMaterialBanner(json::Json{{"message", "Syncing Clinic Data"}}, QStringLiteral("info"));
    return networkIssue;
}

std::optional<QString> NotAuthorizedMiddleware::redirectDelegate(const QString& location)
{
    return location;
}
