#pragma once
// The contract of every list screen: up to four tabs of service records,
// fetched page by page. The shared helpers (commonUtils::fetchBodyData,
// PageDataHelper, commonUtils::resetThenFetchNewData, prepareInputForm,
// innerPageValidation) and the list views (MyTabBar, MyTab1DisplayArea, ...)
// work on any controller derived from this class.
//
// A list screen declares its tabs and, where it has forms, their fields:
//
//   class MedicineTagsController : public TabbedListController {
//       Q_OBJECT
//       QML_ELEMENT
//       QML_UNCREATABLE("made by its binding")
//   public:
//       MedicineTagsController() {
//           addTab({.title = "Patient Tags",
//                   .query = listQuery::listTemplate("SingleValue", "valueName", 30, "Patient Tags"),
//                   .parser = listParserOf<SingleValue>(),
//                   .searchFields = {"valueName"}});
//       }
//   protected:
//       json::Json tabFilter(int tab) const override {   // search + "status": 1, plus the kind
//           return filterOf(tab).equals("valueType", "PATIENT_TAGS").build();
//       }
//       bool buildTabForm(int tab, FormModel& form, const QVariantMap& record) override { ... }
//       json::Json fixedValues(int tab) const override { return {{"valueType", "PATIENT_TAGS"}}; }
//   };
//
// Its view places the tab bar and one list area per tab, each with the row
// of a record (the tab's row builder):
//
//   Page {
//       required property TabbedListController controller
//       header: MyTabBar { controller: view.controller }
//       StackLayout {
//           currentIndex: view.controller.selectedTab
//           MyTab1DisplayArea { controller: view.controller; rowDelegate: tagRow }
//           MyTab2DisplayArea { controller: view.controller; rowDelegate: tagRow; showFilter: true }
//       }
//   }
//
// When the screen starts (onInit; a screen overriding it calls this class's
// onInit), the route argument "tab" picks the tab shown and that tab is
// fetched from page 1.
//
// Members by tab (N = 1..4; titles and search texts 1..3): tabNTitle,
// fetchTabN (the query template), tabNUsePage, tabNMoreData, isLoadingTabN,
// tabNSearchText, tabNData (a RecordListModel), tabNFailed, fetchDataTabN(),
// myFormTabN(formMode, editReference), saveFormData1(), saveFormData2(),
// totalTabs, selectedTab, formEditReference. Helpers address tabs by index
// 0..3; an index outside that range does nothing.
#include "framework/Controller.h"
#include "json/Json.h"
#include "json/RecordListModel.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/listQuery.h"

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>

// Rows of a page this large are handed to a list in slices of this many, one
// slice per event-loop turn, so the window keeps drawing meanwhile.
inline constexpr qsizetype kRowsPerSlice = 2000;

// One parsed page of any record kind, ready to be appended to a tab's list.
// appendTo moves the (remaining) records into the list: call it once.
// A page of more than kRowsPerSlice records also has appendNext, which moves
// the next slice in and is false when none was left.
struct ParsedPage {
    qsizetype size = 0;
    std::function<void(RecordListModel&)> appendTo;
    std::function<bool(RecordListModel&)> appendNext;
};

// A page of the records given; a large one is cut into slices here, where
// it was parsed (on a worker for large pages).
template <rec::Record T>
ParsedPage pageOf(QList<T> records)
{
    const qsizetype n = records.size();
    if (n <= kRowsPerSlice) {
        auto rows = std::make_shared<QList<T>>(std::move(records));
        return ParsedPage{n, [rows](RecordListModel& model) { model.append<T>(std::move(*rows)); }, {}};
    }
    auto slices = std::make_shared<std::deque<QList<T>>>();
    for (qsizetype from = 0; from < n; from += kRowsPerSlice) {
        QList<T> slice;
        slice.reserve(std::min(kRowsPerSlice, n - from));
        for (qsizetype i = from; i < std::min(from + kRowsPerSlice, n); ++i)
            slice.append(std::move(records[i]));
        slices->push_back(std::move(slice));
    }
    auto next = [slices](RecordListModel& model) {
        if (slices->empty())
            return false;
        model.append<T>(std::move(slices->front()));
        slices->pop_front();
        return true;
    };
    return ParsedPage{n, [next](RecordListModel& model) { while (next(model)) {} }, next};
}

