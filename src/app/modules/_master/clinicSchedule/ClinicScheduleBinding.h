#pragma once
#include "framework/Locator.h"
#include "modules/_master/clinicSchedule/ClinicScheduleController.h"

// The binding of "/master-clinic-schedule": its controller, made on first use.
struct ClinicScheduleBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClinicScheduleController>(); }
};
