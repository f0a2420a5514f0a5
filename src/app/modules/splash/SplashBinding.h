#pragma once
#include "framework/Locator.h"
#include "modules/splash/SplashController.h"

// Registers the splash's controller, made when the view first asks for it.
struct SplashBinding {
    void operator()(Scope& scope) const { scope.lazyPut<SplashController>(); }
};
