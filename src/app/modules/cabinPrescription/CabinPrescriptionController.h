#pragma once
// The doctor's consultation of one visit: opens the visit in the cabin,
// holds the prescription being written (medicine lines, rubrics, the
// prescription and billing forms, the complaints in the app-wide note
// editor), the patient's billing head, the four lists of the bottom tabs
// (earlier visits, written pages, before and after reports) with the writing
// pad, the profile-link dialog, and saves the prescription.
//
// Route arguments (texts): "callBack" (the calling list's route, "?tab=" and
// its tab), "initiator" ("/cabin-waiting" or "/all-patients"), "patientId",
// "appointId" (empty for a direct visit).
//
// The list tabs follow the list contract (TabbedListController): tab index 0
// history, 1 written pages, 2 before reports, 3 after reports; bottom tab i
// (1..4) shows list tab i - 1. The consultation uploads (consultUploads)
// work on it as an UploadingScreen.
#include "dataModels/patient.h"
#include "dataModels/prescription_patient.h"
#include "framework/TabController.h"
#include "lockedFiles/consultUploads.h"
#include "modules/cabinPrescription/ConsultationBaseController.h"
#include "pad/PadController.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <optional>


// The values a prescription save sends, gathered from the controller, the
// forms and the app-wide state (see prescriptionSaveBody).
struct PrescriptionSaveInputs {
    QString appointId;
    QString patientId;
    cabinPrescription::PrescriptionEntries entries;
    QString staffId;
    QString nowTime; // "HH:mm"
    QString today;   // "yyyy-MM-dd"
    bool isReviewOnly = false;
    QString complaints; // Delta JSON text
    std::optional<QString> history; // sent only from the History tab
    QString priceHead;
    double priceValue = 0;
    double discount = 0;
    double dayPrice = 0;
    QString profileId;  // _id of the visit's patient
    QString prescriber; // the patient's prescriber
};

// The body of "customize/savePrescription", keys in the service's order.
json::Json prescriptionSaveBody(const PrescriptionSaveInputs& in);

class CabinPrescriptionController : public ConsultationBaseController, public UploadingScreen {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by its binding")
    Q_PROPERTY(int selectedIndex READ selectedIndex WRITE setSelectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QVariantList bottomTabs READ bottomTabs CONSTANT)
    Q_PROPERTY(TabController* tabBottomController READ tabBottomController CONSTANT)
    Q_PROPERTY(QString initiator READ initiator NOTIFY initiatorChanged)
    Q_PROPERTY(QString displayTimelineImage READ displayTimelineImage NOTIFY useProfileDataChanged)
    Q_PROPERTY(QString patientHistory READ patientHistory NOTIFY patientHistoryChanged)
    Q_PROPERTY(qint64 medicineDaysMultiple READ medicineDaysMultiple NOTIFY billingChanged)
    Q_PROPERTY(QString priceHeadName READ priceHeadName NOTIFY billingChanged)
    Q_PROPERTY(QString billingPriceHead READ billingPriceHead NOTIFY billingChanged)
    Q_PROPERTY(double priceValue READ priceValue WRITE setPriceValue NOTIFY billingChanged)
    Q_PROPERTY(double dayPrice READ dayPrice WRITE setDayPrice NOTIFY billingChanged)
    Q_PROPERTY(double discount READ discount WRITE setDiscount NOTIFY billingChanged)
    Q_PROPERTY(double patientBalance READ patientBalance NOTIFY billingChanged)
    Q_PROPERTY(QString selectedPatientType READ selectedPatientType WRITE setSelectedPatientType NOTIFY selectedPatientTypeChanged)
    Q_PROPERTY(bool updateFileNumber READ updateFileNumber WRITE setUpdateFileNumber NOTIFY updateFileNumberChanged)
    Q_PROPERTY(QVariantMap lastCabinDoseCard READ lastCabinDoseCard NOTIFY cardsChanged)
    Q_PROPERTY(QVariantMap patientInfoCard READ patientInfoCard NOTIFY cardsChanged)
    Q_PROPERTY(RecordListModel* beforeReportDays READ beforeReportDays CONSTANT)
    Q_PROPERTY(RecordListModel* afterReportDays READ afterReportDays CONSTANT)
    Q_PROPERTY(PadController* signatureController READ signatureController NOTIFY signatureControllerChanged)
    Q_PROPERTY(int penColorIndex READ penColorIndex NOTIFY signatureControllerChanged)
    Q_PROPERTY(bool isSavingSignature READ isSavingSignature WRITE setIsSavingSignature NOTIFY isSavingSignatureChanged)
    Q_PROPERTY(QString writingImageName READ writingImageName WRITE setWritingImageName NOTIFY writingImageNameChanged)
    Q_PROPERTY(QString mediaFolder READ mediaFolder CONSTANT)
    Q_PROPERTY(bool isFileUploading READ isFileUploading WRITE setIsFileUploading NOTIFY isFileUploadingChanged)
    Q_PROPERTY(QString profileLink READ profileLink NOTIFY profileLinkChanged)
    Q_PROPERTY(bool isProfileLinkDialogOpen READ isProfileLinkDialogOpen NOTIFY profileLinkDialogChanged)
    Q_PROPERTY(QString patientInfoText READ patientInfoText NOTIFY patientInfoTextChanged)
    Q_PROPERTY(bool isReviewOnly READ isReviewOnly WRITE setIsReviewOnly NOTIFY isReviewOnlyChanged)
    Q_PROPERTY(FormModel* billingForm READ billingForm CONSTANT)
    Q_PROPERTY(QString billingFormKey READ billingFormKey CONSTANT)
    Q_PROPERTY(FormModel* profileLinkForm READ profileLinkForm CONSTANT)
    Q_PROPERTY(QString profileLinkFormKey READ profileLinkFormKey CONSTANT)
    Q_PROPERTY(QString currentPatientTypeName READ currentPatientTypeName NOTIFY useProfileDataChanged)
    // The patient types a patient can be moved to: [{value, text}], no
    // temporary series.
    Q_PROPERTY(QVariantList patientTypeChoices READ patientTypeChoices NOTIFY useProfileDataChanged)
public:
    static inline const QString route = QStringLiteral("/v2-dashboard/cabin-prescription");

