#pragma once
#include "framework/Locator.h"
#include "modules/pharmacyDesk/PharmacyDeskController.h"

// The binding of "/pharmacy-desk": the desk's controller, made on first use.
struct PharmacyDeskBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PharmacyDeskController>(); }
};
