#pragma once
#include "dynamicFiles/scheduleManager/ScheduleManagerController.h"
#include "framework/Locator.h"

// The binding of "/schedule-manager": its controller, made on first use.
struct ScheduleManagerBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ScheduleManagerController>(); }
};
