#pragma once
// The booking manager: books a patient into one of the service's free slots,
// checks a patient in directly (at reception or by telephone), or checks in a
// booked visit. The route arguments choose the mode: "appointmentId" "0" with
// "checkInNow" false books, "0" with true checks in directly, a visit id with
// true checks that visit in.
#include "dataModels/patient.h"
#include "dataModels/prescription.h"
#include "dataModels/slot_chart.h"
#include "framework/Controller.h"
#include "json/Json.h"
#include "json/RecordListModel.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class FormModel;
class PhoneInput;

// One chip above the form: a visit (last, today, upcoming) or an eligibility.
struct InfoChip {
    QString text;
    QString kind;
    QUELVO_RECORD(InfoChip)
};

class BookingManagerController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by BookingManagerBinding")
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString title READ title NOTIFY titleChanged)
    Q_PROPERTY(bool isDirectCheckIn READ isDirectCheckIn NOTIFY modeChanged)
    Q_PROPERTY(bool isBookingCheckIn READ isBookingCheckIn NOTIFY modeChanged)
    Q_PROPERTY(bool isTelephonic READ isTelephonic NOTIFY modeChanged)
    Q_PROPERTY(bool isBooking READ isBooking NOTIFY modeChanged)
    Q_PROPERTY(bool isReviewOnly READ isReviewOnly NOTIFY modeChanged)
    Q_PROPERTY(QString bookedVia READ bookedVia NOTIFY modeChanged)
    Q_PROPERTY(bool checkInNow READ checkInNow NOTIFY checkInNowChanged)
    Q_PROPERTY(QVariantList slotCharts READ slotChartsVariant NOTIFY slotChartsChanged)
    Q_PROPERTY(QString selectedSlot READ selectedSlot NOTIFY selectedSlotChanged)
    Q_PROPERTY(QString appointmentDate READ appointmentDate NOTIFY appointmentDateChanged)
    Q_PROPERTY(bool isToday READ isToday NOTIFY appointmentDateChanged)
    Q_PROPERTY(QString prescriber READ prescriber NOTIFY prescriberChanged)
    Q_PROPERTY(double balance READ balance NOTIFY balanceChanged)
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    Q_PROPERTY(QString whatsAppNumber READ whatsAppNumber NOTIFY whatsAppNumberChanged)
    Q_PROPERTY(bool isTemporaryPatient READ isTemporaryPatient NOTIFY patientChanged)
    Q_PROPERTY(QString patientTypeName READ patientTypeName NOTIFY patientChanged)
    Q_PROPERTY(bool hasProfileDocument READ hasProfileDocument NOTIFY patientChanged)
    Q_PROPERTY(RecordListModel* infoChips READ infoChips CONSTANT)
    Q_PROPERTY(QString newPatientType READ newPatientType NOTIFY newPatientTypeChanged)
    Q_PROPERTY(bool updateFileNumber READ updateFileNumber NOTIFY updateFileNumberChanged)
    Q_PROPERTY(FormModel* form READ form NOTIFY formChanged)
    // The two prompts of the save: the patient type of a temporary patient
    // at check-in, and a missing WhatsApp number.
    Q_PROPERTY(bool patientTypePromptOpen READ patientTypePromptOpen NOTIFY promptsChanged)
    Q_PROPERTY(QVariantList promptPatientTypes READ promptPatientTypes NOTIFY promptsChanged)
    Q_PROPERTY(bool whatsAppPromptOpen READ whatsAppPromptOpen NOTIFY promptsChanged)
    Q_PROPERTY(bool whatsAppUpdating READ whatsAppUpdating NOTIFY promptsChanged)
    Q_PROPERTY(QString whatsAppPromptError READ whatsAppPromptError NOTIFY promptsChanged)
    Q_PROPERTY(PhoneInput* whatsAppInput READ whatsAppInput CONSTANT)

