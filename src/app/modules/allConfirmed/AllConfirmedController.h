#pragma once
// The upcoming confirmed bookings of the clinic, optionally of one staff
// member (the booked-for filter that the day's bookings share), with a search
// over the patients. Read-only: each row offers the WhatsApp chat and the
// clinic's text templates.
#include "modules/allBookings/VisitListController.h"

class AllConfirmedController : public VisitListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllConfirmedBinding")

public:
    explicit AllConfirmedController(QObject* parent = nullptr);
    ~AllConfirmedController() override;

    static AllConfirmedController* to();

    // The title from the booked-for filter, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer's "Booked For" (empty: all).
    Q_INVOKABLE void chooseBookedFor(const QString& staffId);

signals:
    void openEndDrawerRequested();

protected:
    void startTabs() override {}
    void onReady() override;
    json::Json tabBody(int tab) const override;
};
