#pragma once
#include "framework/Locator.h"
#include "modules/allPayments/AllPaymentsController.h"

// The binding of "/all-payments": the register's controller, made on first use.
struct AllPaymentsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllPaymentsController>(); }
};
