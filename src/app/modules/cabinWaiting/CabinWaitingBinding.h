#pragma once
#include "framework/Locator.h"
#include "modules/cabinWaiting/CabinWaitingController.h"

// The binding of "/cabin-waiting": the list's controller, made on first use.
struct CabinWaitingBinding {
    void operator()(Scope& scope) const { scope.lazyPut<CabinWaitingController>(); }
};
