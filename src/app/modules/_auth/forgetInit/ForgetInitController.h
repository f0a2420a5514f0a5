#pragma once
// The first screen of resetting a forgotten password: the clinic's master
// contact and the staff member's own contact. The service sends a one-time
// code on WhatsApp and answers with it and the staff member's id, which the
// sign-up state of the app-wide state keeps for the next two screens.
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "modules/_auth/AuthScreenController.h"
#include "phone/PhoneInput.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ForgetInitController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(PhoneInput* phoneInput READ phoneInput CONSTANT)
    Q_PROPERTY(FormModel* form READ form CONSTANT)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
public:
    explicit ForgetInitController(QObject* parent = nullptr);

    // The "Master Contact" field's value.
    PhoneInput* phoneInput() const { return m_phone; }
    // The form holding "staffContact".
    FormModel* form() const { return m_form; }
    QString builderFormKey() const;
    bool isBusy() const { return m_busy; }

    // "Send OTP": validates the form, and only a valid one reaches saveFormData.
    Q_INVOKABLE void submit();
    // The application bar's back arrow: back to the sign-in screen.
    Q_INVOKABLE void returnToSignIn();

    // Asks the service for a code; does nothing while a request runs.
    void saveFormData();

    // The request body: "skipMiddleWare", then the phone data, then the user
    // contact, in this order.
    static json::Json requestBody(const QVariantMap& phoneData, const QString& staffContact);

signals:
    void isBusyChanged();

protected:
    void onClose() override;

private:
    void setBusy(bool value);
    QCoro::Task<> requestCode();
    bool _validatePhoneNumber() const;
    QVariantMap _preparePhoneData() const;
    QCoro::Task<json::Json> _submitForgotPasswordRequest(QVariantMap phoneData);
    void _handleSuccessResponse(const json::Json& answer, const QVariantMap& phoneData);
    static void _handleError();

    PhoneInput* m_phone;
    FormModel* m_form;
    bool m_busy = false;
};
