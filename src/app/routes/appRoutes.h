#pragma once
// Route names that are built rather than written out.
#include <QString>

class Routes {
public:
    Routes() = delete;

    // "/login?then=" and `afterLogin` as a URL query component ("/" as %2F,
    // a space as "+").
    static QString LOGIN_THEN(const QString& afterLogin);
};

// The name of the v2 workspace frame: where the v2 screens stop when they
// close pages back to the frame (Router::offNamedUntil / backUntil).
inline const QString v2DashboardRoute = QStringLiteral("/v2-dashboard");

// True for the page of the v2 frame itself (its full name, no query).
bool isV2DashboardRoute(const QString& pageName);
