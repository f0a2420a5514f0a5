#pragma once
// A page with a horizontal strip of days from today; choosing a day only
// notes it in the developer log.
#include "framework/Controller.h"

#include <QDate>
#include <QtQml/qqmlregistration.h>

namespace v1 {

class CalendarAppointmentController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CalendarAppointmentBinding")
public:
    explicit CalendarAppointmentController(QObject* parent = nullptr) : Controller(parent) {}

    Q_INVOKABLE void dateChosen(const QDate& day) const;
};

} // namespace v1
