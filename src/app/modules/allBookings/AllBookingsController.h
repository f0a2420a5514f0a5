#pragma once
// The reception's list of the day: "OPD", the visits booked for a chosen day
// that still wait for the patient (in slot order), and "Checked-In", today's
// visits whose patient has arrived or is with the doctor (in token order).
// An OPD row of today opens the booking manager to check the patient in; a
// Checked-In row's check-in can be removed.
#include "modules/allBookings/VisitListController.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

struct Patient;
struct PrescriptionAndPatient;

class AllBookingsController : public VisitListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllBookingsBinding")
    Q_PROPERTY(QString baseRoute READ baseRoute CONSTANT)

public:
    explicit AllBookingsController(QObject* parent = nullptr);
    ~AllBookingsController() override;

    static AllBookingsController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/all-bookings"); }
    // The booking manager's arguments to check a visit in.
    static QVariantMap checkInArguments(const PrescriptionAndPatient& visit);

    // Titles from the booked-for filter, then the shown tab from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: the day of the OPD tab ("yyyy-MM-dd") and the
    // staff member the visits are booked for (empty: all).
    Q_INVOKABLE void chooseDate(const QString& day);
    Q_INVOKABLE void chooseBookedFor(const QString& staffId);

    // ---- rows (tab 0 or 1, row index) ----
    // Tap on an OPD row: the booking manager, for visits of today only.
    Q_INVOKABLE bool isToday(int tab, int row) const;
    Q_INVOKABLE void openCheckIn(int row);
    // Tap on a Checked-In row: confirmation, then the visit back to CONFIRMED.
    Q_INVOKABLE void removeCheckIn(int row);
    QCoro::Task<> removeCheckInOf(QString visitId);

signals:
    void openEndDrawerRequested();

protected:
    void startTabs() override;
    json::Json tabBody(int tab) const override;
};
