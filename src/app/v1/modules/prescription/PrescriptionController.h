#pragma once
// The v1 prescription of one visit: opened from the cabin queue ("Cabin",
// "Cabin Case") or from a register row ("Direct", "TOPD"). It tells the
// service that the visit entered the cabin, prefills the medicines of the
// previous medicine visit, applies the charge rule, fills the patient-info
// text from a clipboard template, opens the patient's profile link, and
// saves the prescription with the visit's check-out.
//
// Route arguments (texts): "callBack" (the opener's route, "?tab=" and its
// tab), "useProfileId", "entryType", "appointId" ("" from the register).
#include "v1/modules/prescription/PrescriptionBaseController.h"

namespace v1 {

// The base is named with its namespace, so that the views see its members.
class PrescriptionController : public v1::PrescriptionBaseController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PrescriptionBinding")
    Q_PROPERTY(QString profileLinkText READ profileLinkText NOTIFY profileLinkTextChanged)
    Q_PROPERTY(QString patientInfoText READ patientInfoText NOTIFY patientInfoTextChanged)
    // The clinic keeps profile links.
    Q_PROPERTY(bool showProfileLink READ showProfileLink NOTIFY argumentsChanged)
    Q_PROPERTY(FormModel* profileLinkForm READ profileLinkForm CONSTANT)
    Q_PROPERTY(bool isProfileLinkDialogOpen READ isProfileLinkDialogOpen NOTIFY profileLinkDialogChanged)

public:
    static inline const QString route = QStringLiteral("/dashboard/prescription");

    explicit PrescriptionController(QObject* parent = nullptr);

    QString profileLinkText() const { return m_profileLinkText; }
    QString patientInfoText() const { return m_patientInfoText; }
    bool showProfileLink() const;
    FormModel* profileLinkForm() const { return m_profileLinkForm; }
    bool isProfileLinkDialogOpen() const { return m_profileLinkDialogOpen; }

    QCoro::Task<> fetchInitData() override;
    QCoro::Task<> fetchAppData() override;

    // The "... Prescription" text: copies patientInfoText, then "Patient
    // Info Copied".
    Q_INVOKABLE void copyPatientInfo();
    // Opens profileLinkText in the browser (http and https only).
    Q_INVOKABLE void openProfileLink();
    // The profile-link dialog: opens with the stored link; "Update" sends it.
    Q_INVOKABLE void addProfileLink();
    Q_INVOKABLE void cancelProfileLink();
    Q_INVOKABLE void updateProfileLink();
    QCoro::Task<> updateProfileLinkTask();

signals:
    void profileLinkTextChanged();
    void patientInfoTextChanged();
    void profileLinkDialogChanged();

protected:
    void onReady() override;
    void onClose() override;
    void addSaveKeys(json::Json& body) const override;

private:
    void fillPatientInfo(bool hasEarlierVisits);
    void runProfileLinkSteps(bool hasEarlierVisits);
    // Opens a link taken from stored data: http and https only, another
    // scheme is refused with a warning toast. Throws when the desktop
    // cannot open an accepted link.
    static void openStoredLink(const QString& link);

    QString m_profileLinkText;
    QString m_patientInfoText;
    FormModel* m_profileLinkForm = nullptr;
    bool m_profileLinkDialogOpen = false;
    bool m_profileLinkSaving = false;
};

} // namespace v1
