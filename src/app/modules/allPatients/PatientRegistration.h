#pragma once
// The patient register's registration form: a patient's add and edit form on
// the generic form page, its phone rules, type-aheads and WhatsApp mark, and
// the save with what follows a new patient (the clipboard template, the chat,
// the booking). The register owns one and forwards the members that its
// view and the form's cells read.
#include "json/Json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>

class AllPatientsController;
class FormAction;
class ImageUploadState;
class PhoneInput;
struct Patient;

class PatientRegistration : public QObject {
    Q_OBJECT
public:
    explicit PatientRegistration(AllPatientsController& list);
    ~PatientRegistration() override;

    QString birthDateLabel() const { return m_birthDateLabel; }
    void setBirthDateLabel(const QString& label);
    bool fileNumberEditable() const { return m_fileNumberEditable; }
    bool whatsappEnteredSeparately() const { return m_whatsappEnteredSeparately; }
    QString whatsappTargetText() const { return m_whatsappTargetText; }
    bool registerMessageAllowed() const { return m_registerMessageAllowed; }
    QString favourOf() const { return m_favourOf; }
    QStringList formTags() const { return m_formTags; }
    PhoneInput* contactPhone() const { return m_contactPhone; }
    PhoneInput* whatsappPhone() const { return m_whatsappPhone; }
    ImageUploadState* imageUpload() const { return m_imageUpload; }

    // The add ("NEW") or edit ("EDIT", of the listed patient `editReference`)
    // form on the generic form page, with the right it needs.
    void open(const QString& formMode, const QString& editReference);
    QCoro::Task<> savePatient();
    void copyAddressToCourier();
    void whatsappOnRegister();
    json::Json patientBody(const json::Json& values) const;

signals:
    void formStateChanged();

private:
    QString clinicRegion() const;
    void reset();
    void build(const Patient* patient);
    void setWhatsappTargetText(const QString& text);
    void setFileNumberEditable(bool editable);
    void onValueChanged(const QString& name);
    void onAction(const QString& name, const QString& action);
    void onContactChanged();
    void onWhatsappChanged();
    void afterPhoneRule();
    QCoro::Task<> suggest(QString cellName, QString text);

    AllPatientsController& m_list;
    QString m_birthDateLabel = QStringLiteral("Date Of Birth");
    bool m_fileNumberEditable = false;
    bool m_whatsappEnteredSeparately = false;
    QString m_whatsappTargetText;
    bool m_registerMessageAllowed = false;
    QString m_favourOf = QStringLiteral("S/O");
    QStringList m_formTags;
    bool m_programmaticPhone = false; // changes made here run no phone rule
    PhoneInput* m_contactPhone = nullptr;
    PhoneInput* m_whatsappPhone = nullptr;
    ImageUploadState* m_imageUpload = nullptr;
    QPointer<FormAction> m_patientSave;
};
