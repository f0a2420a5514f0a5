#pragma once
#include "framework/Locator.h"
#include "modules/_auth/signUpInit/SignUpInitController.h"

// Registers the first sign-up screen's controller, made when the view first
// asks for it.
struct SignUpInitBinding {
    void operator()(Scope& scope) const { scope.lazyPut<SignUpInitController>(); }
};
