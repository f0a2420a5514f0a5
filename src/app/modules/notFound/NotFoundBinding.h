#pragma once
#include "framework/Locator.h"
#include "modules/notFound/NotFoundController.h"

// Registers the not-found page's controller, made when the view first asks for it.
struct NotFoundBinding {
    void operator()(Scope& scope) const { scope.lazyPut<NotFoundController>(); }
};
