#pragma once
// The sign-in screen: the clinic's master contact (with its country), the
// staff member's own contact and password. A signed-in user lands on the home
// of the edition that the token names; the day marker is cleared first, so the
// workspace guard passes that visit through the splash, which loads the
// initial data. Opening the screen removes any stored token.
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "modules/_auth/AuthScreenController.h"
#include "phone/PhoneInput.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>

class LoginController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    // The form of "loginUserName" and "loginPassword".
    Q_PROPERTY(FormModel* form READ form CONSTANT)
    // The "Master Contact" field's value: not part of the form.
    Q_PROPERTY(PhoneInput* phoneController READ phoneController CONSTANT)
    Q_PROPERTY(bool passwordHidden READ passwordHidden WRITE setPasswordHidden NOTIFY passwordHiddenChanged)
    // Whether this build has a demo log-in (both settings given): without it
    // the screen does not offer "Let's Try Demo!".
    Q_PROPERTY(bool hasDemo READ hasDemo CONSTANT)
public:
    explicit LoginController(QObject* parent = nullptr);

    FormModel* form() const { return m_form; }
    PhoneInput* phoneController() const { return m_phone; }
    bool passwordHidden() const { return m_passwordHidden; }
    void setPasswordHidden(bool hidden);

    // Read by name by commonUtils::outerPageValidation.
    QString builderFormKey() const;

    // The Sign In button and Enter in the password field: validates the
    // form and, when it is valid, signs in. Does nothing while a sign-in is
    // under way, so a repeated Enter sends one request.
    Q_INVOKABLE void signIn();
    Q_INVOKABLE void togglePasswordHidden() { setPasswordHidden(!m_passwordHidden); }
    // "Let's Try Demo!": fills the inputs with the demo log-in of the build
    // settings (inputs whose setting is empty are left as they are), then
    // signs in as the button does.
    Q_INVOKABLE void demoCredentials();
    static bool hasDemo();
    // "Forgot Password?" and "Register Your Clinic?": their flows open on top
    // of this screen.
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openSignUp();

    // The sign-in itself, for a valid form. Failures end with the button's
    // failure face; the REST client has shown a failed request already.
    QCoro::Task<> saveFormData();

    // True from the start of a sign-in until it has ended.
    bool isSigningIn() const { return m_signingIn; }

signals:
    void passwordHiddenChanged();

protected:
    void onInit() override;
    void onReady() override;

private:
    void _validatePhoneNumber() const;
    QCoro::Task<> _performLogin();
    // Posts the sign-in body; the answer map.
    static QCoro::Task<json::Json> _sendLoginRequest(QVariantMap phone, json::Json deviceInfo,
        std::optional<json::Json> formValues);
    // Stores and applies the token of the answer, then opens the home.
    void _handleLoginSuccess(const json::Json& answer);
    void _navigateToHome();
    static void _clearToken();

    FormModel* m_form = nullptr;
    PhoneInput* m_phone = nullptr;
    bool m_passwordHidden = true;
    bool m_signingIn = false;
};
