#pragma once
// The ledger of one member: entries newest first, the balance in the title,
// payments received (credits) entered and entries corrected through the v1
// form page, and a credit's receipt printed.
#include "v1/modules/memberProfile/MemberPageController.h"

namespace v1 {

struct MemberTransaction;

class MemberAccountsController : public v1::MemberPageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by MemberAccountsBinding")
    // Charges minus payments, to three decimals: positive when the member owes.
    Q_PROPERTY(double memberBalance READ memberBalance NOTIFY memberBalanceChanged)
    Q_PROPERTY(QString selectedTransType READ selectedTransType NOTIFY selectedTransTypeChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageState CONSTANT)
public:
    explicit MemberAccountsController(QObject* parent = nullptr);

    double memberBalance() const { return m_memberBalance; }
    QString selectedTransType() const { return m_selectedTransType; }

    // Charges minus payments of the entries, rounded to three decimals.
    static double balanceOf(const QList<MemberTransaction>& entries);
    // The page title once the balance is known.
    static QString ledgerTitle(const QString& memberName, double balance);

    // The balance of all the member's active entries, and the title; the
    // skeleton goes on every path.
    QCoro::Task<> fetchBalanceData();

    // What the card of entry `row` shows: "day", "month", "year", "amount"
    // (money text), "method" (the payment method, or the entry type),
    // "description", "transType", "isCredit", "createdTime" ("" when the id
    // does not hold one).
    Q_INVOKABLE QVariantMap entryRow(int row) const;
    // A credit's "Print": its receipt on the print page.
    Q_INVOKABLE void printEntry(int row);
    QVariantMap printArguments(int row) const;

signals:
    void memberBalanceChanged();
    void selectedTransTypeChanged();

protected:
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    json::Json pageConditions() const override;
    void startPage() override;
    void openTabForm(int tab, const QString& formMode, const QString& editReference) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    const MemberTransaction* entryAt(int row) const;
    void setSelectedTransType(const QString& type);

    double m_memberBalance = 0;
    QString m_selectedTransType = QStringLiteral("Credit");
};

} // namespace v1
