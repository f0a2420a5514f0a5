#pragma once
// One patient's ledger: the patient's active transactions, newest date
// first, 20 a page, with the balance in the application bar. Payments are
// entered and transactions corrected on the generic form page below the
// opening list; a bill's lines open in a dialog and a payment prints
// through the share screen.
#include "lockedFiles/patientChildController.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>

class ImageUploadState;
struct Transactions;

class PatientAccountsController : public PatientChildController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by PatientAccountsBinding")
    // The whole page is a placeholder until the balance request ends.
    Q_PROPERTY(bool isPageLoading READ isPageLoading NOTIFY isPageLoadingChanged)
    Q_PROPERTY(double balance READ balance NOTIFY balanceChanged)
    // "Balance x" / "Advance Balance x", and whether it is owed (error colours).
    Q_PROPERTY(QString balanceText READ balanceText NOTIFY balanceChanged)
    Q_PROPERTY(bool balanceOwed READ balanceOwed NOTIFY balanceChanged)
    Q_PROPERTY(QString transactionType READ transactionType NOTIFY transactionTypeChanged)
    Q_PROPERTY(ImageUploadState* imageUpload READ imageUpload CONSTANT)

public:
    static inline const QString childRoute = QStringLiteral("/patient-accounts");
    static constexpr qint64 pageSize = 20;

    explicit PatientAccountsController(QObject* parent = nullptr);

    static PatientAccountsController* to();

    bool isPageLoading() const { return m_isPageLoading; }
    double balance() const { return m_balance; }
    QString balanceText() const { return balanceChipText(m_balance); }
    bool balanceOwed() const { return m_balance > 0; }
    QString transactionType() const { return m_transactionType; }
    ImageUploadState* imageUpload() const { return m_image; }

    // The chip's text: "Balance x" above 0 and at 0, "Advance Balance x"
    // (with the minus sign) below 0, x in the money format.
    static QString balanceChipText(double balance);

    QCoro::Task<> fetchBalanceData();

    // What the card of transaction `row` shows: "day", "monthYear", "amount"
    // (money text), "method" (the payment method, or the type), "remarks",
    // "type", "isCredit", "hasLines" (a bill with lines), "createdTime",
    // "id".
    Q_INVOKABLE QVariantMap rowView(int row) const;
    // The bill lines of a transaction whose amount is not 0:
    // [{title, amount, symbol, remarks}].
    Q_INVOKABLE QVariantList calculationDetails(int row) const;
    // A payment's "Print": the transaction's PDF on the share screen.
    Q_INVOKABLE void printTransaction(int row);

signals:
    void isPageLoadingChanged();
    void balanceChanged();
    void transactionTypeChanged();

protected:
    // The balance is asked for once the patient is known.
    void onReady() override;
    QString pageTitle() const override;
    json::Json pageTemplate() const override;
    // The patient's active transactions, matched on the remarks when searched.
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;
    QString formPageRoute() const override;
    void adjustFormArguments(int tab, FormPageArguments& arguments) const override;

private:
    const Transactions* transactionAt(int row) const;
    const Transactions* transactionById(const QString& id) const;
    void setTransactionType(const QString& type);

    bool m_isPageLoading = true;
    double m_balance = 0;
    QString m_transactionType = QStringLiteral("CREDIT");
    ImageUploadState* m_image;
};
