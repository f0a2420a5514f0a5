#pragma once
// The controller of the v1 workspace frame: made when "/dashboard" opens and
// kept while the frame is open.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace v1 {

class DashboardController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by DashboardBinding")
public:
    using Controller::Controller;
};

} // namespace v1
