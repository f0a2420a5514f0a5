#pragma once
#include "framework/Locator.h"
#include "modules/_master/staffManager/StaffManagerController.h"

// The binding of "/master-staff-manager": its controller, made on first use.
struct StaffManagerBinding {
    void operator()(Scope& scope) const { scope.lazyPut<StaffManagerController>(); }
};
