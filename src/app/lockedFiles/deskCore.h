#pragma once
// What the payment and pharmacy desks of both workspaces do alike: the body
// of a desk's list page, a row action that asks first and reloads the list
// whatever the service answered, the poll for the newest pending visit with
// its notification sound, and the guard that keeps a bill from being saved
// before the balance of the form's own opening has arrived and been used.
// The edition code gives the paths, models and conditions.
#include "json/Json.h"
#include "lockedFiles/listQuery.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

class DateTime;
class FormAction;
class TabbedListController;

namespace deskCore {

// A desk's list page: the template's "useModel", "useSort" and "useMessage",
// then "useWhere" (an empty object when `where` is not one), "useLimit" and
// "usePage". Every front-desk list of either workspace pages with it.
json::Json listBody(const json::Json& tmpl, json::Json where, qint64 limit, qint64 page);

// The poll's body: the most recently updated record of `where` (one record,
// page 1), model and message from the template.
json::Json newestBody(const json::Json& tmpl, json::Json where);

// A pharmacy desk's row in the words both desks' views read. The edition
// gives the badge's label for the visit's kind, its medicines (the items its
// view's medicine delegate shows) and the texts under them.
struct PharmacyRow {
    QString id;
    QString title;
    QString regNo;
    QString entryType;    // the badge's top line
    QString profileImage; // empty for none
    QVariantList medicines;
    QString note;   // under the medicines; empty for none
    QString footer; // the bottom line
};
// "id", "title", "regNo", "entryType", "day" ("dd" of `visitDate`),
// "monthYear" ("MMM - yyyy"), "profileImage", "medicines", "note", "footer";
// the day and month are empty for a visit without a date.
QVariantMap pharmacyRowView(const PharmacyRow& row, const DateTime& visitDate);

// The pharmacy's clear of one visit of `model` ("useUpdateWhere" its id) and
// of every visit that `pending` selects.
json::Json clearVisitBody(const char* model, const QString& visitId);
json::Json clearAllBody(const char* model, json::Json pending);

// Asks `prompt` (OK text `okText`, destructive); on OK sends `body` to `path`
// with `method` and shows the answer's message. Then, whether the request
// succeeded or not, reloads tab `reloadTab` of the list from page 1. A
// failure has been shown by the REST client.
QCoro::Task<> confirmThenSend(QPointer<TabbedListController> list, QString prompt, QString okText, QString path,
    QString method, json::Json body, int reloadTab);

// Every `interval` asks the service for the newest pending record of a list;
// one that the list's first tab does not show yet sounds the notification and
// reloads the selected tab from page 1. A failed poll has been shown by the
// REST client and changes nothing; an answer that does not read is reported
// by commonUtils::apiJsonHelper and ignored.
class PendingPoll : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QString path;                      // "common/getAll", "general/getAll"
        std::function<json::Json()> body;  // built at each tick
        std::function<void()> beep;        // the app-wide notification sound
    };
    PendingPoll(TabbedListController* list, Setup setup);

    void start(int intervalMs);
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // One poll, now.
    QCoro::Task<> pollOnce();

signals:
    // A record not listed yet was found (the sound has been asked for).
    void newPendingRecord();

private:
    QPointer<TabbedListController> m_list;
    Setup m_setup;
    QTimer m_timer;
    QString m_announced; // the newest record last announced
};

// The save guard of a payment form. Every opening of the form starts afresh;
// the bill may be saved once the balance of this opening has arrived and a
// calculation has run after it. Answers of an earlier opening are recognised
// by their opening number and dropped.
class BillGuard {
public:
    // A new opening: the balance is loading, nothing is calculated.
    quint64 open();
    quint64 opening() const { return m_opening; }
    bool isCurrent(quint64 opening) const { return opening == m_opening; }
    // This opening's balance: arrived, failed, asked for again.
    void balanceLoaded();
    void balanceFailed();
    void balanceLoading();
    // After a failed balance: loading again (true), or nothing to ask again.
    bool askAgain();
    // A calculation ran; it counts only once the balance is in.
    void calculated() { m_calculated = m_loaded; }
    bool isReady() const { return m_loaded && m_calculated; }
    // "loading", "failed" or "loaded" ("" before the first opening).
    QString state() const { return m_state; }
    // Why a save is refused now (empty when it is not).
    QString refusal() const;

private:
    quint64 m_opening = 0;
    bool m_loaded = false;
    bool m_calculated = false;
    QString m_state;
};

// Shows `list`'s payment form ("Payment Info") on the generic form page at
// `formPage`, its save button readied, returning to tab 0 of `listRoute`.
void showPaymentForm(TabbedListController* list, QPointer<FormAction>& saveAction, const QString& listRoute,
    const QString& formPage, const QString& formMode);

// Asks for the balance of a payment form's opening (the route and body are
// the edition's). The answer, while `owner` lives and `opening` is still its
// form's; none otherwise. A failure is shown by the REST client; when the
// opening is still current the guard is marked failed and `changed` is told,
// and the bill stays unsaveable until the balance is asked for again.
QCoro::Task<std::optional<json::Json>> askBalance(QObject* owner, BillGuard* guard, quint64 opening, QString route,
    json::Json body, std::function<void()> changed);

// The start of a payment save: raises the edition's busy flag, then refuses
// (the flag lowered again) when no visit is open or the bill is not ready,
// showing the guard's reason for the latter. True when the save may go on.
bool startPaymentSave(listQuery::Edition edition, bool visitOpen, const BillGuard& guard);

// Sends a payment save's body to `path` (POST). Without a body, `refusal` is
// shown. The service's answer, the busy flag still raised; none (the flag
// lowered, the form kept with its values) when refused or failed, a failure
// being shown by the REST client.
QCoro::Task<std::optional<json::Json>> sendPaymentSave(listQuery::Edition edition, QString path,
    std::optional<json::Json> body, QString refusal);

// The end of a saved payment: the service's message, the busy flag lowered.
void endPaymentSave(listQuery::Edition edition, const json::Json& answer);

} // namespace deskCore
