#pragma once
// What the six screens of signing in, signing up and resetting a password
// share: the app-wide state they read (progress button, sign-up state), the
// way back to the sign-in screen, and the owner of their phone fields.
#include "framework/Controller.h"

#include <QPointer>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class GlobalStateController;

class AuthScreenController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("base of the sign-in screens' controllers")
    Q_PROPERTY(GlobalStateController* globalState READ globalState CONSTANT)
public:
    explicit AuthScreenController(QObject* parent = nullptr);

    GlobalStateController* globalState() const;

    // The footer's "SIGN IN": replaces this screen with "/login".
    Q_INVOKABLE void goToSignIn();

    // "countryCode" (calling code, digits only) and "regContact" (national
    // number) of a master contact, the map the flows hand from screen to screen.
    static QVariantMap phoneData(const QString& callingCode, const QString& nationalNumber);

protected:
    // Replaces the current screen; arguments are handed to the next one.
    static void replaceWith(const QString& route, const QVariantMap& arguments = {});
    // Takes the keyboard focus from the field that holds it.
    static void unfocusKeyboard();
    // The sign-up state's staff id is empty: no code was requested.
    bool noSignUpUnderWay() const;

private:
    QPointer<GlobalStateController> m_globalState;
};
