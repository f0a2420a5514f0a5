/*
 * Lets a scope create the register controller through lazyPut when the binding is called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

namespace v1 {

struct RegisterEnquiryBinding {
    void operator()(Scope& scope) const { scope.lazyPut<RegisterEnquiryController>(); }
};

} // namespace v1
