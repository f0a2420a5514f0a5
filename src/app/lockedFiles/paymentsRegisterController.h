#pragma once
// The payments register of both workspaces: the payments received over a
// range of days, for one prescriber or all and one shift or the whole day,
// with their count, total and spreadsheet. The screens differ in their
// record, their app-wide state, the list request and the edit form; the
// title, the filters, the totals, the export and the row shown are shared
// here.
#include "lockedFiles/paymentsSheet.h"
#include "lockedFiles/sheetExport.h"
#include "lockedFiles/tabbedListController.h"

#include <QVariantMap>

#include <optional>

class FormModel;
struct DropdownItem;

class PaymentsRegisterController : public TabbedListController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("payments registers derive their own controllers")
    Q_PROPERTY(QString totalCount READ totalCount NOTIFY totalsChanged)
    // A spreadsheet is being built and saved (the view shows progress).
    Q_PROPERTY(bool isExporting READ isExporting NOTIFY isExportingChanged)

public:
    static inline const QString baseTitle = QStringLiteral("OPD Register");

    // The filters as the app-wide state of the workspace holds them.
    struct Filters {
        QString fromDate; // "yyyy-MM-dd"
        QString toDate;
        QString prescriber; // a staff id, empty for all
        QString shift; // empty for the whole day
    };

    // What a payment row shows, as the workspace's record holds it.
    struct Row {
        QString id;
        QString day; // "yyyy-MM-dd"
        QString name;
        QString favour;
        QString sourceMethod; // the source and method line, empty where not shown
        QString place; // the place before the registration number, empty where not shown
        QString regNo;
        double amount = 0;
        QString source; // the source chip, empty where not shown
        QString prescriber; // staff id
        QString remarks;
        bool hasFactors = false;
        bool isTopd = false;
    };

    explicit PaymentsRegisterController(listQuery::Edition edition, QObject* parent = nullptr);
    ~PaymentsRegisterController() override;

    QString totalCount() const { return m_totalCount; }
    QString totalAmountText() const { return m_totalAmountText; }
    QString exportStem() const { return m_exportStem; }
    bool isExporting() const { return m_sheet.busy; }
    // The rows of the spreadsheet last downloaded.
    const QList<QVariantList>& excelRows() const { return m_sheet.rows; }

    // The title, the export stem, then the list from page 1.
    Q_INVOKABLE void filterHelper();
    // The filter drawer: a range ("yyyy-MM-dd" days, a time after a blank is
    // dropped; a cleared range changes nothing), a prescriber, a shift; each
    // then runs filterHelper.
    Q_INVOKABLE void dateRangeChosen(const QString& fromDay, const QString& toDay);
    Q_INVOKABLE void prescriberChosen(const QString& staffId);
    Q_INVOKABLE void shiftChosen(const QString& shift);
    // "Download Excel": the sheet of the payments listed, built when asked
    // for (never per page) through sheetExport::download; a second click
    // while one is under way does nothing.
    Q_INVOKABLE void downloadExcel();

    // What row `row` shows: "id", "day", "monthYear", "name", "favour",
    // "sourceMethod", "place", "regNo", "amount" (money text), "source",
    // "hasFactors", "isTopd", "lastLine" (the prescriber's name | the
    // remarks); empty for a row that does not exist.
    Q_INVOKABLE QVariantMap rowView(int row) const;
    // The bill lines of the "Calculation Details" dialog, as {title, amount,
    // symbol, remarks}; none where payments carry no bill lines.
    Q_INVOKABLE virtual QVariantList calculationFactors(int row) const;

signals:
    void totalsChanged();
    void exportStemChanged();
    void isExportingChanged();
    // The filter button asks the view to open its end drawer.
    void openEndDrawerRequested();

protected:
    void onInit() override;
    void onReady() override;
    void startTabs() override {}
    QCoro::Task<> fetchTabData(int tab) override;

    // ---- what the workspace provides ----
    virtual Filters filters() const = 0;
    virtual void storeRange(const QString& fromDay, const QString& toDay) = 0;
    virtual void storePrescriber(const QString& staffId) = 0;
    virtual void storeShift(const QString& shift) = 0;
    // The loaded payments as the sheet lists them, in the list's order.
    virtual QList<paymentsSheet::Entry> sheetEntries() const = 0;
    virtual QList<paymentsSheet::Method> paymentMethods() const = 0;
    virtual std::optional<Row> rowAt(int row) const = 0;

    // The edit form of a payment: its day, prescriber, amount, method and
    // remarks under the workspace's field names.
    struct EditFields {
        QString day;
        QString prescriber;
        QString amount;
        QString method;
        QString remarks;
    };
    struct EditValues {
        QString day; // "yyyy-MM-dd"
        QString prescriber;
        double amount = 0;
        QString method;
        QString remarks;
    };
    // Adds the five fields; without a payment (it left the list meanwhile)
    // says "No record selected" and gives false.
    static bool addEditFields(FormModel& form, const EditFields& names, const std::optional<EditValues>& values,
        const QList<DropdownItem>& prescribers, const QList<DropdownItem>& methods, bool dayCheckedOnChange);
    // Saves the edited payment with `query` (the day field as "yyyy-MM-dd",
    // today when it is empty and `todayWhenEmpty`), then goes back to `route`;
    // without an edit reference says "No record selected" and sends nothing.
    QCoro::Task<> saveEdit(json::Json query, QString dayField, bool todayWhenEmpty, QString route);

    // The loaded payment whose id is `id`, null when none is.
    template <class R>
    const R* recordById(const QString& id) const
    {
        const RecordListModel* model = tabData(0);
        if (!model || model->count() == 0 || id.isEmpty())
            return nullptr;
        for (const R& r : model->records<R>())
            if (r.id == id)
                return &r;
        return nullptr;
    }
    // Every loaded payment of record kind R (a copy: the list may take a page meanwhile).
    template <class R>
    QList<R> loaded() const
    {
        const RecordListModel* model = tabData(0);
        return model && model->count() > 0 ? model->records<R>() : QList<R>();
    }

private:
    // The count and total of the payments listed, as each page arrives.
    void updateTotals();
    QCoro::Task<> exportSheet();

    QString m_totalAmountText = QStringLiteral("0");
    QString m_totalCount = QStringLiteral("0");
    QString m_exportStem;
    sheetExport::Download m_sheet;
};
