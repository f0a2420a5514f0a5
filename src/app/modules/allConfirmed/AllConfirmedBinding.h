#pragma once
#include "framework/Locator.h"
#include "modules/allConfirmed/AllConfirmedController.h"

// The binding of "/all-confirmed": the list's controller, made on first use.
struct AllConfirmedBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllConfirmedController>(); }
};
