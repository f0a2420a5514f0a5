/*
 * Registers the timeline page's controller lazily, so a scope builds it on request.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/memberProfile/MemberProfileController.h"

namespace v1 {

struct MemberProfileBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MemberProfileController>(); }
};

} // namespace v1
