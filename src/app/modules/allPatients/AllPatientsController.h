#pragma once
// The patient register: the clinic's active patients, 30 a page, searched
// over six fields (and optionally one chosen field), filtered by prescriber,
// registration date and tags. It is also the hub of the patient screens: the
// registration form and its save, the card's actions and the medical
// information form, and the repeat of a past prescription with its bill.
// The registration form (PatientRegistration) and the repeat
// (RepeatPrescription) are classes of their own whose members it forwards.
#include "lockedFiles/tabbedListController.h"
#include "modules/allPatients/PatientRegistration.h"
#include "modules/allPatients/RepeatPrescription.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QVariantList>

class FormAction;
struct Patient;
struct PrescriptionAndPatient;
class ImageUploadState;
class PhoneInput;

class AllPatientsController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllPatientsBinding")
    Q_PROPERTY(QString mainSearchText READ mainSearchText NOTIFY searchStateChanged)
    Q_PROPERTY(QString additionalSearchText READ additionalSearchText NOTIFY searchStateChanged)
    Q_PROPERTY(QString additionalSearchField READ additionalSearchField NOTIFY searchStateChanged)
    Q_PROPERTY(bool isAdditionalSearchVisible READ isAdditionalSearchVisible NOTIFY isAdditionalSearchVisibleChanged)
    Q_PROPERTY(QStringList tagFilter READ tagFilter NOTIFY tagFilterChanged)
    Q_PROPERTY(QString baseRoute READ baseRoute CONSTANT)
    // The registration form's state (reset at every opening).
    Q_PROPERTY(QString birthDateLabel READ birthDateLabel WRITE setBirthDateLabel NOTIFY formStateChanged)
    Q_PROPERTY(bool fileNumberEditable READ fileNumberEditable NOTIFY formStateChanged)
    Q_PROPERTY(bool whatsappEnteredSeparately READ whatsappEnteredSeparately NOTIFY formStateChanged)
    Q_PROPERTY(QString whatsappTargetText READ whatsappTargetText NOTIFY formStateChanged)
    Q_PROPERTY(bool registerMessageAllowed READ registerMessageAllowed NOTIFY formStateChanged)
    Q_PROPERTY(QString favourOf READ favourOf NOTIFY formStateChanged)
    Q_PROPERTY(QStringList formTags READ formTags NOTIFY formStateChanged)
    Q_PROPERTY(PhoneInput* contactPhone READ contactPhone CONSTANT)
    Q_PROPERTY(PhoneInput* whatsappPhone READ whatsappPhone CONSTANT)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)
    // The repeat: the picker's entries, and what the repeat form's
    // prescription card and bill summary show.
    Q_PROPERTY(QStringList repeatChoices READ repeatChoices NOTIFY repeatChanged)
    Q_PROPERTY(int repeatChoice READ repeatChoice NOTIFY repeatChanged)
    Q_PROPERTY(bool repeatPickerOpen READ repeatPickerOpen NOTIFY repeatChanged)
    Q_PROPERTY(QVariantList calculationSummary READ calculationSummary NOTIFY calculationChanged)
    Q_PROPERTY(QString medicineNote READ medicineNote NOTIFY repeatChanged)
    Q_PROPERTY(bool canEditMedicine READ canEditMedicine NOTIFY repeatChanged)
    Q_PROPERTY(bool isMedicineEditing READ isMedicineEditing NOTIFY isMedicineEditingChanged)

