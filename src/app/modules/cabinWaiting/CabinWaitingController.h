#pragma once
// The doctor's list of the day: "Appointments", today's visits whose patient
// has arrived or is with the doctor (in token order), narrowed by appointment
// type chips, a patient search and three filters; and "Prescribed", today's
// visits that the signed-in staff member has finished. An Appointments row
// opens the consultation; every row opens the patient's history and ledger.
#include "modules/allBookings/VisitListController.h"

#include <QVariantMap>

class CabinWaitingController : public VisitListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CabinWaitingBinding")
    // The key of the highlighted appointment type chip ("all" for all).
    Q_PROPERTY(QString selectedAppType READ selectedAppType NOTIFY selectedAppTypeChanged)

public:
    explicit CabinWaitingController(QObject* parent = nullptr);
    ~CabinWaitingController() override;

    static CabinWaitingController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/cabin-waiting"); }

    QString selectedAppType() const { return m_selectedAppType; }

    // Both tabs from page 1 (a drawer filter changed).
    Q_INVOKABLE void filterHelper();
    // The drawer's filters (empty: all): the patient's prescriber, the staff
    // member booked for, and who booked ("STAFF" or "PATIENT").
    Q_INVOKABLE void choosePrescriber(const QString& staffId);
    Q_INVOKABLE void chooseBookedFor(const QString& staffId);
    Q_INVOKABLE void chooseBookedBy(const QString& bookedBy);
    // A type chip: the Appointments tab from page 1.
    Q_INVOKABLE void chooseAppType(const QString& key);

    // ---- rows (tab 0 or 1, row index) ----
    // " ", the patient's type, " | ", the age in whole years and " Yrs".
    Q_INVOKABLE QString typeAndAge(int tab, int row) const;
    // "Slot", the slot text, " | " and the check-in time (Appointments) or
    // the cabin times (Prescribed).
    Q_INVOKABLE QString timeText(int tab, int row) const;
    // Appointments rows only: the consultation of the visit.
    Q_INVOKABLE void openConsultation(int row);
    // The patient's prescription history ("Timeline") and ledger ("Accounts").
    Q_INVOKABLE void openTimeline(int tab, int row);
    Q_INVOKABLE void openAccounts(int tab, int row);

    // The consultation's arguments for a visit, opened from tab `tab`.
    static QVariantMap consultationArguments(const PrescriptionAndPatient& visit, int tab);

signals:
    void selectedAppTypeChanged();
    void openEndDrawerRequested();

protected:
    void startTabs() override {}
    void onReady() override;
    json::Json tabBody(int tab) const override;

private:
    void openPatientChild(int tab, int row, const QString& childPath);
    QString m_selectedAppType = QStringLiteral("all");
};
