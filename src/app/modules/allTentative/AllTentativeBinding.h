#pragma once
#include "framework/Locator.h"
#include "modules/allTentative/AllTentativeController.h"

// The binding of "/all-tentative": the list's controller, made on first use.
struct AllTentativeBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllTentativeController>(); }
};
