#pragma once
// The pharmacy desk: finished visits whose medicines are not handed out yet
// (only paid ones when the clinic says so), for one prescriber or all. Rows
// are cleared one by one or all at once. While the screen is open it asks
// the service every 30 seconds for the newest pending visit; one not listed
// yet sounds the notification and reloads the list.
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTask>

namespace deskCore {
class PendingPoll;
}

class PharmacyDeskController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PharmacyDeskBinding")
public:
    explicit PharmacyDeskController(QObject* parent = nullptr);
    ~PharmacyDeskController() override;

    static PharmacyDeskController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/pharmacy-desk"); }
    // The poll's period (milliseconds; tests shorten it).
    static inline int pollIntervalMs = 30000;

    Q_INVOKABLE void filterHelper();
    Q_INVOKABLE void choosePrescriberFilter(const QString& staffId);
    // One poll of the newest pending visit.
    Q_INVOKABLE void backgroundFetchDataTab1();
    QCoro::Task<> poll();
    // The row's "Clear" and the "Clear All" entry: confirmation, request,
    // reload.
    Q_INVOKABLE void clearVisit(int row);
    Q_INVOKABLE void clearAll();
    QCoro::Task<> clearOne(QString visitId, QString patientName);
    QCoro::Task<> clearEverything();
    // What a row shows (deskCore::pharmacyRowView): the medicines as texts,
    // the note is the medicine note, the footer the medicine days.
    Q_INVOKABLE QVariantMap rowView(int row) const;

    // The pending filter; `withPrescriber` adds the chosen prescriber.
    json::Json pendingFilter(bool withPrescriber) const;
    bool isPolling() const;

signals:
    // A poll found a visit not listed yet (the sound has been asked for).
    void newPendingVisit();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;
    void startTabs() override;
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;

private:
    deskCore::PendingPoll* m_syncTimer = nullptr;
};
