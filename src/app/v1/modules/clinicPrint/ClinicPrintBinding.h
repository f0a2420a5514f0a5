/*
 * Gives the scope a lazy registration of the print list's controller.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/clinicPrint/ClinicPrintController.h"

namespace v1 {

struct ClinicPrintBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClinicPrintController>(); }
};

} // namespace v1
