#pragma once
#include "framework/Locator.h"
#include "modules/_auth/signUpForm/SignUpFormController.h"

// Registers the clinic form's controller, made when the view first asks for it.
struct SignUpFormBinding {
    void operator()(Scope& scope) const { scope.lazyPut<SignUpFormController>(); }
};
