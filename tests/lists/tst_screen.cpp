// A list screen (tab bar and two list areas over TestListController) driven
// through its real QML offscreen: placeholders, search, tab taps, loading more
// by scrolling, the empty, failure and offline panels, and a list of 10,000
// rows that makes only the rows on screen.
#include "ListFixture.h"

#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using Answer = StandInService::Answer;
using json::Json;
using namespace std::chrono_literals;

namespace {
const QString getAll = QStringLiteral("general/getAll");

QString textOf(QQuickItem* item)
{
    return item ? item->property("text").toString() : QString();
}

// The row delegates made by a list view (its content item's children).
int madeRows(QQuickItem* list)
{
    auto* content = list ? list->property("contentItem").value<QQuickItem*>() : nullptr;
    int n = 0;
    if (content) {
        for (QQuickItem* child : content->childItems())
            n += child->objectName().startsWith(QStringLiteral("row_")) ? 1 : 0;
    }
    return n;
}
// Every item under `root`, shown or not, by objectName.
int madeItems(QQuickItem* root, const QString& objectName)
{
    if (!root)
        return 0;
    int n = root->objectName() == objectName ? 1 : 0;
    for (QQuickItem* child : root->childItems())
        n += madeItems(child, objectName);
    return n;
}
} // namespace

class TstListScreen : public QObject {
    Q_OBJECT
    ListFixture f;
    quint64 m_wheelTime = 1000;

    int listRequests() { return int(f.service().requests(ListFixture::apiPath(getAll)).size()); }

    TestListController* openWith(const Answer& first)
    {
        f.next(getAll, first);
        TestListController* c = f.openList();
        if (c)
            f.driver().waitFor([&] { return !c->isLoadingTab1(); });
        f.driver().settle();
        return c;
    }

    // Turns the mouse wheel over an item, downwards, until `done` or `turns` run out.
    bool scrollDown(QQuickItem* item, const std::function<bool()>& done, int turns = 60)
    {
        QQuickWindow* w = f.driver().window();
        const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
        for (int i = 0; i < turns && !done(); ++i) {
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            // Wheel events of one gesture carry rising time stamps.
            m_wheelTime += 100;
            wheel.setTimestamp(m_wheelTime);
            QCoreApplication::sendEvent(w, &wheel);
            QTest::qWait(20);
        }
        return done();
    }

private slots:
    void initTestCase() { QVERIFY(f.start()); }
    void cleanupTestCase()
    {
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
        f.stop();
    }
    void init() { f.reset(); }

