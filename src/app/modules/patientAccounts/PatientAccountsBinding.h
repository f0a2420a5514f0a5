#pragma once
#include "framework/Locator.h"
#include "modules/patientAccounts/PatientAccountsController.h"

// The binding of "/patient-accounts": the ledger's controller, made on first use.
struct PatientAccountsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PatientAccountsController>(); }
};
