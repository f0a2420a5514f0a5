#pragma once
// The controller of the v2 workspace frame: made when "/v2-dashboard" opens
// and kept while the frame is open.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

class V2DashboardController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by V2DashboardBinding")
public:
    using Controller::Controller;
};
