#pragma once
#include "framework/Locator.h"
#include "modules/v2Home/V2HomeController.h"

// The binding of "/v2-home": the home's controller, made on first use.
struct V2HomeBinding {
    void operator()(Scope& scope) const { scope.lazyPut<V2HomeController>(); }
};
