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

protected:
    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    // "place" is district | tehsil | the cabin's staff name.
    std::optional<Row> rowAt(int row) const override;
    const char* prescriberKey() const override { return "attendCabin"; }

private:
    GlobalController* gc() const;
};

} // namespace v1
