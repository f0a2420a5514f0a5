/*
 * Puts PackPaymentsController into the given scope through lazyPut when the binding is called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/packPayments/PackPaymentsController.h"

namespace v1 {

struct PackPaymentsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PackPaymentsController>(); }
};

} // namespace v1
