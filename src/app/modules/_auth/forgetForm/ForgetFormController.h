#pragma once
// The last screen of resetting a forgotten password: the new password, twice.
// The service stores it for the staff member whose code was verified; the
// flow then ends on the sign-in screen with the sign-up state cleared.
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "modules/_auth/AuthScreenController.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class ForgetFormController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(FormModel* form READ form CONSTANT)
    // "countryCode", "regContact" and the code as typed ("otp"), from the
    // code screen.
    Q_PROPERTY(QVariantMap routeArguments READ routeArguments NOTIFY routeArgumentsChanged)
    // Hides the text of both password fields.
    Q_PROPERTY(bool passwordHidden READ passwordHidden NOTIFY passwordHiddenChanged)
    // The new password as typed: the value the confirmation must equal.
    Q_PROPERTY(QString newPassword READ newPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
public:
    explicit ForgetFormController(QObject* parent = nullptr);

    FormModel* form() const { return m_form; }
    QString builderFormKey() const;
    QVariantMap routeArguments() const { return m_routeArguments; }
    bool passwordHidden() const { return m_passwordHidden; }
    QString newPassword() const { return m_newPassword; }
    bool isBusy() const { return m_busy; }

    // The eye of either field: shows or hides both.
    Q_INVOKABLE void togglePasswordHidden();
    // "Set New Password": validates the form, and only a valid one reaches
    // saveFormData.
    Q_INVOKABLE void submit();

    // Sends the new password; does nothing while a request runs.
    void saveFormData();

    // The request body, keys in this order: "skipMiddleWare", "staffId", the
    // two passwords, "countryCode", "regContact", "otp".
    static json::Json requestBody(const QString& staffId, const QString& newPassword, const QString& confirmation,
        const QVariantMap& routeArguments);

signals:
    void routeArgumentsChanged();
    void passwordHiddenChanged();
    void newPasswordChanged();
    void isBusyChanged();

protected:
    void onInit() override;
    void onReady() override;

private:
    void setBusy(bool value);
    void setNewPassword(const QString& text);
    void _validateAndInitialize();
    bool _isValidStaffId() const;
    bool _validateForm();
    QCoro::Task<> _processSaveRequest();
    static void _handleSuccess(const json::Json& answer);
    static void _resetGlobalState();
    static void _handleError();

    FormModel* m_form;
    QVariantMap m_routeArguments;
    bool m_passwordHidden = true;
    QString m_newPassword;
    bool m_busy = false;
};
