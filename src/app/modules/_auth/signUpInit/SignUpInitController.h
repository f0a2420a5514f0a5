#pragma once
// The first screen of registering a clinic: the clinic's master contact. The
// service sends a one-time code to that number on WhatsApp and answers with
// the code and the new account's id, which the next two screens read from
// the sign-up state of GlobalStateController.
#include "json/Json.h"
#include "modules/_auth/AuthScreenController.h"
#include "phone/PhoneInput.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

class SignUpInitController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    // Set while the code request runs; the contact field is disabled meanwhile.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(PhoneInput* phoneInput READ phoneInput CONSTANT)
public:
    explicit SignUpInitController(QObject* parent = nullptr);

    bool isBusy() const { return m_isBusy; }
    PhoneInput* phoneInput() const { return m_phone; }

    // "Send OTP": asks the service for a code for the master contact. A press
    // while one request runs does nothing.
    Q_INVOKABLE void saveFormData();

signals:
    void isBusyChanged();

protected:
    void onInit() override;
    void onClose() override;

private:
    void setBusy(bool busy);
    QCoro::Task<> _validateAndSubmitForm();
    bool _isValidPhoneNumber() const;
    void _showInvalidPhoneError();
    QVariantMap _preparePhoneData() const;
    QCoro::Task<json::Json> _submitSignUpRequest(QVariantMap phoneData);
    void _handleSuccessResponse(const json::Json& answer, const QVariantMap& phoneData);
    void _handleError();

    PhoneInput* m_phone;
    bool m_isBusy = false;
};
