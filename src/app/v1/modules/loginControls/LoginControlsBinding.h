/*
 * Registers the controller of staff and access levels in the scope it receives.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/loginControls/LoginControlsController.h"

namespace v1 {

struct LoginControlsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<LoginControlsController>(); }
};

} // namespace v1