// A tab's record parser (its tabNDataModel): an array of record maps, as JSON
// text or as the decoded answer's "docs", to a page of records. Throws on a
// record that does not parse.
using ListParser = std::function<ParsedPage(rec::Source)>;

// The list parser of record kind T (rec::parseList, or the record file's own).
template <rec::Record T>
ListParser listParserOf(QList<T> (*parse)(rec::Source) = nullptr)
{
    return [parse](rec::Source source) { return pageOf<T>(parse ? parse(source) : rec::parseList<T>(source)); };
}

// Gives an empty list the kind and roles of the parser's records: a view
// bound before the first page knows its roles, and the first page is an
// ordinary insert, not the list's set-up.
void prepareList(const ListParser& parser, RecordListModel& model);

// What a list screen declares for one tab.
struct ListTab {
    QString title{};
    // The starting template: "useModel", an empty "useWhere", "useSort",
    // "useLimit" (the tab's page size) and "useMessage".
    json::Json query{};
    ListParser parser{};
    // The list path; empty: "general/getAll" (v2) or "common/getAll" (v1).
    QString path{};
    // Fields that the search bar matches (case-insensitive, literal text).
    QStringList searchFields{};
    // The edit form offers the delete button.
    bool deletable = true;
};

class FormAction;
struct FormPageArguments;

class TabbedListController : public Controller {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("list screens derive their own controllers")
    Q_PROPERTY(int totalTabs READ totalTabs NOTIFY totalTabsChanged)
    Q_PROPERTY(int selectedTab READ selectedTab WRITE setSelectedTab NOTIFY selectedTabChanged)
    Q_PROPERTY(QString formEditReference READ formEditReference WRITE setFormEditReference NOTIFY formEditReferenceChanged)

    Q_PROPERTY(QString tab1Title READ tab1Title NOTIFY tab1Changed)
    Q_PROPERTY(QString tab2Title READ tab2Title NOTIFY tab2Changed)
    Q_PROPERTY(QString tab3Title READ tab3Title NOTIFY tab3Changed)

    Q_PROPERTY(QVariantMap fetchTab1 READ fetchTab1 NOTIFY tab1Changed)
    Q_PROPERTY(QVariantMap fetchTab2 READ fetchTab2 NOTIFY tab2Changed)
    Q_PROPERTY(QVariantMap fetchTab3 READ fetchTab3 NOTIFY tab3Changed)
    Q_PROPERTY(QVariantMap fetchTab4 READ fetchTab4 NOTIFY tab4Changed)

    Q_PROPERTY(int tab1UsePage READ tab1UsePage NOTIFY tab1Changed)
    Q_PROPERTY(int tab2UsePage READ tab2UsePage NOTIFY tab2Changed)
    Q_PROPERTY(int tab3UsePage READ tab3UsePage NOTIFY tab3Changed)
    Q_PROPERTY(int tab4UsePage READ tab4UsePage NOTIFY tab4Changed)

    Q_PROPERTY(bool tab1MoreData READ tab1MoreData NOTIFY tab1Changed)
    Q_PROPERTY(bool tab2MoreData READ tab2MoreData NOTIFY tab2Changed)
    Q_PROPERTY(bool tab3MoreData READ tab3MoreData NOTIFY tab3Changed)
    Q_PROPERTY(bool tab4MoreData READ tab4MoreData NOTIFY tab4Changed)

