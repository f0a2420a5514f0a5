/*
 * Registers the controller of the clinic's notes in the scope it receives.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/generalNotes/GeneralNotesController.h"

namespace v1 {

struct GeneralNotesBinding {
    void operator()(Scope& scope) const { scope.lazyPut<GeneralNotesController>(); }
};

} // namespace v1
