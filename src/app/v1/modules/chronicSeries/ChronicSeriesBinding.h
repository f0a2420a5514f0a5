/*
 * Registers the chronic series page's controller, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/chronicSeries/ChronicSeriesController.h"

namespace v1 {

struct ChronicSeriesBinding {
    void operator()(Scope& scope) const { scope.lazyPut<ChronicSeriesController>(); }
};

} // namespace v1
