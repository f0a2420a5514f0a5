/*
 * Registers the cabin queue's controller, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/cabin/CabinController.h"

namespace v1 {

struct CabinBinding {
    void operator()(Scope& scope) const { scope.lazyPut<CabinController>(); }
};

} // namespace v1
