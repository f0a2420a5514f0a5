#pragma once
// The last screen of registering a clinic: the clinic's name, e-mail address,
// address, state, country and an optional referral code. The service creates
// the account for the id of the code request; the flow then ends on the
// sign-in screen. A master contact in India gets the list of Indian states
// and "India" as the country to start with.
#include "json/Json.h"
#include "lockedFiles/formModel.h"
#include "modules/_auth/AuthScreenController.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QVariantMap>

class SignUpFormController : public AuthScreenController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the route binding")
    Q_PROPERTY(FormModel* form READ form CONSTANT)
    // The master contact's calling code is India's ("91").
    Q_PROPERTY(bool isIndia READ isIndia NOTIFY isIndiaChanged)
    // Set while the sign-up request runs.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
public:
    explicit SignUpFormController(QObject* parent = nullptr);

    // The form's fields, in the order they are shown and sent.
    static const QStringList& fieldNames();

    FormModel* form() const { return m_form; }
    QString builderFormKey() const { return m_form->formKey(); }
    bool isIndia() const { return m_isIndia; }
    bool isBusy() const { return m_isBusy; }

    // "SIGN UP": validates the form (focus to the first invalid field) and,
    // when it is valid, creates the account.
    Q_INVOKABLE void signUp();
    // Creates the account from a valid form; does nothing while a request
    // runs. Reached through commonUtils::outerPageValidation.
    void saveFormData();

signals:
    void isIndiaChanged();
    void isBusyChanged();

protected:
    void onInit() override;
    void onReady() override;

private:
    void setBusy(bool busy);
    void _initializeArgs();
    void _checkCountry();
    void _buildForm();
    void _validateStaffId();
    bool _validateForm();
    QCoro::Task<> _submit();
    QCoro::Task<json::Json> _submitFormData();
    void _handleSuccessResponse(const json::Json& answer);
    void _handleError();

    FormModel* m_form;
    // The master contact ("countryCode", "regContact") of the first screen.
    QVariantMap m_args;
    // The code typed on the second screen, sent last as "otp".
    QString m_enteredCode;
    bool m_isIndia = false;
    bool m_isBusy = false;
};
