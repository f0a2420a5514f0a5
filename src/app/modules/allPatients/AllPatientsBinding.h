#pragma once
#include "framework/Locator.h"
#include "modules/allPatients/AllPatientsController.h"

// The binding of "/all-patients": the register's controller, made on first use.
struct AllPatientsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllPatientsController>(); }
};
