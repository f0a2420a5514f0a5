#pragma once
// The OPD register: the money received (the credit entries of every
// patient's ledger) over a range of days, of all cabins or one and of the
// whole day or one shift, with the count, the total and a spreadsheet of the
// days with day totals, the grand total and a total per payment method. An
// entry can be corrected or deleted on the generic form page. The filters
// are members of GlobalController that outlive the screen.
#include "lockedFiles/sheetExport.h"
#include "lockedFiles/tabbedListController.h"

#include <QDate>
#include <QList>
#include <QVariantList>

#include <optional>
#include <utility>

namespace v1 {

class GlobalController;
struct PaymentTransaction;
struct PaymentMethods;

class OpdRegisterController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by OpdRegisterBinding")
    Q_PROPERTY(QString totalAmount READ totalAmount NOTIFY totalsChanged)
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalsChanged)
    Q_PROPERTY(QString excelName READ excelName NOTIFY excelNameChanged)
    // A spreadsheet is being built and saved (the view shows progress).
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
public:
    static inline const QString callBack = QStringLiteral("/dashboard/opd-register");

    explicit OpdRegisterController(QObject* parent = nullptr);

    QString totalAmount() const { return m_totalAmount; }
    QString totalCount() const { return m_totalCount; }
    QString excelName() const { return m_excelName; }
    bool isExporting() const { return m_sheet.busy; }
    // The rows of the spreadsheet last downloaded.
    const QList<QVariantList>& excelRows() const { return m_sheet.rows; }

    // The title, the export name, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: a range ("yyyy-MM-dd" days), a cabin, a shift
    // ("", "160000" or "160001"); each then runs filterHelper.
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    Q_INVOKABLE void cabinChosen(const QString& staffId);
    Q_INVOKABLE void shiftChosen(const QString& shift);
    // "Download Excel": the sheet of the entries listed, built when asked
    // for (never per page) through sheetExport::download; a second
    // click while one is under way does nothing.
    Q_INVOKABLE void downloadExcel();

    // What row `row` shows: "day", "monthYear", "memberName", "favour",
    // "tehsil", "regNo", "amount" (money text), "source", "line4", "isTopd", "id".
    Q_INVOKABLE QVariantMap paymentRow(int row) const;

    // ---- the pure parts (tests read them) ----
    // Lower and upper "transTime" of a shift; nothing for the whole day.
    static std::optional<std::pair<qint64, qint64>> shiftBounds(const QString& shift);
    // The register's "useWhere" from the filters.
    static json::Json registerWhere(const QString& fromDate, const QString& toDate, const QString& cabin,
        const QString& shift);
    // The export name: the title without "@", blanks as "_", then the range.
    static QString exportName(const QString& title, const QString& fromDate, const QString& toDate);
    struct Sheet {
        QList<QVariantList> rows;
        double grandTotal = 0;
        qint64 count = 0;
    };
    // The spreadsheet rows of the entries, day by day over the range (days
    // stepped by calendar day), the grand total and a total per method.
    static Sheet buildSheet(const QList<PaymentTransaction>& entries, const QString& title, const QString& fromDate,
        const QString& toDate, const QList<PaymentMethods>& methods, const QDate& today);

signals:
    void totalsChanged();
    void excelNameChanged();
    void isExportingChanged();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabFilter(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;
    bool isActivityAllowed(const QString& right) const override;

private:
    GlobalController* gc() const;
    // The count and total of the entries listed, as each page arrives.
    void updateTotals();
    QCoro::Task<> exportSheet();

    QString m_totalAmount = QStringLiteral("0");
    QString m_totalCount = QStringLiteral("0");
    QString m_excelName;
    sheetExport::Download m_sheet;
};

} // namespace v1
