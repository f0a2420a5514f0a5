/*
 * Registers the settings launcher's controller, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/bizSettings/BizSettingsController.h"

namespace v1 {

struct BizSettingsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<BizSettingsController>(); }
};

} // namespace v1
