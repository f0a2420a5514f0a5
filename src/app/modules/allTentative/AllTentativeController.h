#pragma once
// The patients expected back: for a date range (and optionally one
// prescriber) the service lists each past visit whose medicine runs out in
// the range; reception calls the patient or opens a WhatsApp chat. The range
// and the prescriber live in GlobalStateController and outlast the screen.
#include "lockedFiles/followUpListController.h"

class AllTentativeController : public FollowUpListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllTentativeBinding")

public:
    explicit AllTentativeController(QObject* parent = nullptr);
    ~AllTentativeController() override;

    static AllTentativeController* to();

protected:
    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    // "place" is the address | the prescriber's staff name.
    std::optional<Row> rowAt(int row) const override;
    const char* prescriberKey() const override { return "prescriber"; }
};
