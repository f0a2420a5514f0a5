#pragma once
#include "framework/Locator.h"
#include "modules/allBookings/AllBookingsController.h"

// The binding of "/all-bookings": the list's controller, made on first use.
struct AllBookingsBinding {
    void operator()(Scope& scope) const { scope.lazyPut<AllBookingsController>(); }
};
