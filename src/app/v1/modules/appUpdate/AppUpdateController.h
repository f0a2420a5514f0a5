#pragma once
// The page the splash opens when the service demands a newer build: it shows
// both versions and offers the download. It holds no state.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace v1 {

class AppUpdateController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AppUpdateBinding")
public:
    using Controller::Controller;
};

} // namespace v1
