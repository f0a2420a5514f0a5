/*
 * Gives the scope a lazy registration of the pharmacy desk's controller.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/clinicPharmacy/ClinicPharmacyController.h"

namespace v1 {

struct ClinicPharmacyBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClinicPharmacyController>(); }
};

} // namespace v1
