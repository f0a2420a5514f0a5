#pragma once
#include "framework/Locator.h"
#include "modules/_master/medicineTags/MedicineTagsController.h"

// The binding of "/master-medicine-tags": its controller, made on first use.
struct MedicineTagsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MedicineTagsController>(); }
};