    // A first page that keeps the list waiting has placeholder cards shown
    // meanwhile (made once the wait has lasted a moment).
    void placeholdersWhileTheFirstPageLoads()
    {
        f.next(getAll, Answer::json(ListFixture::page(0, 3, true, 2)).heldUntil(QStringLiteral("page")));
        TestListController* c = f.openList();
        QVERIFY(c);
        QVERIFY(f.driver().waitForItem(QStringLiteral("skeletonLoader")));
        QVERIFY(f.driver().waitFor([&] { return !f.driver().items(QStringLiteral("skeletonCard")).isEmpty(); }));
        QVERIFY(!f.driver().item(QStringLiteral("row_name0")));
        f.service().release(QStringLiteral("page"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name0")));
        QVERIFY(!f.driver().item(QStringLiteral("skeletonLoader")));
        // Further pages exist: the extra last row shows a progress circle.
        QVERIFY(f.driver().item(QStringLiteral("loadingRowTab0")));

        // A later page keeps the rows on screen.
        f.next(getAll, Answer::json(ListFixture::page(3, 1, false)).after(300ms));
        c->fetchDataTab1();
        f.driver().settle();
        QVERIFY(f.driver().item(QStringLiteral("row_name0")));
        QVERIFY(!f.driver().item(QStringLiteral("skeletonLoader")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name3")));
        QVERIFY(!f.driver().item(QStringLiteral("loadingRowTab0")));
        QUELVO_VERIFY_NO_WARNINGS(f.driver());
    }

    // A page of tens of thousands of rows reaches the list in slices: the
    // placeholder gives way to the rows as soon as the first slice is in,
    // every row arrives, in order, and the row the user moved to keeps the
    // keyboard meanwhile.
    void aLargePageShowsItsFirstRowsWhileTheRestArrive()
    {
        constexpr int big = 20000;
        f.next(getAll, Answer::json(ListFixture::page(0, big, false)));
        TestListController* c = f.openList();
        QVERIFY(c);
        bool midway = false;
        bool rowsShownMidway = false;
        bool skeletonMidway = true;
        QPointer<QQuickItem> rows;
        // The view's bindings follow the count before this handler runs.
        QMetaObject::Connection seen = connect(c->tab1Data(), &RecordListModel::countChanged, this, [&] {
            const int n = c->tab1Data()->count();
            if (midway || n == 0 || n >= big || !c->isLoadingTab1())
                return;
            midway = true;
            rows = f.driver().item(QStringLiteral("rowsTab0"));
            rowsShownMidway = rows && rows->isVisible();
            QQuickItem* skeleton = f.driver().item(QStringLiteral("skeletonLoader"));
            skeletonMidway = skeleton && skeleton->isVisible();
            if (rows) {
                rows->forceActiveFocus(Qt::TabFocusReason);
                rows->setProperty("currentIndex", 3);
            }
        });
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == big; }, 60000));
        disconnect(seen);
        QVERIFY(midway);
        QVERIFY(rowsShownMidway);
        QVERIFY(!skeletonMidway);
        for (int row : {0, 1999, 2000, 2001, big / 2, big - 1})
            QCOMPARE(c->tab1Data()->value(row, QStringLiteral("valueName")).toString(), QStringLiteral("name%1").arg(row));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name0")));
        QVERIFY(rows);
        QCOMPARE(rows->property("currentIndex").toInt(), 3);
        QQuickItem* focused = rows->window()->activeFocusItem();
        while (focused && focused != rows)
            focused = focused->parentItem();
        QVERIFY2(focused, "the keyboard left the list");
    }

    // A reload while a large page is still being handed over stops that
    // handover: the list then holds the new answer alone.
    void aReloadWhileALargePageArrivesShowsOnlyTheNewAnswer()
    {
        constexpr int big = 20000;
        f.next(getAll, Answer::json(ListFixture::page(0, big, false)));
        TestListController* c = f.openList();
        QVERIFY(c);
        bool reloaded = false;
        QMetaObject::Connection seen = connect(c->tab1Data(), &RecordListModel::countChanged, this, [&] {
            const int n = c->tab1Data()->count();
            if (reloaded || n == 0 || n >= big)
                return;
            reloaded = true;
            f.next(getAll, Answer::json(ListFixture::page(50000, 5, false)));
            QTimer::singleShot(0, c, [c] { c->resetThenFetchNewData(0); });
        });
        QVERIFY(f.driver().waitFor([&] { return reloaded && !c->isLoadingTab1(); }, 60000));
        disconnect(seen);
        // Later turns bring nothing more of the first answer.
        f.driver().settle();
        QCOMPARE(c->tab1Data()->count(), 5);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(c->tab1Data()->value(row, QStringLiteral("valueName")).toString(), QStringLiteral("name%1").arg(50000 + row));
        QCOMPARE(f.bodies(getAll).size(), 2);
    }

    void searchReloadsOnEnterAndOnClearing()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 3, true, 2)));
        QVERIFY(c);
        QCOMPARE(f.driver().item(QStringLiteral("searchTab0"))->property("placeholderText").toString(),
            QStringLiteral("Search..."));
        const int before = listRequests();
        QVERIFY(f.driver().type(QStringLiteral("searchTab0"), QStringLiteral("me.1")));
        QTest::qWait(100);
        // Typing alone keeps the list; the text is kept for the next fetch.
        QCOMPARE(listRequests(), before);
        QCOMPARE(c->tab1SearchText(), QStringLiteral("me.1"));

        f.next(getAll, Answer::json(ListFixture::page(1, 1, true, 2)));
        f.driver().key(Qt::Key_Return);
        QVERIFY(f.driver().waitFor([&] { return listRequests() == before + 1 && !c->isLoadingTab1(); }));
        const Json sent = f.service().lastRequest(ListFixture::apiPath(getAll))->json();
        QCOMPARE(sent["usePage"], 1);
        QCOMPARE(sent["useWhere"]["valueName"]["$regex"], "me\\.1");
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name1")));
        // While searching, no loading row is added at the end.
        QVERIFY(!f.driver().item(QStringLiteral("loadingRowTab0")));

        // Clearing the field reloads the full list at once.
        f.next(getAll, Answer::json(ListFixture::page(0, 3, false)));
        QVERIFY(f.driver().item(QStringLiteral("searchTab0"))->hasActiveFocus());
        f.driver().key(Qt::Key_A, Qt::ControlModifier);
        f.driver().key(Qt::Key_Backspace);
        QVERIFY(f.driver().waitFor([&] { return listRequests() == before + 2 && !c->isLoadingTab1(); }));
        QVERIFY(!f.service().lastRequest(ListFixture::apiPath(getAll))->json()["useWhere"].contains("valueName"));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name2")));
        QCOMPARE(c->tab1SearchText(), QString());
    }

    void tabTapsSwitchAndReload()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, false)));
        QVERIFY(c);
        QCOMPARE(textOf(f.driver().item(QStringLiteral("tabCaption0"))), QStringLiteral("Patient Tags"));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("tabCaption1"))), QStringLiteral("Payment Methods"));
        QVERIFY(!f.driver().item(QStringLiteral("tabButton2")));

        f.next(getAll, Answer::json(ListFixture::page(20, 1, false, 0, "PAYMENT_METHOD")));
        QVERIFY(f.driver().click(QStringLiteral("tabButton1")));
        QCOMPARE(c->selectedTab(), 1);
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name20")));
        QVERIFY(!f.driver().item(QStringLiteral("row_name0")));
        QVERIFY(f.driver().item(QStringLiteral("filterTab1")));
        QVERIFY(f.driver().click(QStringLiteral("filterTab1")));
        QCOMPARE(f.driver().item(QStringLiteral("testListView"))->property("filterTaps").toInt(), 1);

        // Tapping the tab shown reloads it from page 1.
        const int before = listRequests();
        f.next(getAll, Answer::json(ListFixture::page(21, 1, false, 0, "PAYMENT_METHOD")));
        QVERIFY(f.driver().click(QStringLiteral("tabButton1")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name21")));
        QCOMPARE(listRequests(), before + 1);
        QVERIFY(!f.driver().item(QStringLiteral("row_name20")));

        // Back to the first tab: it is emptied and reloaded too.
        f.next(getAll, Answer::json(ListFixture::page(5, 1, false)));
        QVERIFY(f.driver().click(QStringLiteral("tabButton0")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name5")));
        QCOMPARE(c->tab1Data()->count(), 1);
    }

    void scrollingNearTheEndLoadsTheNextPage()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 30, true, 2)));
        QVERIFY(c);
        QQuickItem* list = f.driver().waitForItem(QStringLiteral("rowsTab0"));
        QVERIFY(list);
        QCOMPARE(listRequests(), 1);
        f.next(getAll, Answer::json(ListFixture::page(30, 30, false)));
        QVERIFY(scrollDown(list, [&] { return listRequests() == 2; }));
        QVERIFY(f.driver().waitFor([&] { return c->tab1Data()->count() == 60; }));
        QCOMPARE(f.service().lastRequest(ListFixture::apiPath(getAll))->json()["usePage"], 2);
        // Exhausted: scrolling on asks for nothing.
        QVERIFY(scrollDown(list, [&] { return list->property("atYEnd").toBool(); }, 120));
        QTest::qWait(100);
        QCOMPARE(listRequests(), 2);
        // At the end the last row stands clear of a floating button's place.
        QQuickItem* last = f.driver().item(QStringLiteral("row_name59"));
        QVERIFY(last);
        QVERIFY(last->mapToItem(list, QPointF(0, last->height())).y() <= list->height() - 72);
    }

    // The progress row at the end of a list with further pages turns only
    // while it is scrolled into view: a list sitting idle draws no frames.
    void theEndRowTurnsOnlyInView()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 30, true, 2)));
        QVERIFY(c);
        QQuickItem* list = f.driver().waitForItem(QStringLiteral("rowsTab0"));
        QVERIFY(list);
        QPointer<QObject> spinner = f.driver().object(QStringLiteral("loadingRowTab0"));
        QVERIFY(spinner);
        QVERIFY(!spinner->property("running").toBool());
        // Once the list's own changes are drawn, the window falls still.
        const auto stillFor = [&](int ms) {
            QSignalSpy frames(f.driver().window(), &QQuickWindow::frameSwapped);
            QTest::qWait(ms);
            return frames.count() <= 1;
        };
        bool still = false;
        for (int spell = 0; spell < 20 && !still; ++spell)
            still = stillFor(300);
        QVERIFY(still);

        f.next(getAll, Answer::json(ListFixture::page(30, 30, false)).after(300ms));
        QVERIFY(scrollDown(list, [&] { return spinner && spinner->property("running").toBool(); }));
        QVERIFY(f.driver().waitFor([&] { return c->tab1Data()->count() == 60; }));
    }

    void emptyFailedAndOfflinePanels()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 0, false)));
        QVERIFY(c);
        QVERIFY(f.driver().waitForItem(QStringLiteral("emptyTab0")));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("emptyViewTitle"))), QStringLiteral("Content unavailable"));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("emptyViewMessage"))), QStringLiteral("Content not found"));
        QVERIFY(!f.driver().item(QStringLiteral("emptyViewAction")));

        // No network: only the network panel, also while the tab loads.
        f.next(getAll, Answer::json(ListFixture::page(0, 2, false)).after(300ms));
        c->resetThenFetchNewData(0);
        f.state().setConnectionStatus(0);
        f.driver().settle();
        QVERIFY(f.driver().item(QStringLiteral("noInternetView")));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("emptyViewTitle"))), QStringLiteral("Network Error"));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("emptyViewMessage"))), QStringLiteral("Internet not found !!"));
        QVERIFY(!f.driver().item(QStringLiteral("skeletonLoader")));
        QVERIFY(!f.driver().item(QStringLiteral("searchTab0")));
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        QVERIFY(!f.driver().item(QStringLiteral("row_name0")));
        f.state().setConnectionStatus(1);
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name0")));
        QVERIFY(!f.driver().item(QStringLiteral("noInternetView")));

        // A failed first page offers to try again instead of claiming emptiness.
        f.next(getAll, Answer::json(Json{{"message", "NotAcceptableError: Busy"}}, 406));
        c->resetThenFetchNewData(0);
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        QVERIFY(f.driver().waitForItem(QStringLiteral("emptyViewAction")));
        QCOMPARE(textOf(f.driver().item(QStringLiteral("emptyViewTitle"))), QStringLiteral("Failed to fetch data"));
        f.next(getAll, Answer::json(ListFixture::page(7, 1, false)));
        QVERIFY(f.driver().click(QStringLiteral("emptyViewAction")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name7")));
    }

    // The placeholder and the panels exist only while shown: none for the
    // hidden tab, none once the rows are in.
    void placeholdersAndPanelsAreMadeOnlyWhileShown()
    {
        f.next(getAll, Answer::json(ListFixture::page(0, 3, false)).after(300ms));
        TestListController* c = f.openList();
        QVERIFY(c);
        QQuickItem* root = f.driver().window()->contentItem();
        QVERIFY(f.driver().waitForItem(QStringLiteral("skeletonLoader")));
        QCOMPARE(madeItems(root, QStringLiteral("skeletonLoader")), 1);
        // The second tab has fetched nothing: it would show its empty panel.
        QCOMPARE(madeItems(root, QStringLiteral("emptyViewTitle")), 0);
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name0")));
        f.driver().settle();
        QCOMPARE(madeItems(root, QStringLiteral("skeletonLoader")), 0);
        QCOMPARE(madeItems(root, QStringLiteral("skeletonCard")), 0);
        QCOMPARE(madeItems(root, QStringLiteral("emptyViewTitle")), 0);

        // Offline: the shown tab makes its network panel, the hidden one none.
        f.state().setConnectionStatus(0);
        f.driver().settle();
        QVERIFY(f.driver().item(QStringLiteral("noInternetView")));
        QCOMPARE(madeItems(root, QStringLiteral("noInternetView")), 1);
        f.state().setConnectionStatus(1);
        f.driver().settle();
        QCOMPARE(madeItems(root, QStringLiteral("noInternetView")), 0);
    }

    void aFailedLaterPageOffersRetryAtTheEnd()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 2, true, 2)));
        QVERIFY(c);
        f.next(getAll, Answer::json(Json{{"message", "NotAcceptableError: Busy"}}, 406));
        c->fetchDataTab1();
        QVERIFY(f.driver().waitFor([&] { return !c->isLoadingTab1(); }));
        QVERIFY(f.driver().waitForItem(QStringLiteral("retryTab0")));
        QVERIFY(!f.driver().item(QStringLiteral("loadingRowTab0")));
        f.next(getAll, Answer::json(ListFixture::page(2, 1, false)));
        QVERIFY(f.driver().click(QStringLiteral("retryTab0")));
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name2")));
        QCOMPARE(f.service().lastRequest(ListFixture::apiPath(getAll))->json()["usePage"], 2);
        QVERIFY(!f.driver().item(QStringLiteral("retryTab0")));
    }

    void tenThousandRowsMakeOnlyTheRowsOnScreen()
    {
        TestListController* c = openWith(Answer::json(ListFixture::page(0, 10000, false)));
        QVERIFY(c);
        QCOMPARE(c->tab1Data()->count(), 10000);
        QQuickItem* list = f.driver().waitForItem(QStringLiteral("rowsTab0"));
        QVERIFY(list);
        QCOMPARE(list->property("count").toInt(), 10000);
        QVERIFY(f.driver().item(QStringLiteral("row_name0")));
        const int made = madeRows(list);
        QVERIFY2(made > 0 && made < 60, qPrintable(QString::number(made)));

        // Far down the list, still only a screenful.
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 9000), Q_ARG(int, 0));
        f.driver().settle();
        QVERIFY(f.driver().waitForItem(QStringLiteral("row_name9000")));
        QVERIFY(madeRows(list) < 60);
        QVERIFY(!f.driver().item(QStringLiteral("row_name0")));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstListScreen)
#include "tst_screen.moc"
