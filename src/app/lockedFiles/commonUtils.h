#pragma once
// Small shared jobs of the screens of both generations, as static members of
// one class; the members are defined in several files by topic.
#include <QString>

class commonUtils {
public:
    commonUtils() = delete;

    // ---- Session, edition, progress button (commonUtilsSession.cpp) ----

    // The edition and base addresses from the token's claim `isV2` (absent:
    // the standard edition) into GlobalStateController.
    static void prepareBaseUrls();
    // When signed in: the crash reporter's user is the token's `_id` and its
    // tag "tfdDbName" the token's `newDbName`.
    static void setSentryGlobalUserId();
    // Ends the session on this machine, once per session: erases the main
    // container, resets the progress button, replaces the route by
    // "/network-issue", clears the day marker, shows `message` as an error
    // toast and closes the session (no toast until sign-in).
    static void localLogoutAction(const QString& message);
    // The "Logout" action of the v2 side bars ("left" or "right"): back to the
    // v2 home, then after 600 ms asks for confirmation, sends "auth/logOut"
    // and logs out locally.
    static void serverLogoutAction(const QString& side);
    // "Reload Application": back to the v2 home, then after 600 ms asks for
    // confirmation and runs reloadApplication.
    static void confirmReloadApplication();
    static void reloadApplication();
    // Sets the shared progress-button state: "loading", "success", "fail" or
    // "idle"; any other text sets "idle".
    static void prepareButtonState(const QString& state);
    // "fail" now, "idle" again 2 seconds later.
    static void apiFailButtonWork();
};
