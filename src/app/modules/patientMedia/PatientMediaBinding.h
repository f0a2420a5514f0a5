#pragma once
#include "framework/Locator.h"
#include "modules/patientMedia/PatientMediaController.h"

// The binding of "/patient-media" below a patient list: made on first use.
struct PatientMediaBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PatientMediaController>(); }
};
