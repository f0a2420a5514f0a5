#pragma once
// The payments register ("OPD Register"): the payments received over a range
// of days, for one prescriber or all and for one shift or the whole day, with
// their count, total and spreadsheet. A payment's bill lines are shown in the
// "Calculation Details" dialog; its transaction is corrected or deleted on
// the generic form page. The filters are members of GlobalStateController and
// outlive the screen.
#include "lockedFiles/sheetExport.h"
#include "lockedFiles/tabbedListController.h"

#include <QDate>
#include <QList>
#include <QVariantList>

struct AllTransactions;
struct DropdownItem;

class AllPaymentsController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by AllPaymentsBinding")
    Q_PROPERTY(QString totalAmountText READ totalAmountText NOTIFY totalsChanged)
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalsChanged)
    Q_PROPERTY(QString excelFileName READ excelFileName NOTIFY excelFileNameChanged)
    // A spreadsheet is being built and saved (the view shows progress).
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)
public:
    static inline const QString baseRoute = QStringLiteral("/v2-dashboard/all-payments");
    static inline const QString baseTitle = QStringLiteral("OPD Register");

    explicit AllPaymentsController(QObject* parent = nullptr);

    static AllPaymentsController* to();

    QString totalAmountText() const { return m_totalAmountText; }
    QString totalCount() const { return m_totalCount; }
    QString excelFileName() const { return m_excelFileName; }
    bool isExporting() const { return m_sheet.busy; }
    // The rows of the spreadsheet last downloaded.
    const QList<QVariantList>& excelRows() const { return m_sheet.rows; }

    // The title, the file-name stem, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: a range ("yyyy-MM-dd" days; an empty one changes
    // nothing), a prescriber, a shift ("", "160000" or "235959"); each then
    // runs filterHelper.
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    Q_INVOKABLE void prescriberChosen(const QString& staffId);
    Q_INVOKABLE void shiftChosen(const QString& shift);
    // "Download Excel": the sheet of the payments listed, built when asked
    // for (never per page) through sheetExport::download; a second
    // click while one is under way does nothing.
    Q_INVOKABLE void downloadExcel();

    // What row `row` shows: "id", "day", "monthYear", "name", "favour",
    // "sourceMethod", "amount" (money text), "regNo", "hasFactors",
    // "lastLine"; empty for a row that does not exist.
    Q_INVOKABLE QVariantMap rowView(int row) const;
    // The bill lines of the "Calculation Details" dialog: those whose amount
    // is not 0, in the stored order, as {title, amount, symbol, remarks}.
    Q_INVOKABLE QVariantList calculationFactors(int row) const;

    // ---- the pure parts (tests read them) ----
    // The list body of the filters.
    static json::Json paymentsBody(const QString& fromDate, const QString& toDate, const QString& prescriber,
        const QString& shift);
    // The spreadsheet of the loaded payments (see paymentsSheet).
    struct Sheet {
        QList<QVariantList> rows;
        double grandTotal = 0;
        qint64 count = 0;
    };
    static Sheet buildSheet(const QList<AllTransactions>& payments, const QString& title, const QString& fromDate,
        const QString& toDate, const QList<DropdownItem>& methods, const QDate& today);

signals:
    void totalsChanged();
    void excelFileNameChanged();
    void isExportingChanged();
    // The filter button asks the view to open its end drawer.
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    json::Json tabBody(int tab) const override;
    QCoro::Task<> fetchTabData(int tab) override;
    bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override;
    QCoro::Task<> saveTabForm(int formNumber) override;

private:
    const AllTransactions* payment(int row) const;
    const AllTransactions* paymentById(const QString& id) const;
    // The count and total of the payments listed, as each page arrives.
    void updateTotals();
    QCoro::Task<> exportSheet();

    json::Json m_queryTemplate;
    QString m_totalAmountText = QStringLiteral("0");
    QString m_totalCount = QStringLiteral("0");
    QString m_excelFileName;
    sheetExport::Download m_sheet;
};
