#pragma once
// Stands in for the controller of a screen that is not built yet, so that
// its route already opens; the route's own screen replaces it.
#include "framework/Controller.h"
#include "framework/Locator.h"

#include <QtQml/qqmlregistration.h>

class PlaceholderScreenController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
public:
    using Controller::Controller;
};

struct PlaceholderScreenBinding {
    void operator()(Scope& scope) const { scope.lazyPut<PlaceholderScreenController>(); }
};
