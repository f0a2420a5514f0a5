#pragma once
#include "framework/Locator.h"
#include "modules/quickNotes/QuickNotesController.h"

// The binding of "/quick-notes": the list's controller, made on first use.
struct QuickNotesBinding {
    void operator()(Scope& scope) const { scope.lazyPut<QuickNotesController>(); }
};
