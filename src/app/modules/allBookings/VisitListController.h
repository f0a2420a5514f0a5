#pragma once
// The lists of booked visits (the day's bookings, the upcoming bookings, the
// cabin's waiting list) show the same patient and visit in their rows and
// offer the same row actions: the WhatsApp chat and the clinic's text
// templates. They share them here; each screen adds its tabs and bodies.
#include "lockedFiles/tabbedListController.h"

#include <QString>

struct PrescriptionAndPatient;

class VisitListController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("list screens derive their own controllers")

public:
    explicit VisitListController(QObject* parent = nullptr);
    ~VisitListController() override;

    // ---- rows (tab index, row index) ----
    Q_INVOKABLE QString whatsAppNumber(int tab, int row) const;
    Q_INVOKABLE void openWhatsAppChat(int tab, int row);
    Q_INVOKABLE void copyClipboardTemplate(int tab, int row, int templateIndex);
    // The type button: the appointment type's name, or "B: " and how the
    // visit was booked.
    Q_INVOKABLE QString typeLabel(int tab, int row) const;
    // " ", the patient's type, " | " and the booked-for staff name (or "-").
    Q_INVOKABLE QString typeAndStaff(int tab, int row) const;
    // The visit's day "dd-MMM-y" followed by its slot text.
    Q_INVOKABLE QString dateAndSlot(int tab, int row) const;
    // Today's date as "dd-MMM-y", the template placeholder's value.
    static QString todayDatePlaceholder();

signals:
    // "Copied: " and the template's title, 100 ms after the copy.
    void copiedSnack(const QString& text);

protected:
    const PrescriptionAndPatient* visitAt(int tab, int row) const;
    // {"searchText": the typed text, escaped to match literally}, or null
    // for an empty text.
    static json::Json patientSearch(const QString& text);
};
