// The paging state machine of a list controller against the stand-in service
// over real HTTP: pages in order, an exhausted tab, an empty page, a reset
// while a page is on its way, a failed page asked for again, pages that do not
// parse; and the open, save and delete steps of the list forms.
#include "ListFixture.h"

#include "crash/CrashReporter.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/formPageArguments.h"
#include "lockedFiles/listRecipes.h"
#include "lockedFiles/pageDataHelper.h"

#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;
using namespace std::chrono_literals;

namespace {
// Relative to the API root. The fixture takes this short form to queue answers and to list bodies,
// while the service's own request log is searched with the full path from ListFixture::apiPath().
const QString getAll = QStringLiteral("general/getAll");

// Reads the rows in model order, so one comparison with nameRange() checks count, content and
// order together.
QStringList names(RecordListModel* model)
{
    QStringList out;
    for (int i = 0; i < model->count(); ++i)
        out.append(model->value(i, QStringLiteral("valueName")).toString());
    return out;
}

// The second argument is a count, not an end: nameRange(5998, 4) gives name5998 to name6001.
QStringList nameRange(int first, int count)
{
    QStringList out;
    for (int i = first; i < first + count; ++i)
        out.append(QStringLiteral("name%1").arg(i));
    return out;
}

// Builds the body of a refused request. The tests expect the toast to show the text without the
// "NotAcceptableError: " prefix, so "Try later" here is "Try later" on screen. The std::string is
// needed because two C strings cannot be joined with +.
Json notAcceptable(const char* text)
{
    return Json{{"message", std::string("NotAcceptableError: ") + text}};
}
} // namespace

// One fixture serves the whole run and is reset before each test. A test queues its answers with
// f.next() first and acts afterwards; answers queued for the same path are used up in the order
// they were queued, so the order of the f.next() calls decides which request gets which page.
class TstPaging : public QObject {
    Q_OBJECT
    ListFixture f;

    // Opens the list with page 1 of tab 1 answered by `first`.
    TestListController* openWith(const Answer& first)
    {
        // Must come before openList(), because opening the list already sends the request for page
        // 1.
        f.next(getAll, first);
        TestListController* c = f.openList();
        // A page of thousands of rows is handed to the list in slices, which
        // beside a busy machine's other work can take longer than a small one.
        if (c && !f.driver().waitFor([&] { return !c->isLoadingTab1(); }, 60000))
            return nullptr;
        // Null when the list did not open or did not finish loading in time, so callers check the
        // pointer before they use it.
        return c;
    }

private slots:
    // Qt Test runs none of the tests when a check in initTestCase() fails, so a service that did
    // not start gives one failure and not one for each test.
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase()
    {
        // Done before stop(), while the driver and the service are still up.
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }
    // Qt Test calls this before each test function and again before each data row, so the rows of
    // a data-driven test do not see each other's requests, toasts or route.
    void init() { f.reset(); }

