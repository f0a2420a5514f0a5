/*
 * Registers the medicine and patient category controller with the given scope, through lazyPut.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/medicinePatient/MedicinePatientController.h"

namespace v1 {

struct MedicinePatientBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MedicinePatientController>(); }
};

} // namespace v1
