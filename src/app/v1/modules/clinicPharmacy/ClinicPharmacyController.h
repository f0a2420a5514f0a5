#pragma once
// The standard edition's pharmacy desk: the visits whose prescription is
// saved and whose medicines are not handed out yet, up to today (only paid
// ones when the clinic dispenses after payment), of all cabins or one, the
// tele-OPD visits last. Rows are cleared one by one or all at once. While the
// screen is open it asks every 30 seconds for the newest pending visit; one
// not listed yet sounds the notification and reloads the list.
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

namespace deskCore {
class PendingPoll;
}

namespace v1 {

class GlobalController;

class ClinicPharmacyController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClinicPharmacyBinding")
public:
    // The poll's period (milliseconds; tests shorten it).
    static inline int pollIntervalMs = 30000;

    explicit ClinicPharmacyController(QObject* parent = nullptr);
    ~ClinicPharmacyController() override;

    static ClinicPharmacyController* to();

    // The title from the cabin filter, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    Q_INVOKABLE void cabinChosen(const QString& staffId);
    // One poll of the newest pending visit.
    Q_INVOKABLE void backgroundFetchDataTab1();
    QCoro::Task<> poll();
    bool isPolling() const;
    // The row's "Clear" and the "Clear All" entry: confirmation, request, reload.
    Q_INVOKABLE void clearVisit(int row);
    Q_INVOKABLE void clearAll();
    // What a row shows (deskCore::pharmacyRowView): the visit kind's short
    // label, the medicines as pills ([{kind, first, second, third}]), the
    // note of the visit, the footer district | tehsil | cabin.
    Q_INVOKABLE QVariantMap rowView(int row) const;

    // The pending condition; `cabin` empty adds none.
    static json::Json pendingWhere(const QString& today, bool paidOnly, const QString& cabin);

signals:
    // A poll found a visit not listed yet (the sound has been asked for).
    void newPendingVisit();

protected:
    void onInit() override;
    void onReady() override;
    void onClose() override;
    void startTabs() override {}
    json::Json tabFilter(int tab) const override;
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

private:
    GlobalController* gc() const;
    json::Json pendingFilter(bool withCabin) const;

    deskCore::PendingPoll* m_syncTimer = nullptr;
};

} // namespace v1
