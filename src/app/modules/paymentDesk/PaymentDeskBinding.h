#pragma once
#include "framework/Locator.h"
#include "modules/paymentDesk/PaymentDeskController.h"

// The binding of "/payment-desk": the desk's controller, made on first use.
struct PaymentDeskBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PaymentDeskController>(); }
};
