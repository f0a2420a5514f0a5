/*
 * Registers the controller that edits a saved prescription in the scope it receives.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/editPrescription/EditPrescriptionController.h"

namespace v1 {

struct EditPrescriptionBinding {
    void operator()(Scope& scope) const { scope.lazyPut<EditPrescriptionController>(); }
};

} // namespace v1
