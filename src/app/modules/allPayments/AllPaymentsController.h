#pragma once
// The payments register ("OPD Register"): the payments received over a range
// of days, for one prescriber or all and for one shift or the whole day, with
// their count, total and spreadsheet. A payment's bill lines are shown in the
// "Calculation Details" dialog; its transaction is corrected or deleted on
// the generic form page. The filters are members of GlobalStateController and
// outlive the screen.
#include "lockedFiles/paymentsRegisterController.h"

#include <QDate>
#include <QList>
#include <QVariantList>

struct AllTransactions;
struct DropdownItem;

class AllPaymentsController : public PaymentsRegisterController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllPaymentsBinding")
    Q_PROPERTY(QString totalAmountText READ totalAmountText NOTIFY totalsChanged)
    Q_PROPERTY(QString excelFileName READ excelFileName NOTIFY exportStemChanged)
public:
    static inline const QString baseRoute = QStringLiteral("/v2-dashboard/all-payments");

    explicit AllPaymentsController(QObject* parent = nullptr);

    static AllPaymentsController* to();

    QString excelFileName() const { return exportStem(); }

    // The bill lines whose amount is not 0, in the stored order.
    QVariantList calculationFactors(int row) const override;

    // ---- the pure parts (tests read them) ----
    // The list body of the filters (shift "", "160000" or "235959").
    static json::Json paymentsBody(const QString& fromDate, const QString& toDate, const QString& prescriber,
        const QString& shift);
    // The spreadsheet of the loaded payments (see paymentsSheet).
    static paymentsSheet::Sheet buildSheet(const QList<AllTransactions>& payments, const QString& title,
        const QString& fromDate, const QString& toDate, const QList<DropdownItem>& methods, const QDate& today);

protected:
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    void storeShift(const QString& shift) override;
    QList<paymentsSheet::Entry> sheetEntries() const override;
    QList<paymentsSheet::Method> paymentMethods() const override;
    // "sourceMethod" is the source | the method; the regNo has its own button.
    std::optional<Row> rowAt(int row) const override;

private:
    json::Json m_queryTemplate;
};
