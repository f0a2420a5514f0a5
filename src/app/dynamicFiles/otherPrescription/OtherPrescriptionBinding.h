#pragma once
#include "dynamicFiles/otherPrescription/OtherPrescriptionController.h"
#include "framework/Locator.h"

// The binding of every "/other-prescription" route: the edit's controller,
// made when the view first asks for it.
struct OtherPrescriptionBinding {
    void operator()(Scope& scope) const { scope.lazyPut<OtherPrescriptionController>(); }
};
