#pragma once
#include "framework/Locator.h"
#include "modules/allPrints/AllPrintsController.h"

// The binding of "/all-prints": the list's controller, made on first use.
struct AllPrintsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllPrintsController>(); }
};
