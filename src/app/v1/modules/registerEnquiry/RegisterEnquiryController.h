#pragma once
// The patient register of the standard edition: members page by page,
// searched by one text over six fields and a second text over one chosen
// field, narrowed by doctor cabin and entry-date range; the member
// registration form with its save (MemberRegistration, whose members it
// forwards), and the medical-information form.
#include "lockedFiles/tabbedListController.h"
#include "v1/modules/registerEnquiry/MemberRegistration.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <QtQml/qqmlregistration.h>

class ImageUploadState;
class PhoneInput;

namespace v1 {

class GlobalController;
struct MemberInfo;
struct Appointment;

class RegisterEnquiryController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by RegisterEnquiryBinding")
    Q_PROPERTY(QString parentBase READ parentBase CONSTANT)
    Q_PROPERTY(QString searchText READ mainSearchText WRITE setMainSearchText NOTIFY searchStateChanged)
    Q_PROPERTY(QString additionalSearchText READ additionalSearchText WRITE setAdditionalSearchText NOTIFY searchStateChanged)
    Q_PROPERTY(QString additionalSearchPattern READ additionalSearchPattern NOTIFY searchStateChanged)
    Q_PROPERTY(bool isAdditionalSearchVisible READ isAdditionalSearchVisible NOTIFY searchStateChanged)
    Q_PROPERTY(int medicineChargeDays READ medicineChargeDays CONSTANT)
    Q_PROPERTY(QString birthDateLabel READ birthDateLabel NOTIFY formStateChanged)
    Q_PROPERTY(bool isFileNumberEditable READ isFileNumberEditable NOTIFY formStateChanged)
    Q_PROPERTY(bool isWhatsAppEdited READ isWhatsAppEdited NOTIFY formStateChanged)
    Q_PROPERTY(QString whatsAppTarget READ whatsAppTarget NOTIFY formStateChanged)
    Q_PROPERTY(bool isWhatsAppOnRegisterEnabled READ isWhatsAppOnRegisterEnabled NOTIFY formStateChanged)
    Q_PROPERTY(QString favourRelation READ favourRelation NOTIFY formStateChanged)
    Q_PROPERTY(PhoneInput* contactController READ contactController CONSTANT)
    Q_PROPERTY(PhoneInput* whatsAppController READ whatsAppController CONSTANT)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)