    Q_PROPERTY(bool isLoadingTab1 READ isLoadingTab1 NOTIFY tab1Changed)
    Q_PROPERTY(bool isLoadingTab2 READ isLoadingTab2 NOTIFY tab2Changed)
    Q_PROPERTY(bool isLoadingTab3 READ isLoadingTab3 NOTIFY tab3Changed)
    Q_PROPERTY(bool isLoadingTab4 READ isLoadingTab4 NOTIFY tab4Changed)

    // The last request of the tab failed; the list offers to try again.
    Q_PROPERTY(bool tab1Failed READ tab1Failed NOTIFY tab1Changed)
    Q_PROPERTY(bool tab2Failed READ tab2Failed NOTIFY tab2Changed)
    Q_PROPERTY(bool tab3Failed READ tab3Failed NOTIFY tab3Changed)
    Q_PROPERTY(bool tab4Failed READ tab4Failed NOTIFY tab4Changed)

    Q_PROPERTY(QString tab1SearchText READ tab1SearchText WRITE setTab1SearchText NOTIFY tab1Changed)
    Q_PROPERTY(QString tab2SearchText READ tab2SearchText WRITE setTab2SearchText NOTIFY tab2Changed)
    Q_PROPERTY(QString tab3SearchText READ tab3SearchText WRITE setTab3SearchText NOTIFY tab3Changed)

    Q_PROPERTY(RecordListModel* tab1Data READ tab1Data CONSTANT)
    Q_PROPERTY(RecordListModel* tab2Data READ tab2Data CONSTANT)
    Q_PROPERTY(RecordListModel* tab3Data READ tab3Data CONSTANT)
    Q_PROPERTY(RecordListModel* tab4Data READ tab4Data CONSTANT)

    // The form of the open add or edit form (the list controller builds it).
    Q_PROPERTY(FormModel* form READ form CONSTANT)

public:
    static constexpr int maxTabs = 4;

    explicit TabbedListController(listQuery::Edition edition = listQuery::Edition::V2, QObject* parent = nullptr);
    ~TabbedListController() override;

    listQuery::Edition edition() const { return m_edition; }
    static bool isTabIndex(int tab) { return tab >= 0 && tab < maxTabs; }

    int totalTabs() const { return m_totalTabs; }
    int selectedTab() const { return m_selectedTab; }
    void setSelectedTab(int tab);
    QString formEditReference() const { return m_formEditReference; }
    void setFormEditReference(const QString& reference);
    FormModel* form() const { return m_form; }

    // ---- the members of a tab, by index (0..3) ----------------------------
    QString tabTitle(int tab) const;
    void setTabTitle(int tab, const QString& title);
    // The query template: the screen's template, then the body last sent.
    const json::Json& fetchTab(int tab) const;
    void setFetchTab(int tab, json::Json body);
    int usePage(int tab) const;
    void setUsePage(int tab, int page);
    bool moreData(int tab) const;
    void setMoreData(int tab, bool more);
    bool isLoading(int tab) const;
    void setLoading(int tab, bool loading);
    bool hasFailed(int tab) const;
    void setFailed(int tab, bool failed);
    QString searchText(int tab) const;
    void setSearchText(int tab, const QString& text);
    RecordListModel* tabData(int tab) const;
    // The loaded record `row` of tab `tab`, of record kind R; null out of range.
    template <class R>
    const R* recordAt(int row, int tab = 0) const
    {
        const RecordListModel* model = tabData(tab);
        return model ? model->recordAt<R>(row) : nullptr;
    }
    const ListParser& tabDataModel(int tab) const;
    QString tabPath(int tab) const;
    QStringList tabSearchFields(int tab) const;
    qint64 pageSize(int tab) const;

    // Request tickets: every request and every reset of a tab takes a new one;
    // an answer is taken in only while its ticket is still the tab's newest,
    // so an answer overtaken by a reset or a newer request is dropped.
    quint64 beginRequest(int tab);
    void endRequest(int tab);
    bool isCurrentRequest(int tab, quint64 ticket) const;
    void invalidateRequests(int tab);

