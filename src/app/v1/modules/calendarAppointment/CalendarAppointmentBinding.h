/*
 * Registers the controller of the page with the strip of days, made when it is first asked for.
 */
#pragma once
#include "framework/Locator.h"
#include "v1/modules/calendarAppointment/CalendarAppointmentController.h"

namespace v1 {

struct CalendarAppointmentBinding {
    void operator()(Scope& scope) const { scope.lazyPut<CalendarAppointmentController>(); }
};

} // namespace v1
