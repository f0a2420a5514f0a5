#pragma once
// The app-wide state of the v1 screens. It is made at start-up, registered
// with the locator for the whole run and found there by every v1 screen.
#include "framework/Controller.h"

#include <QtQml/qqmlregistration.h>

namespace v1 {

class GlobalController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made at start-up")
public:
    explicit GlobalController(QObject* parent = nullptr);
};

} // namespace v1
