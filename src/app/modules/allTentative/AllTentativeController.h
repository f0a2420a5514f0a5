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

    // What the row of follow-up `row` shows: "name", "favour", "place"
    // (address | prescriber's staff name), "regNo", "profileImage",
    // "contact" (the number), "whatsApp" (country code and number, empty
    // without a number), "dates" ("dd-MMM-y + n days = dd-MMM-y").
    Q_INVOKABLE QVariantMap followUpRow(int row) const;
    Q_INVOKABLE void callPatient(int row) const;
    Q_INVOKABLE void openWhatsApp(int row) const;
    // The addresses the two actions open (empty when there is none).
    QString phoneNumberOf(int row) const;
    QUrl whatsAppUrlOf(int row) const;

protected:
    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    QString staffName(const QString& staffId) const override;
    const char* prescriberKey() const override { return "prescriber"; }
};