public:
    explicit AllPatientsController(QObject* parent = nullptr);
    ~AllPatientsController() override;

    static AllPatientsController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/all-patients"); }
    // The patient fields the additional search may name.
    static const QStringList& allowedSearchFields();

    QString mainSearchText() const { return m_mainSearchText; }
    QString additionalSearchText() const { return m_additionalSearchText; }
    QString additionalSearchField() const { return m_additionalSearchField; }
    bool isAdditionalSearchVisible() const { return m_isAdditionalSearchVisible; }
    QStringList tagFilter() const { return m_tagFilter; }

    // Recomputes the tab title and reloads the shown tab from page 1.
    Q_INVOKABLE void filterHelper();
    // The search fields: typing keeps the text; an emptied field reloads.
    Q_INVOKABLE void mainSearchEdited(const QString& text);
    Q_INVOKABLE void additionalSearchEdited(const QString& text);
    // A submitted search field reloads from page 1.
    Q_INVOKABLE void submitSearch();
    // The field choice of the additional search (stored); reloads only with
    // an additional text.
    Q_INVOKABLE void chooseAdditionalField(const QString& field);
    // A tag chip: adds or removes the tag, then reloads.
    Q_INVOKABLE void toggleTag(const QString& tagId);
    // The filter drawer's controls (shared filters of the app-wide state).
    Q_INVOKABLE void choosePrescriberFilter(const QString& staffId);
    Q_INVOKABLE void chooseDateFilter(const QString& kind);
    Q_INVOKABLE void chooseDateRange(const QString& from, const QString& to);
    // The "Additional Search" check box of narrow windows.
    Q_INVOKABLE void toggleAdditionalSearch();
    // The window width once the screen shows: wide windows always show the
    // additional search.
    Q_INVOKABLE void applyWindowWidth(int width);

    // ---- the registration form (PatientRegistration) ----
    PatientRegistration* registration() const { return m_registration; }
    QString birthDateLabel() const { return m_registration->birthDateLabel(); }
    void setBirthDateLabel(const QString& label) { m_registration->setBirthDateLabel(label); }
    bool fileNumberEditable() const { return m_registration->fileNumberEditable(); }
    bool whatsappEnteredSeparately() const { return m_registration->whatsappEnteredSeparately(); }
    QString whatsappTargetText() const { return m_registration->whatsappTargetText(); }
    bool registerMessageAllowed() const { return m_registration->registerMessageAllowed(); }
    QString favourOf() const { return m_registration->favourOf(); }
    QStringList formTags() const { return m_registration->formTags(); }
    PhoneInput* contactPhone() const { return m_registration->contactPhone(); }
    PhoneInput* whatsappPhone() const { return m_registration->whatsappPhone(); }
    ImageUploadState* imageUpload() const { return m_registration->imageUpload(); }
    // The courier address takes the form's address.
    Q_INVOKABLE void copyAddressToCourier() { m_registration->copyAddressToCourier(); }
    // The register-message check box follows the clinic's setting while a
    // message may be sent, else it is cleared.
    Q_INVOKABLE void whatsappOnRegister() { m_registration->whatsappOnRegister(); }
    // The body of the registration save from the saved form values (the
    // "customize/newPatient" body or the update's "useData" without
    // "profileImage").
    json::Json patientBody(const json::Json& values) const { return m_registration->patientBody(values); }

    // ---- the patient card's actions (row index of the loaded patients) ----
    // The booking manager: "RECEPTION" or "PHONE-CALL", check in now or not.
    Q_INVOKABLE void openBookingManager(int row, const QString& bookedVia, bool checkInNow);
    // A consultation without a booking, unless the patient has an active
    // visit today ("Already in OPD").
    Q_INVOKABLE void startDirectConsultation(int row);
    QCoro::Task<> directConsultation(QString patientId);
    // Prescription history, media, ledger: "/patient-prescriptions", ...
    Q_INVOKABLE void openPatientChild(int row, const QString& childPath);
    Q_INVOKABLE void repeatPrescription(int row);
    Q_INVOKABLE void editPatient(int row);
    Q_INVOKABLE void callPatient(int row);
    Q_INVOKABLE void openWhatsAppChat(int row);
    // The patient's WhatsApp text: code and number, or empty without a number.
    Q_INVOKABLE QString whatsAppNumber(int row) const;
    // "N Yrs" age line parts.
    Q_INVOKABLE int ageYears(int row) const;
    // Fills the clipboard template (index in the app-wide list) for the
    // patient and copies it; "Copied: " and its title follow.
    Q_INVOKABLE void copyPatientTemplate(int row, int templateIndex);
    // The arguments of the booking manager for a patient (route arguments).
    static QVariantMap bookingArguments(const QVariantMap& patient, const QString& bookedVia, bool checkInNow);

    // ---- medical information ----
    // Loads the patient's complaints and history and opens them on the form
    // page ("No Data Found" without a record).
    Q_INVOKABLE void editMedicalInfo(int row);
    QCoro::Task<> loadMedicalInfo(QString patientId, QString patientName);
    // Validates and writes back the complaints document and the history.
    QCoro::Task<> saveMedicalData(QString patientId);
    FormModel* medicalForm() const { return m_medicalForm; }
    void openMedicalForm(const json::Json& answer, const QString& patientId, const QString& patientName);

    // ---- the repeat prescription (RepeatPrescription) ----
    static inline int& repeatCalculationDelayMs = RepeatPrescription::calculationDelayMs;
    RepeatPrescription* repeat() const { return m_repeat; }
    QCoro::Task<> chooseRepeatPrescription(QString patientId) { return m_repeat->chooseRepeatPrescription(std::move(patientId)); }
    Q_INVOKABLE void chooseRepeatVisit(int index) { m_repeat->chooseRepeatVisit(index); }
    Q_INVOKABLE bool proceedRepeat() { return m_repeat->proceedRepeat(); }
    Q_INVOKABLE void cancelRepeatPicker() { m_repeat->cancelRepeatPicker(); }
    bool repeatPickerOpen() const { return m_repeat->repeatPickerOpen(); }
    void repeatMedicine() { m_repeat->repeatMedicine(); }
    Q_INVOKABLE void initCalculation(bool autoFillAmount = false) { m_repeat->initCalculation(autoFillAmount); }
    QCoro::Task<> saveRepeatMedicine() { return m_repeat->saveRepeatMedicine(); }
    Q_INVOKABLE void toggleMedicineEditing() { m_repeat->toggleMedicineEditing(); }
    // The multiple check of the medicine days: "Only multiples of N are
    // acceptable" for a whole number N does not divide.
    static QString medicineDaysValidator(const QString& value, qint64 unit);

    QStringList repeatChoices() const { return m_repeat->repeatChoices(); }
    int repeatChoice() const { return m_repeat->repeatChoice(); }
    QVariantList calculationSummary() const { return m_repeat->calculationSummary(); }
    QString medicineNote() const { return m_repeat->medicineNote(); }
    bool canEditMedicine() const { return m_repeat->canEditMedicine(); }
    bool isMedicineEditing() const { return m_repeat->isMedicineEditing(); }
    FormModel* repeatForm() const { return m_repeat->repeatForm(); }
    qint64 repeatDayUnit() const { return m_repeat->repeatDayUnit(); }
    double repeatPreviousBalance() const { return m_repeat->repeatPreviousBalance(); }
    double repeatBillTotal() const { return m_repeat->repeatBillTotal(); }
    const QList<paymentDesk::CalculationFactors>& repeatBillLines() const { return m_repeat->repeatBillLines(); }

signals:
    void repeatChanged();
    void calculationChanged();
    void isMedicineEditingChanged();
    void formStateChanged();
    void copiedSnack(const QString& text);
    void searchStateChanged();
    void isAdditionalSearchVisibleChanged();
    void tagFilterChanged();
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    // The form checks the register's rights.
    friend class PatientRegistration;

    QString m_mainSearchText;
    QString m_additionalSearchText;
    QString m_additionalSearchField;
    bool m_isAdditionalSearchVisible = false;
    QStringList m_tagFilter;
    PatientRegistration* m_registration = nullptr;
    FormModel* m_medicalForm = nullptr;
    QPointer<FormAction> m_medicalSave;

    RepeatPrescription* m_repeat = nullptr;
};
