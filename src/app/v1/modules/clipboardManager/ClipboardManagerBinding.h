/*
 * Gives the scope a lazy registration of the clipboard template controller.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/clipboardManager/ClipboardManagerController.h"

namespace v1 {

struct ClipboardManagerBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ClipboardManagerController>(); }
};

} // namespace v1
