#pragma once
#include "framework/Locator.h"
#include "modules/allPendingPayment/AllPendingPaymentController.h"

// The binding of "/all-pending-payment": the list's controller, made on first use.
struct AllPendingPaymentBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllPendingPaymentController>(); }
};
