#pragma once
#include "framework/Locator.h"
#include "modules/networkIssue/NetworkIssueController.h"

// Registers the network-issue page's controller, made when the view first asks for it.
struct NetworkIssueBinding {
    void operator()(Scope& scope) const { scope.lazyPut<NetworkIssueController>(); }
};
