#pragma once
#include "dynamicFiles/v2CommonArea/V2CommonAreaController.h"
#include "framework/Locator.h"

// The binding of every "/v2-common-area" route: the page's controller, made
// when the page first asks for it.
struct V2CommonAreaBinding {
    void operator()(Scope& scope) const { scope.lazyPut<V2CommonAreaController>(); }
};
