/*
 * Registers the OPD list's controller, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/clinicOpd/ClinicOpdController.h"

namespace v1 {

struct ClinicOpdBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClinicOpdController>(); }
};

} // namespace v1
