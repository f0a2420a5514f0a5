/*
 * Registers the home page's controller in the scope it receives.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/homePage/HomePageController.h"

namespace v1 {

struct HomePageBinding {
    void operator()(Scope& scope) const { scope.lazyPut<HomePageController>(); }
};

} // namespace v1
