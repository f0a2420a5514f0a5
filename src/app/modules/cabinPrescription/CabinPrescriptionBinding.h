#pragma once
#include "framework/Locator.h"
#include "modules/cabinPrescription/CabinPrescriptionController.h"

// Registers the consultation's controller, made when the view first asks for it.
struct CabinPrescriptionBinding {
    void operator()(Scope& scope) const { scope.lazyPut<CabinPrescriptionController>(); }
};