    // ---- members by name ----------------------------------------------------
    QString tab1Title() const { return tabTitle(0); }
    QString tab2Title() const { return tabTitle(1); }
    QString tab3Title() const { return tabTitle(2); }
    QVariantMap fetchTab1() const { return fetchTabVariant(0); }
    QVariantMap fetchTab2() const { return fetchTabVariant(1); }
    QVariantMap fetchTab3() const { return fetchTabVariant(2); }
    QVariantMap fetchTab4() const { return fetchTabVariant(3); }
    int tab1UsePage() const { return usePage(0); }
    int tab2UsePage() const { return usePage(1); }
    int tab3UsePage() const { return usePage(2); }
    int tab4UsePage() const { return usePage(3); }
    bool tab1MoreData() const { return moreData(0); }
    bool tab2MoreData() const { return moreData(1); }
    bool tab3MoreData() const { return moreData(2); }
    bool tab4MoreData() const { return moreData(3); }
    bool isLoadingTab1() const { return isLoading(0); }
    bool isLoadingTab2() const { return isLoading(1); }
    bool isLoadingTab3() const { return isLoading(2); }
    bool isLoadingTab4() const { return isLoading(3); }
    bool tab1Failed() const { return hasFailed(0); }
    bool tab2Failed() const { return hasFailed(1); }
    bool tab3Failed() const { return hasFailed(2); }
    bool tab4Failed() const { return hasFailed(3); }
    QString tab1SearchText() const { return searchText(0); }
    QString tab2SearchText() const { return searchText(1); }
    QString tab3SearchText() const { return searchText(2); }
    void setTab1SearchText(const QString& t) { setSearchText(0, t); }
    void setTab2SearchText(const QString& t) { setSearchText(1, t); }
    void setTab3SearchText(const QString& t) { setSearchText(2, t); }
    RecordListModel* tab1Data() const { return tabData(0); }
    RecordListModel* tab2Data() const { return tabData(1); }
    RecordListModel* tab3Data() const { return tabData(2); }
    RecordListModel* tab4Data() const { return tabData(3); }

    // fetchDataTabN: builds the tab's body and fetches the next page; sends
    // nothing while the tab's more-data flag is false.
    Q_INVOKABLE void fetchDataTab1() { startFetch(0); }
    Q_INVOKABLE void fetchDataTab2() { startFetch(1); }
    Q_INVOKABLE void fetchDataTab3() { startFetch(2); }
    Q_INVOKABLE void fetchDataTab4() { startFetch(3); }
    // The same by index, awaitable (the end-of-list step waits for it), and
    // without waiting.
    QCoro::Task<> fetchDataTab(int tab);
    void startFetch(int tab);

    // myFormTabN: opens the tab's add ("NEW") or edit ("EDIT") form.
    Q_INVOKABLE void myFormTab1(const QString& formMode, const QString& editReference = {}) { openTabForm(0, formMode, editReference); }
    Q_INVOKABLE void myFormTab2(const QString& formMode, const QString& editReference = {}) { openTabForm(1, formMode, editReference); }
    Q_INVOKABLE void myFormTab3(const QString& formMode, const QString& editReference = {}) { openTabForm(2, formMode, editReference); }
    Q_INVOKABLE void myFormTab4(const QString& formMode, const QString& editReference = {}) { openTabForm(3, formMode, editReference); }
    void myFormTab(int tab, const QString& formMode, const QString& editReference = {});

    // saveFormData1 saves tab 1's form, saveFormData2 the form of any other tab.
    Q_INVOKABLE void saveFormData1();
    Q_INVOKABLE void saveFormData2();
    QCoro::Task<> saveFormData(int formNumber);

