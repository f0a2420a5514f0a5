#pragma once
// The two route guards. Neither holds state.
#include "framework/Route.h"

// Guard of both workspace frames and of every screen below them: the
// workspace opens only for a signed-in user whose initial data were loaded
// today; everyone else goes through "/network-issue" (which leads to the
// splash and its start-up checks) or to the sign-in screen.
class EnsureAuthorizedMiddleware : public RouteGuard {
public:
    std::optional<QString> redirectDelegate(const QString& location) override;
};

// Guard of the walkthrough and the sign-in screens: lets every visitor in.
class NotAuthorizedMiddleware : public RouteGuard {
public:
    std::optional<QString> redirectDelegate(const QString& location) override;
};
