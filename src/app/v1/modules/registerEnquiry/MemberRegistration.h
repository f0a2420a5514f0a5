#pragma once
// The register's member registration form: a member's add and edit form on
// the generic form page, its phone rules and WhatsApp mark, and the save with
// what follows a new member (the clipboard template, the chat). The register
// owns one and forwards the members that its view and the form's cells read.
#include "json/Json.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>

class FormAction;
class ImageUploadState;
class PhoneInput;
struct TextTemplateValues;

namespace v1 {

class GlobalController;
class RegisterEnquiryController;
struct MemberInfo;

// A member's values for the clinic's text templates.
TextTemplateValues memberTemplateValues(const MemberInfo& member);

class MemberRegistration : public QObject {
    Q_OBJECT
public:
    explicit MemberRegistration(RegisterEnquiryController& list);
    ~MemberRegistration() override;

    QString birthDateLabel() const { return m_birthDateLabel; }
    bool isFileNumberEditable() const { return m_isFileNumberEditable; }
    bool isWhatsAppEdited() const { return m_isWhatsAppEdited; }
    QString whatsAppTarget() const { return m_whatsAppTarget; }
    bool isWhatsAppOnRegisterEnabled() const { return m_isWhatsAppOnRegisterEnabled; }
    QString favourRelation() const { return m_favourRelation; }
    PhoneInput* contactController() const { return m_contact; }
    PhoneInput* whatsAppController() const { return m_whatsApp; }
    ImageUploadState* imageUpload() const { return m_imageUpload; }

    // The add ("NEW") or edit ("EDIT", of the listed member `editReference`)
    // form on the generic form page, with the right it needs.
    void open(const QString& formMode, const QString& editReference);
    QCoro::Task<> saveMember();
    void copyAddressToCourier();
    void whatsappOnRegister();
    json::Json memberSaveBody(const json::Json& values) const;

signals:
    void formStateChanged();

private:
    GlobalController* gc() const;
    QString clinicRegion() const;
    void reset();
    void build(const MemberInfo* member);
    void onValueChanged(const QString& name);
    void onAction(const QString& name, const QString& action);
    void onContactChanged();
    void onWhatsAppChanged();
    void afterPhoneChange();
    void setFileNumberEditable(bool editable);
    void setWhatsAppTarget(const QString& target);

    RegisterEnquiryController& m_list;
    QString m_birthDateLabel = QStringLiteral("Date Of Birth");
    bool m_isFileNumberEditable = false;
    bool m_isWhatsAppEdited = false;
    QString m_whatsAppTarget;
    bool m_isWhatsAppOnRegisterEnabled = true;
    QString m_favourRelation = QStringLiteral("S/O");
    bool m_isNewMember = true;
    bool m_copyingToWhatsApp = false;
    PhoneInput* m_contact;
    PhoneInput* m_whatsApp;
    ImageUploadState* m_imageUpload;
    QPointer<FormAction> m_saveAction;
};

} // namespace v1