    // ---- what the list views call -------------------------------------------
    // Tab bar tap: shows the tab and reloads it from page 1 (a tab that is
    // loading is only shown).
    Q_INVOKABLE void selectTab(int tab);
    // commonUtils::resetThenFetchNewData for this controller.
    Q_INVOKABLE void resetThenFetchNewData(int tab);
    // The search field changed: keeps the text; an emptied field reloads the tab.
    Q_INVOKABLE void searchChanged(int tab, const QString& text);
    // End of the list reached: fetches the next page while there is one.
    Q_INVOKABLE void loadMore(int tab);
    // The add and edit actions: commonUtils::prepareInputForm.
    Q_INVOKABLE void prepareInputForm(const QString& formMode, int tab, const QString& editReference = {});
    // A row of a tab as a map of field names to values (empty when absent).
    Q_INVOKABLE QVariantMap recordById(int tab, const QString& id) const;

    // The loaded record of tab `tab` whose id is `id`, of record kind R; null
    // for an empty or unknown id (the row may have left the list since).
    template <class R>
    const R* recordWithId(const QString& id, int tab = 0) const
    {
        const RecordListModel* model = tabData(tab);
        if (!model || id.isEmpty())
            return nullptr;
        const QList<R>& rows = model->records<R>();
        const auto found = std::find_if(rows.cbegin(), rows.cend(), [&](const R& r) { return r.id == id; });
        return found == rows.cend() ? nullptr : &*found;
    }

signals:
    void totalTabsChanged();
    void selectedTabChanged();
    void formEditReferenceChanged();
    void tab1Changed();
    void tab2Changed();
    void tab3Changed();
    void tab4Changed();

protected:
    void onInit() override;

    // Declares the next tab (at most four); returns its index.
    int addTab(ListTab tab);

    // ---- steps a screen may replace ------------------------------------------
    // The tab's "useWhere": the search over the tab's search fields and
    // "status": 1. Screens with further filters start from filterOf(tab).
    virtual json::Json tabFilter(int tab) const;
    listQuery::Where filterOf(int tab) const;
    // The tab's list body (listQuery::listBody of the template and filter).
    virtual json::Json tabBody(int tab) const;
    // fetchDataTabN (default: the body to the tab's path through
    // commonUtils::fetchBodyData).
    virtual QCoro::Task<> fetchTabData(int tab);
    // Tabs fetched when the screen starts (default: the selected tab).
    virtual void startTabs();

    // myFormTabN (default: checks the right, fills the form with buildTabForm
    // and opens the generic form page with FormPageArguments).
    virtual void openTabForm(int tab, const QString& formMode, const QString& editReference);
    // Fills the form of `tab` ("NEW": `record` is empty). False: the tab has
    // no form.
    virtual bool buildTabForm(int tab, FormModel& form, const QVariantMap& record);
    // Values of the record kind stored with every save of the tab's form
    // (such as "valueType"), before the form's values.
    virtual json::Json fixedValues(int tab) const;
    // The save of the open form (default: the fixed values and the form's
    // values through listRecipes::saveRecord).
    virtual QCoro::Task<> saveTabForm(int formNumber);
    // The activity right check ("add_data", "edit_data"); default: allowed.
    virtual bool isActivityAllowed(const QString& right) const;
    // The generic form page of the generation.
    virtual QString formPageRoute() const;
    // Last changes to the arguments with which a tab's form page opens
    // (default none).
    virtual void adjustFormArguments(int tab, FormPageArguments& arguments) const;
    // The tab whose form is open.
    int formTab() const { return m_formTab; }

private:
    struct TabState;
    void emitTabChanged(int tab);
    QVariantMap fetchTabVariant(int tab) const;

    listQuery::Edition m_edition;
    std::array<std::unique_ptr<TabState>, maxTabs> m_tabs;
    int m_totalTabs = 0;
    int m_selectedTab = 0;
    QString m_formEditReference = QStringLiteral("0");
    int m_formTab = 0;
    FormModel* m_form = nullptr;
    QPointer<FormAction> m_saveAction;
    bool m_saveRunning = false;
};