    explicit CabinPrescriptionController(QObject* parent = nullptr);
    ~CabinPrescriptionController() override;

    int selectedIndex() const override { return m_selectedIndex; }
    void setSelectedIndex(int index);
    QVariantList bottomTabs() const { return m_bottomTabs; }
    TabController* tabBottomController() const { return m_tabBottomController; }
    QString initiator() const { return m_initiator; }
    // The patient's photo address, or the placeholder picture's.
    QString displayTimelineImage() const;
    QString patientHistory() const { return m_patientHistory; }
    QString priceHeadName() const { return m_priceHeadName; }
    QString billingPriceHead() const { return m_billingPriceHead; }
    double priceValue() const { return m_priceValue; }
    void setPriceValue(double value);
    double dayPrice() const { return m_dayPrice; }
    void setDayPrice(double value);
    double discount() const { return m_discount; }
    void setDiscount(double value);
    double patientBalance() const { return m_patientBalance; }
    QString selectedPatientType() const { return m_selectedPatientType; }
    void setSelectedPatientType(const QString& id);
    bool updateFileNumber() const { return m_updateFileNumber; }
    void setUpdateFileNumber(bool value);
    QVariantMap lastCabinDoseCard() const { return m_lastCabinDoseCard; }
    QVariantMap patientInfoCard() const { return m_patientInfoCard; }
    RecordListModel* beforeReportDays() const { return m_beforeReportDays; }
    RecordListModel* afterReportDays() const { return m_afterReportDays; }
    PadController* signatureController() const { return m_signatureController; }
    int penColorIndex() const { return m_penColorIndex; }
    bool isSavingSignature() const { return m_isSavingSignature; }
    void setIsSavingSignature(bool value) override;
    QString writingImageName() const { return m_writingImageName; }
    void setWritingImageName(const QString& name) override;
    QString mediaFolder() const { return QStringLiteral("documents"); }
    bool isFileUploading() const { return m_isFileUploading; }
    void setIsFileUploading(bool value) override;
    QString profileLink() const { return m_profileLink; }
    bool isProfileLinkDialogOpen() const { return m_profileLinkDialogOpen; }
    QString patientInfoText() const { return m_patientInfoText; }
    bool isReviewOnly() const { return m_isReviewOnly; }
    void setIsReviewOnly(bool value);
    FormModel* billingForm() const { return m_billingForm; }
    QString billingFormKey() const;
    FormModel* profileLinkForm() const { return m_profileLinkForm; }
    QString profileLinkFormKey() const;
    QString currentPatientTypeName() const;
    QVariantList patientTypeChoices() const;

    // ---- opening ----
    QCoro::Task<> fetchInitData();
    QCoro::Task<bool> prepareAppointment(json::Json answer);

    // ---- medicine lines, billing head, patient type ----
    Q_INVOKABLE void addMedicineSlot(const QString& medicineTypeId);
    void addMedicineSlot(const MedicineType& type);
    void addPrefilledMedicineSlot(const Medicine& medicine);
    QCoro::Task<bool> setPriceHead(QString caller);
    Q_INVOKABLE void toggleChronic();
    // "Add New": a line of the type chosen in "Add More" (not for a review).
    Q_INVOKABLE void addNewMedicine();
    // "Update" of the patient-type dialog: refuses no type and the current
    // type with a toast (false: the dialog stays), else starts toggleChronic
    // and is true.
    Q_INVOKABLE bool confirmPatientType();
    QCoro::Task<> toggleChronicTask();


    // ---- saving ----
    QCoro::Task<> saveFormDataTask() override;

