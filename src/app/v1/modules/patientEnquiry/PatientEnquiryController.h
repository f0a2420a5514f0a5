#pragma once
// The enquiries that prospective patients left with the clinic, and the form
// that registers an enquiry as a patient. A second tab, "Medicine Repeat",
// has no records of its own and shows the empty panel.
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QtQml/qqmlregistration.h>

class ImageUploadState;

namespace v1 {

class GlobalController;
struct MemberEnquiry;

class PatientEnquiryController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PatientEnquiryBinding")
    Q_PROPERTY(QString birthDateLabel READ birthDateLabel NOTIFY formStateChanged)
    Q_PROPERTY(bool isFileNumberEditable READ isFileNumberEditable NOTIFY formStateChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)
public:
    static inline const QString listRoute = QStringLiteral("/dashboard/patient-enquiry");

    explicit PatientEnquiryController(QObject* parent = nullptr);
    ~PatientEnquiryController() override;

    QString birthDateLabel() const { return m_birthDateLabel; }
    bool isFileNumberEditable() const { return m_isFileNumberEditable; }
    ImageUploadState* imageUpload() const { return m_imageUpload; }

    // The row's phone button: the contact exactly as stored, no country code.
    Q_INVOKABLE void callEnquiry(const QString& contact) const;

    // The body of the registration of the open form (tests read it).
    json::Json registrationBody(const json::Json& values) const;

signals:
    void formStateChanged();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override;
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    GlobalController* gc() const;
    void buildForm(const MemberEnquiry& enquiry);
    void onFormValueChanged(const QString& name);
    QCoro::Task<> saveRegistration();

    QString m_birthDateLabel = QStringLiteral("Date Of Birth");
    bool m_isFileNumberEditable = false;
    ImageUploadState* m_imageUpload;
    QPointer<FormAction> m_saveAction;
};

} // namespace v1
