/*
 * Calling the functor registers ClinicPaymentController in the given scope through lazyPut.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"

namespace v1 {

struct ClinicPaymentBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClinicPaymentController>(); }
};

} // namespace v1