public:
    explicit BookingManagerController(QObject* parent = nullptr);
    ~BookingManagerController() override;

    static BookingManagerController* to();

    bool loading() const { return m_loading; }
    QString title() const { return m_title; }
    bool isDirectCheckIn() const { return m_isDirectCheckIn; }
    bool isBookingCheckIn() const { return m_isBookingCheckIn; }
    bool isTelephonic() const { return m_isTelephonic; }
    bool isBooking() const { return m_appointmentId == QLatin1String("0") && !m_checkInNow0; }
    bool isReviewOnly() const { return m_isReviewOnly; }
    QString bookedVia() const { return m_bookedVia; }
    bool checkInNow() const { return m_checkInNow; }
    const QList<SlotChart>& slotCharts() const { return m_slotCharts; }
    QVariantList slotChartsVariant() const;
    QString selectedSlot() const { return m_selectedSlot; }
    QString appointmentDate() const { return m_appointmentDate; }
    bool isToday() const;
    QString prescriber() const { return m_prescriber; }
    double balance() const { return m_balance; }
    QString balanceText() const;
    QString whatsAppNumber() const { return m_whatsAppNumber; }
    bool isTemporaryPatient() const { return m_isTemporaryPatient; }
    bool hasProfileDocument() const { return m_hasProfileDocument; }
    QString patientTypeName() const { return m_profile ? m_profile->patientType.name : QString(); }
    RecordListModel* infoChips() const { return m_infoChips; }
    QString newPatientType() const { return m_newPatientType; }
    bool updateFileNumber() const { return m_updateFileNumber; }
    FormModel* form() const { return m_form; }
    bool patientTypePromptOpen() const { return m_patientTypePromptOpen; }
    QVariantList promptPatientTypes() const;
    bool whatsAppPromptOpen() const { return m_whatsAppPromptOpen; }
    bool whatsAppUpdating() const { return m_whatsAppUpdating; }
    QString whatsAppPromptError() const { return m_whatsAppPromptError; }
    PhoneInput* whatsAppInput() const { return m_whatsAppInput; }

    const std::optional<Patient>& useProfileData() const { return m_profile; }
    QString initiator() const { return m_initiator; }
    QString returnRoute() const { return m_returnRoute; }
    QVariantMap returnArguments() const { return m_returnArguments; }
    QString appointmentId() const { return m_appointmentId; }
    QString selectedAppointmentType() const { return m_selectedAppointmentType; }
    bool isSlotBooking() const { return m_isSlotBooking; }
    bool isBookingAdjustable() const { return m_isBookingAdjustable; }

    // The appointment type items for a patient type's name: value the
    // type's id, label its name, a blank and "(Review Only)" for review-only
    // types. No type qualifies for an unknown name.
    static QVariantList appointmentTypeItems(const QString& patientTypeName);

    // ---- what the view calls ----
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void chooseSlot(const QString& slotId);
    Q_INVOKABLE void chooseDate(const QString& day);
    Q_INVOKABLE void updateSelectedAppointmentType(const QString& source, const QString& typeId);
    // The save button: the patient-type prompt first where it applies.
    Q_INVOKABLE void showIfPatientTypeTemporary();
    Q_INVOKABLE void choosePromptPatientType(const QString& typeId);
    Q_INVOKABLE void cancelPatientTypePrompt();
    Q_INVOKABLE void confirmPatientTypePrompt();
    Q_INVOKABLE void cancelWhatsAppPrompt();
    Q_INVOKABLE void confirmWhatsAppPrompt();

    // ---- the loads and the save ----
    QCoro::Task<> fetchAppointmentList();
    // Sends the balance request; fetchPatientBalance shows its answer.
    QCoro::Task<json::Json> requestPatientBalance() const;
    QCoro::Task<> fetchPatientBalance(QCoro::Task<json::Json> request);
    QCoro::Task<> fetchScheduleData();
    // Only a booking shows the day's free slots; check-ins load none.
    bool loadsSlots() const;
    QCoro::Task<> saveFormData();
    void showIfWhatsAppMissing();
    QCoro::Task<> updateWhatsAppNumber();

signals:
    void loadingChanged();
    void titleChanged();
    void modeChanged();
    void checkInNowChanged();
    void slotChartsChanged();
    void selectedSlotChanged();
    void appointmentDateChanged();
    void prescriberChanged();
    void balanceChanged();
    void whatsAppNumberChanged();
    void patientChanged();
    void newPatientTypeChanged();
    void updateFileNumberChanged();
    void formChanged();
    void promptsChanged();

protected:
    void onReady() override;

private:
    void setLoading(bool loading);
    void setPrescriber(const QString& id);
    void setNewPatientType(const QString& id);
    void buildForm();
    void refreshDependentLabels();
    void onFieldChanged(const QString& name);
    // Chips are appended in place: a patient's long visit history makes each
    // chip once, not the whole row again per chip.
    void addChips(QList<InfoChip> chips);
    void fillFees();
    void fillFromTodaysVisit();
    void leave();
    json::Json vitals(const QVariantMap& values) const;
    std::optional<json::Json> patientInfo(bool* asked);

    bool m_loading = true;
    QString m_title;
    bool m_isDirectCheckIn = false;
    bool m_isBookingCheckIn = false;
    bool m_isTelephonic = false;
    bool m_isReviewOnly = false;
    QString m_returnRoute;
    QVariantMap m_returnArguments;
    QString m_initiator;
    QString m_bookedVia = QStringLiteral("RECEPTION");
    bool m_checkInNow = false;
    bool m_checkInNow0 = false; // the argument, which decides the mode
    QString m_appointmentId;
    std::optional<Patient> m_profile;
    bool m_hasProfileDocument = false;
    QList<SlotChart> m_slotCharts;
    QString m_selectedSlot;
    bool m_isBookingAdjustable = false;
    bool m_isSlotBooking = false;
    QString m_appointmentDate;
    QString m_prescriber;
    double m_balance = 0;
    QString m_whatsAppNumber;
    bool m_isTemporaryPatient = false;
    std::optional<Prescription> m_todaysVisit;
    QString m_todaysAppType; // the type today's visit was booked as
    RecordListModel* m_infoChips;
    QVariantList m_appointmentTypeItems;
    QString m_selectedAppointmentType;
    QString m_newPatientType;
    bool m_updateFileNumber = false;
    FormModel* m_form = nullptr;
    bool m_building = false;
    // Every slot load takes a new number; only the newest load's answer is
    // taken in, so slots of a date or prescriber no longer chosen never show.
    quint64 m_slotLoad = 0;
    bool m_saving = false;
    bool m_patientTypePromptOpen = false;
    bool m_whatsAppPromptOpen = false;
    bool m_whatsAppPromptShown = false;
    bool m_whatsAppUpdating = false;
    QString m_whatsAppPromptError;
    PhoneInput* m_whatsAppInput = nullptr;
};
