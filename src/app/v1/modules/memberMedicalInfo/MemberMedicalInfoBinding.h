/*
 * Registers the media page's controller lazily, so a scope builds it on first request.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/memberMedicalInfo/MemberMedicalInfoController.h"

namespace v1 {

struct MemberMedicalInfoBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MemberMedicalInfoController>(); }
};

} // namespace v1
