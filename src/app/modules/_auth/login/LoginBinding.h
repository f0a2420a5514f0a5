#pragma once
#include "framework/Locator.h"
#include "modules/_auth/login/LoginController.h"

// Registers the sign-in screen's controller, made when the view first asks
// for it.
struct LoginBinding {
    void operator()(Scope& scope) const { scope.lazyPut<LoginController>(); }
};
