#pragma once
// The reception's queue of one day: the visits still waiting, checked in or
// with the doctor, of all cabins or one, checked-in visits first in token
// order. A tap on a visit of today checks it in with the day's next token or
// takes the check-in back. The day and the cabin are filters of
// GlobalController that outlive the screen.
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

namespace v1 {

class GlobalController;
struct Appointment;

class ClinicOpdController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by ClinicOpdBinding")
    // The queue shows today (token numbers are shown only then).
    Q_PROPERTY(bool showsToday READ showsToday NOTIFY dayChanged)
public:
    explicit ClinicOpdController(QObject* parent = nullptr);

    bool showsToday() const;

    // The title from the cabin filter, then the queue from page 1.
    Q_INVOKABLE void filterHelper();
    // The date strip or the drawer's date: both filter dates become the day.
    Q_INVOKABLE void dayChosen(const QString& day);
    Q_INVOKABLE void cabinChosen(const QString& staffId);
    // The search field: the text is kept; an emptied field reloads.
    Q_INVOKABLE void searchEdited(const QString& text);
    Q_INVOKABLE void searchSubmitted();

    // What row `row` shows: "memberName", "favour", "line2", "district",
    // "regNo", "isCase", "isTCheckIn", "line4", "inCabin", "token" (0 when
    // none is shown), "tappable", "profileImage", "onlineFile", "whatsApp".
    Q_INVOKABLE QVariantMap visitRow(int row) const;
    // A tap on a row of today: the check-in switch.
    Q_INVOKABLE void tapVisit(int row);
    Q_INVOKABLE void openWhatsApp(int row) const;
    Q_INVOKABLE void copyTemplate(int row, int templateIndex) const;

    // The queue's "useWhere" from the filters.
    static json::Json queueWhere(const QString& fromDate, const QString& toDate, const QString& cabin);
    // The visits kept by the search (name, favour name and file number joined,
    // ignoring case), checked-in visits (a token) first, each group in order.
    static QList<Appointment> arrangeQueue(const QList<Appointment>& visits, const QString& searchText);

signals:
    void dayChanged();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabFilter(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

private:
    GlobalController* gc() const;
    const Appointment* visitAt(int row) const;
};

} // namespace v1
