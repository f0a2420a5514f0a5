/*
 * Puts OpdRegisterController into the given scope through lazyPut when called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/opdRegister/OpdRegisterController.h"

namespace v1 {

struct OpdRegisterBinding {
    void operator()(Scope& scope) const { scope.lazyPut<OpdRegisterController>(); }
};

} // namespace v1
