#pragma once
// The page of a route that shows nothing else; it holds no state.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

class NotFoundController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
public:
    using Controller::Controller;
};
