#pragma once
#include "framework/Locator.h"
#include "modules/_auth/forgetOtp/ForgetOtpController.h"

// Registers the code screen's controller, made when the view first asks for it.
struct ForgetOtpBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ForgetOtpController>(); }
};
