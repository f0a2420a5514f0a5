#pragma once
// The second screen of registering a clinic: the user types the one-time code
// sent to the master contact, and it is compared with the code of the code
// request. A matching code leads on to the clinic form, which also sends the
// code to the service (so that the service can check it too).
#include "modules/_auth/AuthScreenController.h"

#include <QString>
#include <QVariantMap>

class SignUpOtpController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
public:
    explicit SignUpOtpController(QObject* parent = nullptr);

    // The code field's text after each change.
    Q_INVOKABLE void setEnteredCode(const QString& code);
    // "VERIFY", and the code field once its last box is filled.
    Q_INVOKABLE void saveFormData();

    // The route arguments handed on to the clinic form under this key hold the
    // code as typed.
    static inline const QString enteredCodeKey = QStringLiteral("otp");

signals:
    // A wrong code: the boxes shake.
    void shake();

protected:
    void onReady() override;
    void onClose() override;

private:
    void _validateInitialState();
    bool _validateOtp();
    void _processOtpVerification();

    QString m_enteredCode;
    bool m_isBusy = false;
};
