/*
 * Writes the chosen day to the debug log, and does nothing when NDEBUG is defined.
 */
#include "v1/modules/calendarAppointment/CalendarAppointmentController.h"

#include <QDebug>

namespace v1 {

void CalendarAppointmentController::dateChosen(const QDate& day) const
{
#ifndef NDEBUG
    qDebug().noquote() << day.toString(QStringLiteral("yyyy-MM-dd"));
#else
    (void)day;
#endif
}

} // namespace v1
