#pragma once
// The second screen of resetting a forgotten password: the code sent on
// WhatsApp is typed and compared with the code of the service's answer. A
// matching code leads to the new-password screen, which also receives the
// code as typed (under "otp" in its route arguments) to send it along, so
// that the service can check it too.
#include "modules/_auth/AuthScreenController.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ForgetOtpController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    // "countryCode" and "regContact" of the first screen, handed on.
    Q_PROPERTY(QVariantMap routeArguments READ routeArguments NOTIFY routeArgumentsChanged)
    Q_PROPERTY(QString enteredCode READ enteredCode WRITE setEnteredCode NOTIFY enteredCodeChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
public:
    explicit ForgetOtpController(QObject* parent = nullptr);

    QVariantMap routeArguments() const { return m_routeArguments; }
    QString enteredCode() const { return m_enteredCode; }
    void setEnteredCode(const QString& code);
    bool isBusy() const { return m_busy; }

    // "Verify OTP" and the sixth digit: checks the code typed so far.
    Q_INVOKABLE void saveFormData();

signals:
    void routeArgumentsChanged();
    void enteredCodeChanged();
    void isBusyChanged();
    // A wrong code: the view shakes the code boxes.
    void shakeRequested();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;

private:
    void setBusy(bool value);
    void _loadArguments();
    void _validateAndInitialize();
    bool _isValidOtpLength() const;
    void _showInvalidLengthError();
    void _verifyAndProcessOtp();
    void _handleIncorrectOtp();
    void _proceedToForgetForm();
    static void _handleError();
    static void _showOtpSentNotification();

    QVariantMap m_routeArguments;
    QString m_enteredCode;
    bool m_busy = false;
};
