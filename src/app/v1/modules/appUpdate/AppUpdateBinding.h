#pragma once
#include "framework/Locator.h"
#include "v1/modules/appUpdate/AppUpdateController.h"

namespace v1 {

// Registers the app-update page's controller, made when the view first asks for it.
struct AppUpdateBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AppUpdateController>(); }
};

} // namespace v1
