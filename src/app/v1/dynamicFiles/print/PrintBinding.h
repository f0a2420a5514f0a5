/*
 * Registers the v1 PDF page's controller, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/dynamicFiles/print/PrintController.h"

namespace v1 {

struct PrintBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PrintController>(); }
};

} // namespace v1
