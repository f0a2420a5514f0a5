#pragma once
// The follow-ups the service expects for a date range (and one prescriber's
// cabin): each past visit with its medicine days and the tentative date of
// the next visit; reception calls the patients or opens a WhatsApp chat.
// The range and the cabin are filters of GlobalController that outlive the
// screen.
#include "lockedFiles/tabbedListController.h"

namespace v1 {

class GlobalController;

class TentativeFollowUpsController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TentativeFollowUpsBinding")
    // The number of follow-ups loaded, as text.
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalCountChanged)
public:
    explicit TentativeFollowUpsController(QObject* parent = nullptr);

    QString totalCount() const { return m_totalCount; }

    // The title from the cabin filter, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: a chosen range ("yyyy-MM-dd" days) or cabin.
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    Q_INVOKABLE void cabinChosen(const QString& staffId);

    // What the row of follow-up `row` shows: "memberName", "favour",
    // "place" (district | tehsil | cabin's staff name), "regNo",
    // "profileImage", "contact", "whatsApp" (empty when none), "dates"
    // ("dd-MMM-y + n days = dd-MMM-y").
    Q_INVOKABLE QVariantMap followUpRow(int row) const;
    // A phone call to the patient; a WhatsApp chat with the patient's number.
    Q_INVOKABLE void callPatient(int row) const;
    Q_INVOKABLE void openWhatsApp(int row) const;
    // The addresses the two actions open (tests read them).
    QString phoneNumberOf(int row) const;
    QUrl whatsAppUrlOf(int row) const;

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
    void setTotalCount(const QString& count);

    QString m_totalCount = QStringLiteral("0");
};

} // namespace v1
