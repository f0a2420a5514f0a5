/*
 * Puts PatientEnquiryController into the given scope through lazyPut when the binding is called.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/patientEnquiry/PatientEnquiryController.h"

namespace v1 {

struct PatientEnquiryBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PatientEnquiryController>(); }
};

} // namespace v1
