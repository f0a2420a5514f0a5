/*
 * Registers the follow-ups controller with a scope through lazyPut when the binding is called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/tentativeFollowUps/TentativeFollowUpsController.h"

namespace v1 {

struct TentativeFollowUpsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<TentativeFollowUpsController>(); }
};

} // namespace v1
