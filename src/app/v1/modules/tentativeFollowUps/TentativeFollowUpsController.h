#pragma once
// The follow-ups the service expects for a date range (and one prescriber's
// cabin): each past visit with its medicine days and the tentative date of
// the next visit; reception calls the patients or opens a WhatsApp chat.
// The range and the cabin are filters of GlobalController that outlive the
// screen.
#include "lockedFiles/followUpListController.h"

namespace v1 {

class GlobalController;

class TentativeFollowUpsController : public FollowUpListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by TentativeFollowUpsBinding")
public:
    explicit TentativeFollowUpsController(QObject* parent = nullptr);

    // The filter drawer's cabin.
    Q_INVOKABLE void cabinChosen(const QString& staffId) { prescriberChosen(staffId); }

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

protected:
    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    QString staffName(const QString& staffId) const override;
    const char* prescriberKey() const override { return "attendCabin"; }

private:
    GlobalController* gc() const;
};

} // namespace v1
