#pragma once
#include "framework/Locator.h"
#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"

// The binding of "/master-appointment-payment": its controller, made on first use.
struct AppointmentPaymentBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AppointmentPaymentController>(); }
};
