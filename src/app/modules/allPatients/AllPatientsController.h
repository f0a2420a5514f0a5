#pragma once
// The patient register: the clinic's active patients, 30 a page, searched
// over six fields (and optionally one chosen field), filtered by prescriber,
// registration date and tags. It is also the hub of the patient screens: the
// registration form and its save, the card's actions and the medical
// information form.
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QVariantList>

class FormAction;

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

signals:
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

private:
    QString m_mainSearchText;
    QString m_additionalSearchText;
    QString m_additionalSearchField;
    bool m_isAdditionalSearchVisible = false;
    QStringList m_tagFilter;
    FormModel* m_medicalForm = nullptr;
    FormAction* m_medicalSave = nullptr;
};
