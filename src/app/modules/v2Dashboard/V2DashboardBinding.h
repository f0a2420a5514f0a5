#pragma once
#include "modules/v2Dashboard/V2DashboardController.h"
#include "framework/Locator.h"

// The frame's controller is made and registered at once when the frame opens.
struct V2DashboardBinding {
    void operator()(Scope& scope) const { scope.put(new V2DashboardController); }
};
