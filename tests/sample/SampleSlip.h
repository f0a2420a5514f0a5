#pragma once
// A document the sample clinics render ("share/getPdf"): a visit's medicine
// or payment slip, or an account transaction, laid out the same way in both
// editions.
#include "StandInService.h"
#include "json/Json.h"

#include <QDate>
#include <QStringList>

struct SampleSlip {
    QString clinic;     // the clinic's name, heading the slip with the title
    QString address;    // one line under the heading
    QString title;      // "Medicine Slip", "Payment Slip", "Account Transaction"
    QDate date;         // the visit's or the entry's day
    QString patient;    // the patient's name
    QString regNo;      // and file number
    QString prescriber; // the doctor; no line when empty
    QStringList lines;  // what the document is about

    // The lines as printed, the heading first.
    QStringList text() const;
    // The answer of "share/getPdf": the rendered PDF, with the message that
    // it was e-mailed when `body` asks for that.
    StandInService::Answer answer(const json::Json& body) const;

    // One medicine and how to take it: "Bryonia 30 - 4 Drops, TDS" (the
    // empty parts of `how` left out).
    static QString medicine(const QString& what, const QStringList& how);
    // A prescription's lines: its medicines (or that it has none), for how
    // many days, and the note.
    static QStringList prescription(const QStringList& medicines, qint64 days, const QString& note);
    // "Rs 1,250.00".
    static QString money(double amount);
    // A payment received: "Paid by Cash: Rs 700.00" (cash when no method is named).
    static QString paid(const QString& method, double amount);
    // The answer for a document whose record (`what`: "visit", "transaction") is not held.
    static StandInService::Answer notFound(const char* what);
};
