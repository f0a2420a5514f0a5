/*
 * Puts MemberTimelineController into the given scope through lazyPut when the binding is called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/memberTimeline/MemberTimelineController.h"

namespace v1 {

struct MemberTimelineBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MemberTimelineController>(); }
};

} // namespace v1
