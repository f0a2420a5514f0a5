#pragma once
#include "framework/Locator.h"
#include "modules/clipboards/ClipboardsController.h"

// The binding of "/clipboards": the list's controller, made on first use.
struct ClipboardsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClipboardsController>(); }
};
