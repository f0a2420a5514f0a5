/*
 * Binds the form page to its scope, where lazyPut registers the controller.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"

namespace v1 {

struct CommonAreaBinding {
    void operator()(Scope& scope) const { scope.lazyPut<CommonAreaController>(); }
};

} // namespace v1
