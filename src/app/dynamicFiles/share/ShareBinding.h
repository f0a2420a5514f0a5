#pragma once
#include "dynamicFiles/share/ShareController.h"
#include "framework/Locator.h"

// The binding of every "/share" route: the screen's controller, made when the
// screen first asks for it.
struct ShareBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ShareController>(); }
};
