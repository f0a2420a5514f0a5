#pragma once
#include "framework/Locator.h"
#include "modules/_auth/forgetInit/ForgetInitController.h"

// Registers the first password-reset screen's controller, made when the view
// first asks for it.
struct ForgetInitBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ForgetInitController>(); }
};
