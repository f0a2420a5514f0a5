/*
 * Calling the binding registers the prescription controller with the given scope through lazyPut.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/prescription/PrescriptionController.h"

namespace v1 {

struct PrescriptionBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PrescriptionController>(); }
};

} // namespace v1
