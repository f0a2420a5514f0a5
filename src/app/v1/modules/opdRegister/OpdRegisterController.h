#pragma once
// The OPD register: the money received (the credit entries of every
// patient's ledger) over a range of days, of all cabins or one and of the
// whole day or one shift, with the count, the total and a spreadsheet of the
// days with day totals, the grand total and a total per payment method. An
// entry can be corrected or deleted on the generic form page. The filters
// are members of GlobalController that outlive the screen.
#include "lockedFiles/paymentsRegisterController.h"

#include <QDate>
#include <QList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace v1 {

class GlobalController;
struct PaymentTransaction;
struct PaymentMethods;

class OpdRegisterController : public PaymentsRegisterController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by OpdRegisterBinding")
    Q_PROPERTY(QString totalAmount READ totalAmount NOTIFY totalsChanged)
    Q_PROPERTY(QString excelName READ excelName NOTIFY exportStemChanged)
public:
    static inline const QString callBack = QStringLiteral("/dashboard/opd-register");

    explicit OpdRegisterController(QObject* parent = nullptr);

    QString totalAmount() const { return totalAmountText(); }
    QString excelName() const { return exportStem(); }

    // The cabin filter (empty: all).
    Q_INVOKABLE void cabinChosen(const QString& staffId) { prescriberChosen(staffId); }

    // ---- the pure parts (tests read them) ----
    // Lower and upper "transTime" of a shift ("", "160000" or "160001");
    // nothing for the whole day.
    static std::optional<std::pair<qint64, qint64>> shiftBounds(const QString& shift);
    // The register's "useWhere" from the filters.
    static json::Json registerWhere(const QString& fromDate, const QString& toDate, const QString& cabin,
        const QString& shift);
    // The export name: the title without "@", blanks as "_", then the range.
    static QString exportName(const QString& title, const QString& fromDate, const QString& toDate);
    // The spreadsheet rows of the entries, day by day over the range (days
    // stepped by calendar day), the grand total and a total per method.
    static paymentsSheet::Sheet buildSheet(const QList<PaymentTransaction>& entries, const QString& title,
        const QString& fromDate, const QString& toDate, const QList<PaymentMethods>& methods, const QDate& today);

protected:
    json::Json tabFilter(int tab) const override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;
    bool isActivityAllowed(const QString& right) const override;

    Filters filters() const override;
    void storeRange(const QString& fromDay, const QString& toDay) override;
    void storePrescriber(const QString& staffId) override;
    void storeShift(const QString& shift) override;
    QList<paymentsSheet::Entry> sheetEntries() const override;
    QList<paymentsSheet::Method> paymentMethods() const override;
    // "place" is the tehsil | before the registration number; "source" a chip.
    std::optional<Row> rowAt(int row) const override;

private:
    GlobalController* gc() const;
};

} // namespace v1
