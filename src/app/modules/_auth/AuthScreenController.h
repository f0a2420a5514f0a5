#pragma once
// What the six screens of signing in, signing up and resetting a password
// share: the app-wide state they read (progress button, sign-up state), the
// way back to the sign-in screen, and the owner of their phone fields.
#include "framework/Controller.h"
#include "json/Json.h"
#include "lockedFiles/formModel.h"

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
    // The "User Contact" field of the sign-in and forgotten-password forms:
    // digits only, at least 6, checked as the user types.
    static FormModel::Field userContactField(const QString& name, const QString& hint);

protected:
    // Replaces the current screen; arguments are handed to the next one.
    static void replaceWith(const QString& route, const QVariantMap& arguments = {});
    // Takes the keyboard focus from the field that holds it.
    static void unfocusKeyboard();
    // The sign-up state's staff id is empty: no code was requested.
    bool noSignUpUnderWay() const;
    // Keeps the answer of a code request ("data" "otp" and "_id", each a text
    // or a whole number, as text) as the sign-up state. False, keeping
    // nothing, when either is missing: the next screens could not go on.
    bool keepSignUpState(const json::Json& answer);

private:
    QPointer<GlobalStateController> m_globalState;
};
