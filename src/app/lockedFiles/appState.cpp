/*
 * Finds the running program's state objects by interface through the current AppHost's locator;
 * without a host the lookups give null, and staffName turns a missing state into an empty string.
 */
#include "lockedFiles/appState.h"

#include "framework/AppHost.h"

AppState* AppState::of(listQuery::Edition edition)
{
    AppHost* host = AppHost::current();
    return host ? host->locator().findImplementing<AppState>(
                      [edition](const AppState& state) { return state.edition() == edition; })
                : nullptr;
}

QString AppState::staffName(listQuery::Edition edition, const QString& staffId)
{
    const AppState* state = of(edition);
    return state ? state->staffNameOf(staffId) : QString();
}

SessionState* SessionState::find()
{
    AppHost* host = AppHost::current();
    return host ? host->locator().findImplementing<SessionState>() : nullptr;
}
