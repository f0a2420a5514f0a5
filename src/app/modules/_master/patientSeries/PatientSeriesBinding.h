#pragma once
#include "framework/Locator.h"
#include "modules/_master/patientSeries/PatientSeriesController.h"

// The binding of "/master-patient-series": its controller, made on first use.
struct PatientSeriesBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PatientSeriesController>(); }
};