    // ---- bottom tabs, pad, media ----
    // A tap on bottom tab i: selects it; on the History tab the form's
    // "history" field takes patientHistory half a second later; on the
    // Writing Pad tab the view is asked to show the pad then.
    Q_INVOKABLE void selectBottomTab(int index);
    // A pen swatch: stores the index as "strokeColor" and starts an empty pad
    // with that pen.
    Q_INVOKABLE void choosePenColor(int index);
    // The pad's save: nothing for an empty pad; otherwise the drawing as a
    // PNG of the size starts the upload of the written page. False when
    // nothing was uploaded.
    Q_INVOKABLE bool saveWritingPad(int width, int height);
    Q_INVOKABLE void saveWritingData() override;
    QCoro::Task<> saveWritingDataTask();
    Q_INVOKABLE void saveMediaData(const QString& fileName) override;
    QCoro::Task<> saveMediaDataTask(QString fileName);
    // The delete of a media row of list tab 1 (pages), 2 or 3 (reports).
    Q_INVOKABLE void deleteMedia(int tab, const QString& mediaId);
    QCoro::Task<> deleteMediaTask(int tab, QString mediaId);
    // The prefill of a history row (a visit of tab1Data by id).
    Q_INVOKABLE void prefillFromHistory(const QString& visitId);
    void prefillFromVisit(const PrescriptionAndPatient& visit);
    // The history row's prescriber: the staff member's name, or "Doctor".
    Q_INVOKABLE QString prescriberName(const QString& staffId) const;

    // ---- rows of the bottom tabs, as the view shows them ----
    // A history row: {id, daysAgo, prescriber, entryType, day, monthYear,
    // visitDetails, medicines [texts], medicineNote, vitals [texts, empty when
    // every vital is empty], rubrics [texts], daysText, isReviewOnly}.
    Q_INVOKABLE QVariantMap historyRow(int index) const;
    // A written page: {id, date, address}.
    Q_INVOKABLE QVariantMap writingRow(int index) const;
    // The day groups of list tab 2 or 3: [{title, items [{id, address,
    // remarks}]}].
    Q_INVOKABLE QVariantList reportDays(int tab) const;

    // ---- patient card, profile link ----
    // Copies patientInfoText; "Patient Info Copied" 100 ms later.
    Q_INVOKABLE void copyPatientInfo();
    // The card's "Visit": opens profileLink (http and https only).
    Q_INVOKABLE void visitProfileLink();
    Q_INVOKABLE void addProfileLink();
    Q_INVOKABLE void cancelProfileLink();
    Q_INVOKABLE void updateProfileLink();
    QCoro::Task<> updateProfileLinkTask();


signals:
    void initiatorChanged();
    void selectedIndexChanged();
    void patientHistoryChanged();
    void billingChanged();
    void selectedPatientTypeChanged();
    void updateFileNumberChanged();
    void cardsChanged();
    void signatureControllerChanged();
    void isSavingSignatureChanged();
    void writingImageNameChanged();
    void isFileUploadingChanged();
    void profileLinkChanged();
    void profileLinkDialogChanged();
    void patientInfoTextChanged();
    void isReviewOnlyChanged();
    // The view scrolls the writing pad into view.
    void showWritingPadRequested();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;
    void startTabs() override;
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

private:
    void setProfile(std::optional<Patient> profile);
    void buildPrescriptionForm();
    void buildBillingForm();
    // The billing form's entries into the billing members.
    void takeBillingValues();
    // The prescription form follows a changed value: the recall date the
    // medicine days, the chosen medicine type "Add More".
    void followPrescriptionForm(const QString& name);
    void relabelDays();
    void applyComplaints(const QString& stored);
    void copyTemplate(bool firstVisit);
    void runProfileLinkSteps(bool firstVisit);
    void regroupDays(int tab);
    void replacePad(int colorIndex);

    int m_selectedIndex = 0;
    QVariantList m_bottomTabs;
    QPointer<TabController> m_tabBottomController;
    QString m_initiator;
    QString m_patientHistory;
    QString m_priceHeadName;
    QString m_billingPriceHead;
    double m_priceValue = 0;
    double m_dayPrice = 0;
    double m_discount = 0;
    double m_patientBalance = 0;
    QString m_selectedPatientType;
    bool m_updateFileNumber = true;
    QVariantMap m_lastCabinDoseCard;
    QVariantMap m_patientInfoCard;
    RecordListModel* m_beforeReportDays = nullptr;
    RecordListModel* m_afterReportDays = nullptr;
    PadController* m_signatureController = nullptr;
    int m_penColorIndex = 0;
    bool m_isSavingSignature = false;
    QString m_writingImageName;
    bool m_isFileUploading = false;
    QString m_profileLink;
    bool m_profileLinkDialogOpen = false;
    bool m_profileLinkSaving = false;
    QString m_patientInfoText;
    bool m_isReviewOnly = false;
    FormModel* m_billingForm = nullptr;
    FormModel* m_profileLinkForm = nullptr;
    bool m_syncingBilling = false;
};
