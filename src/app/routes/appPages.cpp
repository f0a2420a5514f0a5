#include "routes/appPages.h"

#include "dynamicFiles/v2Dashboard/V2DashboardBinding.h"
#include "modules/_auth/login/LoginBinding.h"
#include "modules/common/PlaceholderScreenController.h"
#include "modules/splash/SplashBinding.h"
#include "routes/routeGuards.h"
#include "v1/dynamicFiles/dashboard/DashboardBinding.h"

#include <memory>

namespace {

const QString app = QStringLiteral("Quelvo");
const QString appV1 = QStringLiteral("Quelvo.V1");

std::shared_ptr<RouteGuard> ensureAuthorized()
{
    return std::make_shared<EnsureAuthorizedMiddleware>();
}

std::shared_ptr<RouteGuard> notAuthorized()
{
    return std::make_shared<NotAuthorizedMiddleware>();
}

// A route whose screen is not built yet: a page showing the route's name.
Route placeholder(const QString& name)
{
    return Route(name)
        .view<PlaceholderScreenController>(app, QStringLiteral("PlaceholderScreen"))
        .binding(PlaceholderScreenBinding{});
}

// The screens of the v1 workspace, in the order of its menus. The home page
// stands as a placeholder until its screen is built, so that the splash has a
// place to land.
QList<Route> dashboardChildren()
{
    return {
        placeholder(QStringLiteral("/home-page")),
    };
}

// The screens of the v2 workspace, in the order of its menus.
QList<Route> v2DashboardChildren()
{
    return {
        placeholder(QStringLiteral("/v2-home")),
    };
}

QList<Route> signInRoutes()
{
    return {
        placeholder(QStringLiteral("/sign-up-init")).guard(notAuthorized()).children({
            placeholder(QStringLiteral("/sign-up-otp")).guard(notAuthorized()).children({
                placeholder(QStringLiteral("/sign-up-form")).guard(notAuthorized()),
            }),
        }),
        placeholder(QStringLiteral("/forget-init")).guard(notAuthorized()).children({
            placeholder(QStringLiteral("/forget-otp")).guard(notAuthorized()).children({
                placeholder(QStringLiteral("/forget-form")).guard(notAuthorized()),
            }),
        }),
    };
}

QList<Route> buildRoutes()
{
    return {
        placeholder(QStringLiteral("/not-found")),
        placeholder(QStringLiteral("/network-issue")),
        placeholder(QStringLiteral("/app-update")),
        Route(QStringLiteral("/splash")).view<SplashController>(app, QStringLiteral("SplashView")).binding(SplashBinding{}),
        placeholder(QStringLiteral("/walkthrough")).guard(notAuthorized()),
        Route(QStringLiteral("/login"))
            .view<LoginController>(app, QStringLiteral("LoginView"))
            .binding(LoginBinding{})
            .guard(notAuthorized())
            .children(signInRoutes()),
        Route(QStringLiteral("/dashboard"))
            .view<v1::DashboardController>(appV1, QStringLiteral("DashboardView"))
            .binding(v1::DashboardBinding{})
            .guard(ensureAuthorized())
            .outlet(QStringLiteral("/home-page"))
            .children(dashboardChildren()),
        Route(QStringLiteral("/v2-dashboard"))
            .view<V2DashboardController>(app, QStringLiteral("V2DashboardView"))
            .binding(V2DashboardBinding{})
            .guard(ensureAuthorized())
            .outlet(QStringLiteral("/v2-home"))
            .children(v2DashboardChildren()),
    };
}

} // namespace

const QList<Route>& AppPages::routes()
{
    static const QList<Route> table = buildRoutes();
    return table;
}

const QList<Route>& AppPages::patientActions()
{
    static const QList<Route> list{};
    return list;
}

const QList<Route>& AppPages::memberActions()
{
    static const QList<Route> list{};
    return list;
}
