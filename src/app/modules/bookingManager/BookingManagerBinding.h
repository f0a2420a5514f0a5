#pragma once
#include "framework/Locator.h"
#include "modules/bookingManager/BookingManagerController.h"

// The binding of "/booking-manager": its controller, made on first use.
struct BookingManagerBinding {
    void operator()(Scope& scope) const { scope.lazyPut<BookingManagerController>(); }
};
