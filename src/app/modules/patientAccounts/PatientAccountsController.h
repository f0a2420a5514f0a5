#pragma once
// One patient's ledger: the patient's active transactions, newest date
// first, 20 a page, with the balance in the application bar. Payments are
// entered and transactions corrected on the generic form page below the
// opening list; a bill's lines open in a dialog and a payment prints
// through the share screen.
//
// Route arguments: "parentBase" (the opening list's route), "parentTab" (its
// tab) and "useProfileData" (the patient). Without them the page goes home.
#include "dataModels/patient.h"
#include "lockedFiles/tabbedListController.h"

#include <QCoro/QCoroTask>
#include <QVariantMap>
#include <optional>

class ImageUploadState;
struct Transactions;

class PatientAccountsController : public TabbedListController {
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
    explicit PatientAccountsController(QObject* parent = nullptr);

    static PatientAccountsController* to();

    bool isPageLoading() const { return m_isPageLoading; }
    double balance() const { return m_balance; }
    QString balanceText() const { return balanceChipText(m_balance); }
    bool balanceOwed() const { return m_balance > 0; }
    QString transactionType() const { return m_transactionType; }
    ImageUploadState* imageUpload() const { return m_image; }
    QString returnRoute() const { return m_returnRoute; }
    const std::optional<Patient>& useProfileData() const { return m_patient; }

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
    // The back arrow: the opening list on its tab.
    Q_INVOKABLE void goBack();
    // The arguments with which pages opened from here come back.
    QVariantMap parentCallback() const;

signals:
    void isPageLoadingChanged();
    void balanceChanged();
    void transactionTypeChanged();

protected:
    void startTabs() override {}
    void onReady() override;
    json::Json tabBody(int tab) const override;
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
    QString m_parentBase;
    int m_parentTab = 0;
    QString m_returnRoute = QStringLiteral("/patient-accounts");
    QString m_transactionType = QStringLiteral("CREDIT");
    std::optional<Patient> m_patient;
    ImageUploadState* m_image;
};
