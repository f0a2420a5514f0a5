/*
 * Works out where a page returns to and sends a page with nothing to show to the home page.
 */
#include "v1/dynamicFiles/returnRoute.h"

#include "framework/AppHost.h"

namespace v1 {

ReturnRoute returnRouteOf(const QString& callBack, const std::optional<QVariantMap>& parentCallback)
{
    if (parentCallback)
        return {callBack, *parentCallback};
    // "/dashboard/cabin?tab=1" gives the route "/dashboard/cabin" and the tab "1", as text.
    return {callBack.section(QLatin1Char('?'), 0, 0),
        {{QStringLiteral("tab"), callBack.section(QLatin1Char('='), -1)}}};
}

void leaveForHome()
{
    if (AppHost* host = AppHost::current())
        host->router().offNamedUntil(QStringLiteral("/dashboard/home-page"), QStringLiteral("/dashboard"));
}

} // namespace v1
