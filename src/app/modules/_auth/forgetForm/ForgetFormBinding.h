#pragma once
#include "framework/Locator.h"
#include "modules/_auth/forgetForm/ForgetFormController.h"

// Registers the new-password screen's controller, made when the view first
// asks for it.
struct ForgetFormBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ForgetFormController>(); }
};
