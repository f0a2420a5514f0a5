#pragma once
// The doctor's queue: today's visits waiting for or in the cabin (ordinary
// ones and case appointments) and today's prescribed visits, narrowed to one
// cabin by the app-wide cabin filter. A prescriber opens a waiting visit's
// prescription; a prescribed visit opens the patient's visit history. Each
// row offers the clinic's text templates and a WhatsApp chat.
#include "lockedFiles/tabbedListController.h"

#include <QUrl>

namespace v1 {

class GlobalController;
struct Appointment;
struct MemberInfo;

class CabinController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by CabinBinding")
    Q_PROPERTY(QString parentBase READ parentBase CONSTANT)
    // The number of prescribed visits loaded, as text.
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalCountChanged)
public:
    static inline const QString baseRoute = QStringLiteral("/dashboard/cabin");

    explicit CabinController(QObject* parent = nullptr);

    QString parentBase() const { return baseRoute; }
    QString totalCount() const;

    // Resets and reloads the three tabs, in order.
    Q_INVOKABLE void filterHelper();
    // The filter drawer's cabin (a staff id, "" for all).
    Q_INVOKABLE void cabinChosen(const QString& staffId);

    // What row `row` of tab `tab` shows: memberName, favour, place (" " +
    // district | category | time/check-in), regNo, isCase, isTCheckIn,
    // profileImage, hasProfileLink, token (0: none), inCabin, cabinTimes
    // ("Cabin : in to out", prescribed tab only), whatsApp (empty: none).
    Q_INVOKABLE QVariantMap cabinRow(int tab, int row) const;
    // A row tap: the prescription (first two tabs, prescribers only) or the
    // visit history (prescribed tab).
    Q_INVOKABLE void openVisit(int tab, int row);
    // The arguments of the prescription and the visit-history page.
    QVariantMap prescriptionArguments(int tab, int row) const;
    QVariantMap historyArguments(int row) const;
    // A template button: the filled template to the clipboard, then "Copied: "
    // and its title.
    Q_INVOKABLE void copyTemplate(int tab, int row, int templateIndex) const;
    QString filledTemplate(int tab, int row, int templateIndex) const;
    Q_INVOKABLE void openWhatsApp(int tab, int row) const;
    QUrl whatsAppUrlOf(int tab, int row) const;

signals:
    void totalCountChanged();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;

private:
    GlobalController* gc() const;
    const Appointment* visitAt(int tab, int row) const;
};

// The member record of a visit's patient (its JSON read back as a member).
MemberInfo memberOfVisit(const Appointment& visit);

} // namespace v1