    void pagesFollowEachOtherUntilTheTabIsExhausted()
    {
        // The arguments of page() are the number of the first record, the count of records,
        // "hasNextPage" and "nextPage". This one holds name0 to name2 and points to page 2.
        f.next(getAll, Answer::json(ListFixture::page(0, 3, true, 2)));
        f.next(getAll, Answer::json(ListFixture::page(3, 2, false)));
        TestListController* c = f.openList();
        QVERIFY(c);
        // The row count is part of the condition, so a tab that is merely idle does not pass for
        // one that has taken its page.
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 3; }));
        // tab1UsePage() is the page to ask for next, not the page last shown: after page 1 it is
        // 2.
        QCOMPARE(c->tab1UsePage(), 2);
        QVERIFY(c->tab1MoreData());

        // The first body: template keys, the tab's filter, page 1.
        QList<Json> sent = f.bodies(getAll);
        QCOMPARE(sent.size(), 1);
        // Compared as text and not as Json, so the order of the keys is checked along with their
        // values.
        QCOMPARE(QString::fromStdString(json::write(sent[0])),
            QStringLiteral(R"({"useModel":"SingleValue","useWhere":{"status":1,"valueType":"PATIENT_TAGS"},)"
                           R"("useSort":"valueName","useLimit":30,"usePage":1,"useMessage":"Patient Tags"})"));
        // The body sent became the template.
        QCOMPARE(c->fetchTab(0), sent[0]);
        const auto req = f.service().lastRequest(ListFixture::apiPath(getAll));
        QVERIFY(req->header("authorization").value_or("").startsWith("Bearer "));

        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 5; }));
        QCOMPARE(names(c->tab1Data()), nameRange(0, 5));
        // The page number sent is the "nextPage" of the first answer.
        QCOMPARE(f.bodies(getAll).last()["usePage"], 2);
        // "hasNextPage" false: the page number stays, no further request.
        QVERIFY(!c->tab1MoreData());
        QCOMPARE(c->tab1UsePage(), 2);
        c->fetchDataTab1();
        c->loadMore(0);
        // A request that must not happen cannot be waited for. The pause gives a stray one time to
        // reach the service before the count is checked; it stays at 2, the two pages fetched
        // above.
        QTest::qWait(150);
        QCOMPARE(f.bodies(getAll).size(), 2);
        QVERIFY(!c->isLoadingTab1());

        // A reset starts again from page 1 with the full list gone.
        f.next(getAll, Answer::json(ListFixture::page(0, 1, false)));
        // The checks up to the next wait look at the state the call leaves behind before the test
        // waits for the answer: loading, no rows, page 1, and more data expected although the tab
        // was exhausted a moment ago.
        commonUtils::resetThenFetchNewData(c, 0);
        QVERIFY(c->isLoadingTab1());
        QCOMPARE(c->tab1Data()->count(), 0);
        QCOMPARE(c->tab1UsePage(), 1);
        QVERIFY(c->tab1MoreData());
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(names(c->tab1Data()), nameRange(0, 1));
        QCOMPARE(f.bodies(getAll).last()["usePage"], 1);
        QVERIFY(f.toastTexts().isEmpty());
    }

    // Where "docs" sits among the keys of the answer changes nothing: the
    // records and the paging are read the same.
    void docsAnywhereInTheAnswer_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("docs first") << QStringLiteral(
            R"({"message":"m","data":{"docs":%1,"totalDocs":5,"limit":3,"hasPrevPage":false,"hasNextPage":true,"nextPage":2}})");
        QTest::newRow("docs last") << QStringLiteral(
            R"({"message":"m","data":{"totalDocs":5,"limit":3,"hasPrevPage":false,"hasNextPage":true,"nextPage":2,"docs":%1}})");
        // This row also leaves out "totalDocs" and "limit" and adds a key the list has no use for,
        // so neither the missing keys nor the extra one may disturb the reading.
        QTest::newRow("data first, docs between") << QStringLiteral(
            R"({"data":{"hasNextPage":true,"docs":%1,"nextPage":2,"page":1},"message":"m","extra":[1,2,3]})");
    }
    void docsAnywhereInTheAnswer()
    {
        QFETCH(QString, answer);
        // The same three records are put in place of %1 in each row, so the rows differ only in
        // what surrounds "docs".
        const QString text = answer.arg(QString::fromStdString(json::write(ListFixture::docs(0, 3))));
        TestListController* c = openWith(Answer::json(json::parse(text.toUtf8())));
        QVERIFY(c);
        QCOMPARE(names(c->tab1Data()), nameRange(0, 3));
        QCOMPARE(c->tab1UsePage(), 2);
        QVERIFY(c->tab1MoreData());
        QVERIFY(!c->tab1Failed());
        QVERIFY(f.toastTexts().isEmpty());
    }

    void anEmptyPageMovesThePageOn()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 0, true, 3)));
        QVERIFY(c);
        QCOMPARE(c->tab1Data()->count(), 0);
        // The number is taken from "nextPage" and not counted up: the tab goes from page 1
        // straight to page 3. Were it to stay at 1 after an empty page, the list would ask for the
        // same empty page again.
        QCOMPARE(c->tab1UsePage(), 3);
        QVERIFY(c->tab1MoreData());
        QVERIFY(!c->isLoadingTab1());
    }

    void aResetWhileLoadingDropsTheAnswerUnderWay()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        QCOMPARE(c->tab1Data()->count(), 2);

        // Page 2 of the unfiltered list is slow; meanwhile a search is submitted.
        f.next(getAll, Answer::json(ListFixture::page(2, 2, true, 3)).after(400ms));
        // Goes to the search, as the second request after the opening one, and is not delayed. The
        // old page 2 is therefore still on its way when the search is answered.
        f.next(getAll, Answer::json(ListFixture::page(50, 1, false)));
        c->fetchDataTab1();
        QVERIFY(c->isLoadingTab1());
        // Set before the reset, because the reset builds the new request from the search text at
        // once.
        c->setTab1SearchText(QStringLiteral("name5"));
        commonUtils::resetThenFetchNewData(c, 0);
        QVERIFY(c->isLoadingTab1());
        QCOMPARE(c->tab1UsePage(), 1);

        // Three bodies: the opening page, the abandoned page 2 and the search. Index 2 below is
        // therefore the search.
        QVERIFY(f.driver().waitFor([&] { return f.bodies(getAll).size() == 3; }));
        const Json search = f.bodies(getAll)[2];
        QCOMPARE(search["usePage"], 1);
        // With one search field the match sits directly under the field's name; tab 2, which
        // searches two fields, wraps its matches in "$or".
        QCOMPARE(search["useWhere"]["valueName"]["$regex"], "name5");
        // Both answers arrive; only the new page 1 is shown, and the template
        // is the body of the search.
        QVERIFY(f.driver().waitForAnswers());
        // The late answer must not touch the loading flag, the rows or the paging of the search.
        // Checking before it has had its chance to arrive would prove nothing.
        QVERIFY(!c->isLoadingTab1());
        QCOMPARE(names(c->tab1Data()), QStringList{QStringLiteral("name50")});
        QVERIFY(!c->tab1MoreData());
        QCOMPARE(c->fetchTab(0), search);
    }

    void aFailedPageIsAskedForAgain()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        // The failure goes to the first request for page 2, the good page to the second.
        f.next(getAll, Answer::json(notAcceptable("Try later"), 406));
        f.next(getAll, Answer::json(ListFixture::page(2, 2, false)));
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        // The client's own toast, then the list's.
        QCOMPARE(f.toastTexts(), (QStringList{QStringLiteral("Failed to fetch data"), QStringLiteral("Try later")}));
        // A failure leaves the rows, the page number and the "more data" flag as they were and
        // only marks the tab as failed. That is what lets the next call ask for the same page.
        QCOMPARE(c->tab1Data()->count(), 2);
        QCOMPARE(c->tab1UsePage(), 2);
        QVERIFY(c->tab1MoreData());
        QVERIFY(c->tab1Failed());
        QCOMPARE(f.router().currentRoute(), ListFixture::listRoute);

        // The retry goes through loadMore(), the call that did nothing on an exhausted tab. Here
        // more data is still expected, so it sends page 2 again.
        c->loadMore(0);
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 4; }));
        const QList<Json> sent = f.bodies(getAll);
        QCOMPARE(sent.size(), 3);
        // Index 0 is the opening page, so indexes 1 and 2 are the failed request and its repeat,
        // both for page 2.
        QCOMPARE(sent[1]["usePage"], 2);
        QCOMPARE(sent[2]["usePage"], 2);
        QVERIFY(!c->tab1Failed());
        QCOMPARE(names(c->tab1Data()), nameRange(0, 4));
    }

    // A page of thousands of records (decoded and parsed on a worker thread)
    // is taken whole and in order, and pages on as a small one does.
    void aLargePageIsTakenWhole()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 6000, true, 2)));
        QVERIFY(c);
        QCOMPARE(names(c->tab1Data()), nameRange(0, 6000));
        QCOMPARE(c->tab1UsePage(), 2);
        QVERIFY(c->tab1MoreData());
        f.next(getAll, Answer::json(ListFixture::page(6000, 2, false)));
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 6002; }));
        // Of 6002 rows this compares the last four, name5998 to name6001: two from the end of the
        // large page and two from the next one, so a gap or a repeat at the join would show.
        QCOMPARE(names(c->tab1Data()).mid(5998), nameRange(5998, 4));
        QVERIFY(f.toastTexts().isEmpty());
    }

    // A page of tens of thousands of records reaches the list in slices over
    // several turns, the list still loading meanwhile; a search typed during
    // the handover shows only the search's answer.
    void aSearchDuringAHandoverShowsOnlyTheNewAnswer()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        constexpr int big = 20000;
        f.next(getAll, Answer::json(ListFixture::page(2, big, true, 3)));
        f.next(getAll, Answer::json(ListFixture::page(50, 1, false)));
        bool searched = false;
        bool loadingMeanwhile = false;
        // The search is started from inside countChanged, which is the way to act between two
        // slices: a wait from outside could miss the moment.
        QMetaObject::Connection midway = connect(c->tab1Data(), &RecordListModel::countChanged, this, [&] {
            const int n = c->tab1Data()->count();
            // The list grows from 2 to 20002 rows, and only a count strictly between the two means
            // that the handover is half done. The flag keeps the search from being submitted a
            // second time by a later change of the count.
            if (searched || n <= 2 || n >= 2 + big)
                return;
            // Set before the reset, which itself changes the count and so can come back into this
            // lambda.
            searched = true;
            loadingMeanwhile = c->isLoadingTab1();
            c->setTab1SearchText(QStringLiteral("name5"));
            commonUtils::resetThenFetchNewData(c, 0);
        });
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return f.bodies(getAll).size() == 3 && !c->isLoadingTab1(); }));
        // The lambda refers to local variables of this function, so it is cut off once the search
        // has been answered.
        disconnect(midway);
        // Were this false, the page would have reached the list in one piece and the checks below
        // would say nothing about a handover.
        QVERIFY(searched);
        QVERIFY(loadingMeanwhile);
        // No slice of the old page comes after the new answer.
        QVERIFY(f.driver().waitForAnswers());
        f.driver().settle();
        QCOMPARE(names(c->tab1Data()), QStringList{QStringLiteral("name50")});
        QVERIFY(!c->tab1MoreData());
        QCOMPARE(f.bodies(getAll)[2]["useWhere"]["valueName"]["$regex"], "name5");
    }

    void aPageWithABadRecordIsDroppedWithAToast_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("small page") << 3;
        QTest::newRow("page parsed on a worker") << 1500;
    }

    void aPageWithABadRecordIsDroppedWithAToast()
    {
        // Both sizes must end the same way, whichever thread parses the page.
        QFETCH(int, size);
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        Json bad = ListFixture::page(2, size, true, 3);
        // A number where a string is expected, in the second record of the page. The first record,
        // name2, is good but must not appear either: a page is taken whole or not at all.
        bad["data"]["docs"][1]["valueName"] = 42;
        f.next(getAll, Answer::json(bad));
        // Counted beforehand, so that the check at the end sees a new report and not one left by
        // an earlier test.
        const auto reports = crash::reporter().lastReports().size();
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(names(c->tab1Data()), nameRange(0, 2));
        // The paging moves on from the answer; the user is told.
        QCOMPARE(c->tab1UsePage(), 3);
        QVERIFY(c->tab1MoreData());
        // Not a failed page in the sense of a retry: the answer's paging could be read, so the tab
        // goes on to page 3 instead of asking for page 2 again. An answer whose paging cannot be
        // read is treated the other way round in the next test.
        QVERIFY(!c->tab1Failed());
        QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("Failed to fetch data")});
        QVERIFY(crash::reporter().lastReports().size() > reports);
    }

    void anUnreadablePageKeepsThePaging()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        // "hasNextPage" without "nextPage" would ask for the same page again.
        f.next(getAll, Answer::json(Json{{"message", "m"}, {"data", {{"docs", ListFixture::docs(2, 2)}, {"hasNextPage", true}}}}));
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        // The two records in the answer are valid, yet they are not shown: without usable paging
        // the whole answer is refused, and page 2 remains the page to ask for.
        QCOMPARE(c->tab1Data()->count(), 2);
        QCOMPARE(c->tab1UsePage(), 2);
        QVERIFY(c->tab1Failed());
        QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("Failed to fetch data")});
    }

    void tabsAreIndependentAndIndexesOutsideChangeNothing()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, false)));
        QVERIFY(c);
        f.next(getAll, Answer::json(ListFixture::page(10, 1, false, 0, "PAYMENT_METHOD")));
        // Indexes count from 0 while the method names count from 1, so selectTab(1) shows tab 2.
        // Selecting it is enough to load its first page; the test makes no fetch call of its own.
        c->selectTab(1);
        QCOMPARE(c->selectedTab(), 1);
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab2() && c->tab2Data()->count() == 1; }));
        QCOMPARE(c->tab1Data()->count(), 2);
        // A record is found by id in its own tab only.
        const SingleValue* second = c->recordWithId<SingleValue>(QStringLiteral("id1"));
        QVERIFY(second);
        QCOMPARE(second->valueName, QStringLiteral("name1"));
        QCOMPARE(c->recordWithId<SingleValue>(QStringLiteral("id10"), 1)->valueType, QStringLiteral("PAYMENT_METHOD"));
        // "id10" exists only in the second tab and "id1" only in the first, so each is looked up
        // in the wrong one. "id9" is in neither, and the indexes 4 and -1 name no tab.
        const std::pair<const char*, int> absent[] = {{"id10", 0}, {"id1", 1}, {"id9", 0}, {"", 0}, {"id1", 4}, {"id1", -1}};
        for (const auto& [id, tab] : absent)
            QVERIFY2(!c->recordWithId<SingleValue>(QString::fromLatin1(id), tab), id);
        const Json body = f.bodies(getAll).last();
        // Each tab brings its own query: tab 2 sorts by an object and asks for 20 rows, where tab
        // 1 sends the sort as a string and asks for 30.
        QCOMPARE(body["useSort"], Json({{"valueName", 1}}));
        QCOMPARE(body["useLimit"], 20);
        QCOMPARE(body["useWhere"]["valueType"], "PAYMENT_METHOD");

        // Two search fields: an "$or" of literal matches.
        c->setTab2SearchText(QStringLiteral("a+b"));
        f.next(getAll, Answer::json(ListFixture::page(0, 0, false)));
        c->resetThenFetchNewData(1);
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab2(); }));
        QCOMPARE(QString::fromStdString(json::write(f.bodies(getAll).last()["useWhere"])),
            QStringLiteral(R"({"$or":[{"valueName":{"$regex":"a\\+b","$options":"i"}},)"
                           R"({"remarks":{"$regex":"a\\+b","$options":"i"}}],"status":1,"valueType":"PAYMENT_METHOD"})"));

        const int requests = f.service().requests().size();
        // Gives the reference a value that differs from "0", so that the check after
        // prepareInputForm() can see it being put back.
        c->setFormEditReference(QStringLiteral("id1"));
        // All the entry points that take a tab index must ignore these without a request, a crash
        // or a change to the tabs that exist.
        for (int bad : {-1, 4, 7}) {
            commonUtils::resetThenFetchNewData(c, bad);
            PageDataHelper::prepareVariables(c, bad);
            QVERIFY(!PageDataHelper::prepareData(c, bad, ListFixture::page(0, 1, false)));
            c->loadMore(bad);
        }
        // The edit reference goes back to "0" even though the index names no tab, but no form page
        // is opened.
        commonUtils::prepareInputForm(c, QStringLiteral("NEW"), 4);
        QCOMPARE(c->formEditReference(), QStringLiteral("0"));
        QCOMPARE(f.router().currentRoute(), ListFixture::listRoute);
        QTest::qWait(100);
        QCOMPARE(f.service().requests().size(), requests);
        QCOMPARE(c->tab1Data()->count(), 2);
    }

    void theRouteArgumentChoosesTheFirstTab()
    {
        f.next(getAll, Answer::json(ListFixture::page(0, 1, false, 0, "PAYMENT_METHOD")));
        // The argument arrives as text, as in the list's own address "?tab=1". Only that tab is
        // loaded; tab 1 stays empty until it is selected.
        TestListController* c = f.openList({{"tab", "1"}});
        QVERIFY(c);
        QCOMPARE(c->selectedTab(), 1);
        QVERIFY(f.driver().waitFor([&] { return c->tab2Data()->count() == 1; }));
        QCOMPARE(c->tab1Data()->count(), 0);
    }

    // ---- forms -----------------------------------------------------------------

    void editFormOpensTheFormPageWithItsArguments()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 3, false)));
        QVERIFY(c);
        commonUtils::prepareInputForm(c, QStringLiteral("EDIT"), 0, QStringLiteral("id1"));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::formRoute; }));
        QCOMPARE(c->formEditReference(), QStringLiteral("id1"));
        const auto args = FormPageArguments::fromRouteArguments(f.router().arguments());
        QVERIFY(args);
        // The address that saving and deleting return to. It carries the tab index, so the user
        // comes back to the tab the form was opened from.
        QCOMPARE(args->callBack, QStringLiteral("/v2-dashboard/test-list?tab=0"));
        QCOMPARE(args->formTitle, QStringLiteral("Patient Tags"));
        QCOMPARE(args->pageTitle(), QStringLiteral("Edit Patient Tags"));
        QVERIFY(args->showsDelete());
        QCOMPARE(args->formEditReference, QStringLiteral("id1"));
        // The tab's last request body travels with the form, so the form page can be worked from
        // its arguments.
        QCOMPARE(args->fetchTab, c->fetchTab(0));
        QVERIFY(args->formFields);
        // The form is filled from the record already in the list.
        QCOMPARE(args->formFields->value(QStringLiteral("valueName")), QVariant(QStringLiteral("name1")));
        QCOMPARE(f.state().formKey(), args->formFields->formKey());
        QVERIFY(f.driver().waitForItem(QStringLiteral("valueName")));
    }

    void aFormWithoutItsRightDoesNotOpen()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, false)));
        QVERIFY(c);
        // Adding is refused while editing is allowed, so the two calls below differ only in the
        // right they need.
        f.setActivityRights(Json{{"add_data", false}, {"edit_data", true}});
        c->prepareInputForm(QStringLiteral("NEW"), 0);
        f.driver().settle();
        QCOMPARE(f.router().currentRoute(), ListFixture::listRoute);
        QCOMPARE(f.toastTexts(), QStringList{QStringLiteral("Limited Access!")});
        // The refusal above must leave the controller usable: the same one now opens an edit form.
        c->prepareInputForm(QStringLiteral("EDIT"), 0, QStringLiteral("id1"));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::formRoute; }));
    }

    void innerValidationSavesTheRightForm_data()
    {
        QTest::addColumn<int>("formNumber");
        QTest::addColumn<int>("saves1");
        QTest::addColumn<int>("saves2");
        QTest::addColumn<QString>("kind"); // the fixed value of the tab saved
        // Form number 0 saves through tab 1, and the numbers 1 to 3 all save through tab 2.
        QTest::newRow("0") << 0 << 1 << 0 << "PATIENT_TAGS";
        QTest::newRow("1") << 1 << 0 << 1 << "PAYMENT_METHOD";
        QTest::newRow("2") << 2 << 0 << 1 << "PAYMENT_METHOD";
        QTest::newRow("3") << 3 << 0 << 1 << "PAYMENT_METHOD";
    }
    void innerValidationSavesTheRightForm()
    {
        QFETCH(int, formNumber);
        QFETCH(int, saves1);
        QFETCH(int, saves2);
        QFETCH(QString, kind);
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 1, false)));
        QVERIFY(c);
        // The form of tab 2 is opened for all rows, row 0 included. Row 0 must still save as
        // PATIENT_TAGS, which shows that the form number and not the opened form decides what is
        // saved.
        c->myFormTab2(QStringLiteral("NEW"));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::formRoute; }));
        // Queued before the validation, because a valid form is saved straight from
        // innerPageValidation().
        f.next("general/insertOne", Answer::json(Json{{"message", "Added"}}));
        // The name is required: left empty, the validation would fail and no save would start.
        c->form()->setValue(QStringLiteral("valueName"), QStringLiteral("UPI"));
        QVERIFY(commonUtils::innerPageValidation(c, formNumber));
        QCOMPARE(c->saves1, saves1);
        QCOMPARE(c->saves2, saves2);
        // The save ends by opening the list again.
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::listRoute; }));
        QCOMPARE(f.service().lastRequest(ListFixture::apiPath("general/insertOne"))->json()["useData"]["valueType"],
            kind.toStdString());
    }

    void anInvalidFormSendsNothing()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 1, false)));
        QVERIFY(c);
        c->myFormTab1(QStringLiteral("NEW"));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::formRoute; }));
        // Taken after the form is open, so the requests made for the list are already counted and
        // any further one comes from the button.
        const int requests = f.service().requests().size();
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        // The error text appearing shows that the press was handled. Without this wait the checks
        // below could pass simply because nothing had happened yet.
        QVERIFY(f.driver().waitForItem(QStringLiteral("valueNameError")));
        QVERIFY(!f.state().isSaving());
        QCOMPARE(c->saves1, 0);
        QCOMPARE(f.service().requests().size(), requests);
        QCOMPARE(f.router().currentRoute(), ListFixture::formRoute);
    }

    void aNewRecordIsInsertedOnceAndTheListComesBack()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 1, false)));
        QVERIFY(c);
        c->myFormTab2(QStringLiteral("NEW"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("valueName")));
        QVERIFY(f.driver().type(QStringLiteral("valueName"), QStringLiteral("UPI")));
        // Held until both presses are made: the second lands while the save runs.
        f.next("general/insertOne", Answer::json(Json{{"message", "Payment Method Added"}}).heldUntil("save"));
        // For the list that opens after the save, which loads the tab of the saved record.
        f.next(getAll, Answer::json(ListFixture::page(0, 2, false, 0, "PAYMENT_METHOD")));
        // A second press while the save runs sends nothing more.
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        QVERIFY(f.state().isSaving());
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        f.service().release(QStringLiteral("save"));

        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::listRoute; }));
        QCOMPARE(f.service().requests(ListFixture::apiPath("general/insertOne")).size(), 1);
        const Json body = f.service().lastRequest(ListFixture::apiPath("general/insertOne"))->json();
        QCOMPARE(body["useModel"], "SingleValue");
        QCOMPARE(body["useMessage"], "Payment Method");
        // The tab's fixed value comes first, then the fields of the form. A field left untouched
        // is still sent, here as an empty text.
        QCOMPARE(QString::fromStdString(json::write(body["useData"])),
            QStringLiteral(R"({"valueType":"PAYMENT_METHOD","valueName":"UPI","remarks":""})"));
        // That key names the record to change, so a new record must go without it.
        QVERIFY(!body.contains("useUpdateWhere"));
        QVERIFY(!f.state().isSaving());
        QVERIFY(f.toastTexts().contains(QStringLiteral("Payment Method Added")));
        // A fresh list on the saved tab.
        TestListController* again = f.list();
        QVERIFY(again);
        QCOMPARE(again->selectedTab(), 1);
        QVERIFY(f.driver().waitFor([&] { return again->tab2Data()->count() == 2; }));
        // Returning from the form must not leave a second list behind the first in the history.
        QCOMPARE(f.router().history().count(ListFixture::listRoute), 1);
    }

    void anEditedRecordIsUpdated()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 3, false)));
        QVERIFY(c);
        c->prepareInputForm(QStringLiteral("EDIT"), 0, QStringLiteral("id2"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("remarks")));
        QVERIFY(f.driver().type(QStringLiteral("remarks"), QStringLiteral("seasonal")));
        f.next("general/updateOne", Answer::json(Json{{"message", "Updated"}}));
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::listRoute; }));
        const auto req = f.service().lastRequest(ListFixture::apiPath("general/updateOne"));
        QVERIFY(req);
        QCOMPARE(req->method, QByteArray("PUT"));
        const Json body = req->json();
        // The record is named by its id outside "useData". The data holds the whole form, so the
        // untouched name is sent along with the changed remarks.
        QCOMPARE(body["useUpdateWhere"], "id2");
        QCOMPARE(body["useData"]["valueName"], "name2");
        QCOMPARE(body["useData"]["remarks"], "seasonal");
    }

    void aFailedSaveKeepsTheFormOpen()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 1, false)));
        QVERIFY(c);
        c->myFormTab1(QStringLiteral("NEW"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("valueName")));
        QVERIFY(f.driver().type(QStringLiteral("valueName"), QStringLiteral("Dup")));
        f.next("general/insertOne", Answer::json(notAcceptable("Already exists"), 406));
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        QVERIFY(f.driver().waitFor([&] { return f.toastTexts().contains(QStringLiteral("Already exists")); }));
        // Waited for separately from the toast, so the test does not depend on which of the two
        // comes first.
        QVERIFY(f.driver().waitFor([&] { return !f.state().isSaving(); }));
        QCOMPARE(f.router().currentRoute(), ListFixture::formRoute);
        // Saving again is possible.
        f.next("general/insertOne", Answer::json(Json{{"message", "Added"}}));
        // Nothing is typed again: what was entered before the failure must still be in the form
        // for this save to pass the validation.
        QVERIFY(f.driver().click(QStringLiteral("saveButton")));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::listRoute; }));
    }

    void everyFieldKindWritesIntoTheForm()
    {
        // Built by hand without a list controller, so the form page is tested on nothing but its
        // arguments.
        FormModel form;
        form.add({.name = "note", .kind = "multiline", .label = "Note", .value = QString()});
        form.add({.name = "method", .kind = "dropdown", .label = "Method", .value = "cash",
            .options = {{"cash", "Cash"}, {"upi", "UPI"}}});
        form.add({.name = "urgent", .kind = "checkbox", .label = "Urgent", .value = false});
        form.add({.name = "active", .kind = "switch", .label = "Active", .value = true});
        form.add({.name = "status", .kind = "radio", .label = "Status", .value = "WORKING",
            .options = {{"WORKING", "WORKING"}, {"OFF", "OFF"}}});
        form.add({.name = "pin", .kind = "password", .label = "PIN", .value = QString(),
            .validators = {FormModel::minLength(4, "At least 4")}, .validateOnChange = true});
        // The page gets a save action that does nothing; the test validates and saves the form
        // itself further down.
        FormAction action([] {});
        FormPageArguments args;
        args.callBack = formCallBack(ListFixture::home, 0);
        args.formFields = &form;
        args.saveButtonTrigger = &action;
        f.driver().go(ListFixture::formRoute, args.toRouteArguments());

        QVERIFY(f.driver().waitForItem(QStringLiteral("urgent")));
        // The form holds the value "cash" while the control shows its label "Cash".
        QCOMPARE(f.driver().item(QStringLiteral("method"))->property("currentText").toString(), QStringLiteral("Cash"));
        QVERIFY(f.driver().click(QStringLiteral("urgent")));
        QVERIFY(f.driver().click(QStringLiteral("active")));
        // The number after the underscore is the index of the option from 0, so this chooses OFF.
        QVERIFY(f.driver().click(QStringLiteral("status_1")));
        QVERIFY(f.driver().type(QStringLiteral("note"), QStringLiteral("after meals")));
        QVERIFY(f.driver().type(QStringLiteral("pin"), QStringLiteral("12")));
        // Checked as typed.
        QVERIFY(f.driver().waitForItem(QStringLiteral("pinError")));
        QCOMPARE(f.driver().item(QStringLiteral("pin"))->property("echoMode").toInt(), 2); // TextInput.Password
        // Typing adds to what is there: "12" is too short for the minimum of 4, and "1234" just
        // meets it, so the error goes away.
        QVERIFY(f.driver().type(QStringLiteral("pin"), QStringLiteral("34")));
        QVERIFY(f.driver().waitFor([&] { return !f.driver().item(QStringLiteral("pinError")); }));
        // The opposite direction: a value set in the model must reach the control on the page.
        form.setValue(QStringLiteral("method"), QStringLiteral("upi"));
        QVERIFY(f.driver().waitFor([&] {
            return f.driver().item(QStringLiteral("method"))->property("currentText").toString() == QStringLiteral("UPI");
        }));

        QVERIFY(form.validate());
        form.save();
        // The keys come in the order the fields were added, and the two booleans stay booleans.
        // Both were flipped by one click each: "urgent" from false to true, "active" from true to
        // false.
        QCOMPARE(QString::fromStdString(json::write(form.jsonValues())),
            QStringLiteral(R"({"note":"after meals","method":"upi","urgent":true,"active":false,"status":"OFF","pin":"1234"})"));
    }

    void deleteIsASoftDeleteAfterConfirmation()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 3, false)));
        QVERIFY(c);
        c->myFormTab1(QStringLiteral("EDIT"), QStringLiteral("id0"));
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::formRoute; }));
        const auto args = FormPageArguments::fromRouteArguments(f.router().arguments());
        QVERIFY(args);

        // Cancelled: nothing sent.
        auto cancelled = listRecipes::deleteRecord(listQuery::Edition::V2, *args);
        QVERIFY(f.driver().waitForItem(QStringLiteral("confirmCancelButton")));
        QVERIFY(f.driver().click(QStringLiteral("confirmCancelButton")));
        QVERIFY(f.driver().waitFor([&] { return cancelled.isReady(); }));
        QVERIFY(f.service().requests(ListFixture::apiPath("general/updateOne")).isEmpty());

        f.next("general/updateOne", Answer::json(Json{{"message", "Deleted"}}));
        // The list after the delete, with the remaining records 1 and 2.
        f.next(getAll, Answer::json(ListFixture::page(1, 2, false)));
        auto task = listRecipes::deleteRecord(listQuery::Edition::V2, *args);
        QVERIFY(f.driver().waitForItem(QStringLiteral("confirmOkButton")));
        QCOMPARE(f.driver().item(QStringLiteral("confirmMessage"))->property("text").toString(),
            QStringLiteral("You won't be able to revert this!"));
        QVERIFY(f.driver().click(QStringLiteral("confirmOkButton")));
        QVERIFY(f.driver().waitFor([&] { return task.isReady(); }));
        const auto req = f.service().lastRequest(ListFixture::apiPath("general/updateOne"));
        QVERIFY(req);
        const Json body = req->json();
        // The record is kept and its status set to 0. The lists ask for status 1, so it no longer
        // matches their filter.
        QCOMPARE(QString::fromStdString(json::write(body["useData"])), QStringLiteral(R"({"status":0})"));
        QCOMPARE(body["useUpdateWhere"], "id0");
        QCOMPARE(body["skipMiddleWare"], true);
        QCOMPARE(body["isDelete"], true);
        QCOMPARE(body["useModel"], "SingleValue");
        QVERIFY(f.driver().waitFor([&] { return f.router().currentRoute() == ListFixture::listRoute; }));
        QVERIFY(f.toastTexts().contains(QStringLiteral("Deleted")));
        QVERIFY(!f.state().isSaving());
        QCOMPARE(f.list()->selectedTab(), 0);
    }
};

#include "TestMain.h"
// The .moc include below is needed because a class with Q_OBJECT is declared in a .cpp file.
// Without it the generated meta-object code is missing and the program does not link.
QUELVO_TEST_MAIN(TstPaging)
#include "tst_paging.moc"
