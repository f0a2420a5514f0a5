#pragma once
// Pending payments: every patient who owes the clinic money, with the amount
// the service computes, found by a search the service matches. A row calls
// the patient or opens the patient's visit timeline or ledger.
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

class AllPendingPaymentController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllPendingPaymentBinding")
public:
    explicit AllPendingPaymentController(QObject* parent = nullptr);

    static AllPendingPaymentController* to();
    static QString baseRoute() { return QStringLiteral("/v2-dashboard/all-pending-payment"); }

    // "Timeline" ("/patient-prescriptions") and "Accounts" ("/patient-accounts").
    Q_INVOKABLE void openPatientChild(int row, const QString& childPath);
    // The phone button: a call to "+", the country code and the number.
    Q_INVOKABLE void callPatient(int row);
    // What a row shows: "name", "favour", "details" (prescriber | patient type
    // | age " Yrs"), "contact", "regNo", "balance" (money format),
    // "profileImage".
    Q_INVOKABLE QVariantMap rowView(int row) const;

protected:
    void onInit() override;
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
};
