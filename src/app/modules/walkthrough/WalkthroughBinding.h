#pragma once
#include "framework/Locator.h"
#include "modules/walkthrough/WalkthroughController.h"

// Registers the walkthrough's controller, made when the view first asks for it.
struct WalkthroughBinding {
    void operator()(Scope& scope) const { scope.lazyPut<WalkthroughController>(); }
};
