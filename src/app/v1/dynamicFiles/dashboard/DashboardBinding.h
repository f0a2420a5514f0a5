#pragma once
#include "framework/Locator.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"

namespace v1 {

// The frame's controller is made and registered at once when the frame opens.
struct DashboardBinding {
    void operator()(Scope& scope) const { scope.put(new DashboardController); }
};

} // namespace v1
