#pragma once
#include "framework/Locator.h"
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"

// The binding of "/patient-prescriptions" below a patient list: made on first use.
struct PatientPrescriptionsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PatientPrescriptionsController>(); }
};
