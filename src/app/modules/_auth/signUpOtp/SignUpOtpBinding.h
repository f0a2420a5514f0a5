#pragma once
#include "framework/Locator.h"
#include "modules/_auth/signUpOtp/SignUpOtpController.h"

// Registers the code screen's controller, made when the view first asks for it.
struct SignUpOtpBinding {
    void operator()(Scope& scope) const { scope.lazyPut<SignUpOtpController>(); }
};
