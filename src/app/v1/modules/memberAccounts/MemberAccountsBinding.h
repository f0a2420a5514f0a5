/*
 * Registers the member accounts controller with the given scope, through lazyPut.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/memberAccounts/MemberAccountsController.h"

namespace v1 {

struct MemberAccountsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<MemberAccountsController>(); }
};

} // namespace v1