public:
    static inline const QString baseRoute = QStringLiteral("/dashboard/register-enquiry");
    // The member fields of the main search, in the order of the query.
    static const QStringList searchFields;

    explicit RegisterEnquiryController(QObject* parent = nullptr);
    ~RegisterEnquiryController() override;

    QString parentBase() const { return baseRoute; }
    QString mainSearchText() const { return m_searchText; }
    void setMainSearchText(const QString& text);
    QString additionalSearchText() const { return m_additionalSearchText; }
    void setAdditionalSearchText(const QString& text);
    QString additionalSearchPattern() const { return m_additionalSearchPattern; }
    bool isAdditionalSearchVisible() const { return m_isAdditionalSearchVisible; }
    int medicineChargeDays() const { return m_medicineChargeDays; }
    // ---- the registration form (MemberRegistration) ----
    MemberRegistration* registration() const { return m_registration; }
    QString birthDateLabel() const { return m_registration->birthDateLabel(); }
    bool isFileNumberEditable() const { return m_registration->isFileNumberEditable(); }
    bool isWhatsAppEdited() const { return m_registration->isWhatsAppEdited(); }
    QString whatsAppTarget() const { return m_registration->whatsAppTarget(); }
    bool isWhatsAppOnRegisterEnabled() const { return m_registration->isWhatsAppOnRegisterEnabled(); }
    QString favourRelation() const { return m_registration->favourRelation(); }
    PhoneInput* contactController() const { return m_registration->contactController(); }
    PhoneInput* whatsAppController() const { return m_registration->whatsAppController(); }
    ImageUploadState* imageUpload() const { return m_registration->imageUpload(); }

    // ---- list and filters ----
    // The title from the cabin filter, then tab `selectedTab` from page 1.
    Q_INVOKABLE void filterHelper();
    // The main search box changed: kept; emptied, the list reloads.
    Q_INVOKABLE void searchEdited(const QString& text);
    Q_INVOKABLE void additionalSearchEdited(const QString& text);
    // A search was submitted: tab 1 from page 1.
    Q_INVOKABLE void searchSubmitted();
    // The field of the second search box; stored as the preference, and the
    // list reloads only when the second box holds a text.
    Q_INVOKABLE void patternChosen(const QString& field);
    // The "Additional Search" check box of narrow windows (stored).
    Q_INVOKABLE void additionalSearchToggled(bool visible);
    // The filter drawer: cabin, date kind and range (written app-wide), then
    // filterHelper.
    Q_INVOKABLE void cabinChosen(const QString& staffId);
    Q_INVOKABLE void dateKindChosen(const QString& kind);
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);

    // ---- rows ----
    // The member's age in whole years, from the birth date to now.
    Q_INVOKABLE int ageYearsOf(int row) const;
    // A phone call to "+" country code and contact.
    Q_INVOKABLE void callMember(int row) const;
    // A member page below the register ("/member-profile", ...), with the
    // register as its parent; `selectedTitle` for the media pages.
    Q_INVOKABLE void openMemberPage(int row, const QString& path, const QString& selectedTitle = {}) const;
    Q_INVOKABLE void openWhatsApp(int row) const;
    // The clinic's template at `templateIndex`, filled with the member's data,
    // on the clipboard.
    Q_INVOKABLE void copyTemplate(int row, int templateIndex) const;

    // ---- visit actions (registerVisitActions.cpp) ----
    // "Patient Check-In" and "Telephonic Check-In": refused ("Already in OPD")
    // when the member has an open in-person visit today.
    Q_INVOKABLE void checkInMember(int row, bool telephonic);
    // "Appointment" and "Case Appointment".
    Q_INVOKABLE void giveAppointment(int row, bool caseAppointment);
    // "Direct", the file-number button ("Direct") and "T-OPD" ("TOPD"):
    // refused when the member is checked in today; opens the prescription.
    Q_INVOKABLE void startConsultation(int row, const QString& entryType);
    // "Repeat Prescription": refused ("No Previous Prescription") without one.
    Q_INVOKABLE void repeatPrescription(int row);
    // "Proceed for " and the name (and the file line when the clinic keeps
    // profile links).
    Q_INVOKABLE QString proceedMessage(int row) const;
    static json::Json inOpdTodayQuery(const QString& memberId, const QString& today);
    static json::Json checkedInTodayQuery(const QString& memberId, const QString& today);
    static json::Json anyPrescriptionQuery(const QString& memberId);

    // ---- repeat medicine with billing (registerRepeatMedicine.cpp) ----
    // Opens the repeat form for the selected member (the add right first).
    void repeatMedicine();
    QCoro::Task<> fetchDropData();
    void initCalculation(bool autoFillAmount = false, bool autoFillDays = false);
    QCoro::Task<> saveRepeatMedicine();
    FormModel* repeatForm() const { return m_repeatForm; }

    // ---- forms ----
    Q_INVOKABLE void copyAddressToCourier() { m_registration->copyAddressToCourier(); }
    Q_INVOKABLE void whatsappOnRegister() { m_registration->whatsappOnRegister(); }
    // The medical information of a member of the list (by id): loads the
    // record and opens its form; saveMedicalData is its save.
    Q_INVOKABLE void editMedicalInfo(const QString& memberId);
    QCoro::Task<> loadMedicalInfo(QString memberId, QString memberName);
    QCoro::Task<> saveMedicalData(QString memberId);
    // The value map and body of the member save (tests read them).
    json::Json memberSaveBody(const json::Json& values) const { return m_registration->memberSaveBody(values); }

signals:
    void searchStateChanged();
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
    // The search condition and the text it applied.
    json::Json searchCondition(QString* applied) const;

    QString m_searchText;
    QString m_additionalSearchText;
    QString m_additionalSearchPattern = QStringLiteral("memberContact");
    bool m_isAdditionalSearchVisible = false;
    int m_medicineChargeDays = 1;

    MemberRegistration* m_registration = nullptr;
    FormModel* m_medicalForm;
    QPointer<FormAction> m_medicalSave;
    bool m_medicalSaving = false;

    // Repeat medicine.
    QCoro::Task<> visitAction(int row, QString action, bool flag);
    QCoro::Task<> loadRepeatBalance(QString memberId);
    void onRepeatValueChanged(const QString& name);
    std::shared_ptr<MemberInfo> m_repeatMember;
    std::shared_ptr<QList<Appointment>> m_previousVisits;
    int m_selectedVisit = -1;
    bool m_previousVisitsLoading = false;
    qint64 m_repeatDays = 0;
    double m_previousBalance = 0;
    double m_repeatCharge = 0;
    QString m_repeatDescription;
    QPointer<FormModel> m_repeatForm;
    QPointer<FormAction> m_repeatSave;
    bool m_repeatSaving = false;
    int m_calculating = 0;
};

} // namespace v1
