// The v2 home on the real program against the stand-in service: its
// requests and what follows them (top tab, busy flag, business reload),
// the cards and their money text, the chart, the shared board's switch and
// save, and a failed load.
#include "V2Screens.h"

#include "modules/v2Home/V2HomeController.h"

#include <QTextCharFormat>
#include <QTextCursor>

using namespace v2screens;

class TstV2Home : public QObject {
    Q_OBJECT
    Session s;

    V2HomeController* home() { return s.d->host().locator().find<V2HomeController>(); }
    QStringList cardValues()
    {
        QStringList out;
        for (QQuickItem* item : s.d->items(QStringLiteral("analyticValue")))
            out << item->property("text").toString();
        return out;
    }
    // Opens the frame, which shows the home, and waits for the totals.
    void openHome()
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-home")));
        QVERIFY(s.d->waitForItem(QStringLiteral("v2HomeView")));
        QVERIFY(home());
        QVERIFY(s.d->waitFor([&] { return !home()->isLoading(); }));
    }

private slots:
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void requestsCardsChartAndBoard()
    {
        // The home opened from another top tab; the totals take a moment.
        QVERIFY(s.start(Answer::json(dashboardAnswer()).after(std::chrono::milliseconds(500))));
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        V2DashboardController::to()->tabControllerMainBar()->animateTo(2);
        gs().setIsSaving(true);
        QVERIFY(s.d->waitFor([&] { return home() && home()->hasData() && !home()->isLoading(); }));

        QCOMPARE(json::write(s.bodies(QStringLiteral("customize/dashboardData")).first()), std::string("{}"));
        QCOMPARE(V2DashboardController::to()->tabControllerMainBar()->index(), 0);
        QVERIFY(!gs().isSaving());
        // The business record is loaded again for the home: the board, its
        // switch and the WhatsApp balance.
        QVERIFY(s.d->waitFor([&] { return gs().isSharedBoardEnabled(); }));
        QCOMPARE(json::write(s.bodies(QStringLiteral("general/getOne")).last()),
            std::string(R"({"useModel":"BizInfo","useWhere":{"status":1},"useMessage":"Business Info"})"));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")); }));
        QVERIFY(!s.visible(QStringLiteral("boardToolbar")));
        QCOMPARE(gs().sharedBoardController()->toPlainText(), QStringLiteral("Dispensary closed on 15 August"));

        QVERIFY(s.d->waitFor([&] { return cardValues() == QStringList({"1284", "₹45,250.50", "7", "250"}); }));
        QStringList titles;
        for (QQuickItem* item : s.d->items(QStringLiteral("analyticTitle")))
            titles << item->property("text").toString();
        QCOMPARE(titles, QStringList({"Total Patients", "Today's Collection", "Pending", "Whatsapp Balance"}));

        // Positions 1 to 7 of the graph, labelled day-month on the desktop.
        const QVariantList bars = home()->property("chartEntries").toList();
        QCOMPARE(bars.size(), 7);
        QCOMPARE(bars.first().toMap().value("count").toLongLong(), 11);
        QQuickItem* chart = s.d->item(QStringLiteral("barChartUsers"));
        QVERIFY(chart && chart->isVisible());
        QCOMPARE(chart->property("labels").toStringList().first(), QStringLiteral("02-Mar"));
        s.resize(800, 700);
        QCOMPARE(chart->property("labels").toStringList().first(), QStringLiteral("02"));
    }

    // Each load shows what the service answered; the chart draws nothing
    // when positions 1 to 7 add up to 0, whatever position 0 holds.
    void moneyTextsAndEmptyChart()
    {
        QVERIFY(s.start(Answer::json(dashboardAnswer(1500))));
        s.script(QStringLiteral("customize/dashboardData"), Answer::json(dashboardAnswer(1234567.5, {40, 0, 0, 0, 0, 0, 0, 0})));
        s.script(QStringLiteral("customize/dashboardData"), Answer::json(dashboardAnswer(0, {0, 0, 0, 1})));
        openHome();
        QCOMPARE(home()->allPayments(), QStringLiteral("₹1,500"));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("barChartUsers")); }));

        home()->fetchDataTab1();
        QVERIFY(s.d->waitFor([&] { return home()->allPayments() == QStringLiteral("₹12,34,567.50"); }));
        QVERIFY(home()->property("chartEntries").toList().isEmpty());
        QVERIFY(s.d->waitForItem(QStringLiteral("usersChartBox")));
        QVERIFY(!s.visible(QStringLiteral("barChartUsers")));

        home()->fetchDataTab1();
        QVERIFY(s.d->waitFor([&] { return home()->allPayments() == QStringLiteral("₹0"); }));
        QCOMPARE(home()->property("chartEntries").toList().size(), 3); // a short graph: what there is
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("barChartUsers")); }));
    }

    void boardSwitchedOffShowsNoBoard()
    {
        QVERIFY(s.start(Answer::json(dashboardAnswer()), businessAnswer(false)));
        openHome();
        QVERIFY(s.d->waitFor([&] { return !gs().isLoadingBusiness(); }));
        QVERIFY(s.d->waitForItem(QStringLiteral("homeCards")));
        QVERIFY(!gs().isSharedBoardEnabled());
        QVERIFY(!s.visible(QStringLiteral("sharedBoard")));
        QVERIFY(!s.visible(QStringLiteral("boardToolbar")));
    }

    void boardSaveSendsTheDocument()
    {
        QVERIFY(s.start());
        openHome();
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")); }));
        const QPointF buttonAt = s.d->item(QStringLiteral("boardButton"))->mapToScene(QPointF(0, 0));
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(home()->isEditingBoard());
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("boardToolbar")); }));
        // The toolbar moves nothing: "Save" stands where "Edit" was.
        QCOMPARE(s.d->item(QStringLiteral("boardButton"))->mapToScene(QPointF(0, 0)), buttonAt);
        QCOMPARE(s.d->item(QStringLiteral("boardButtonText"))->property("text").toString(), QStringLiteral("Save"));

        // A failed save keeps the edit mode; the next one goes through, without a toast.
        s.script(QStringLiteral("general/updateOne"), refused(), "PUT");
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Info updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("general/updateOne")).size() == 1 && !home()->isSavingBoard(); }));
        QVERIFY(home()->isEditingBoard());
        QVERIFY(s.toasts.contains(QStringLiteral("Not now")));
        s.toasts.clear();

        QTextCursor cursor(gs().sharedBoardController());
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock();
        QTextCharFormat bold;
        bold.setFontWeight(QFont::Bold);
        cursor.insertText(QStringLiteral("OPD till 2 pm"), bold);
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return !home()->isEditingBoard(); }));
        Json delta = Json::array();
        delta.push_back(Json{{"insert", "Dispensary closed on 15 August\n"}});
        delta.push_back(Json{{"insert", "OPD till 2 pm"}, {"attributes", {{"bold", true}}}});
        delta.push_back(Json{{"insert", "\n"}});
        Json expected = Json::object();
        expected["useModel"] = "BizInfo";
        expected["useWhere"] = Json{{"status", 1}};
        expected["useMessage"] = "Info";
        expected["useData"] = Json{{"sharedBoard", json::write(delta)}};
        expected["useUpdateWhere"] = "65e0aa11bb22cc33dd44ed00";
        QCOMPARE(QString::fromStdString(json::write(s.bodies(QStringLiteral("general/updateOne")).last())),
            QString::fromStdString(json::write(expected)));
        s.d->settle();
        QVERIFY(s.toasts.isEmpty());
        QVERIFY(!s.visible(QStringLiteral("boardToolbar")));
        QCOMPARE(s.d->item(QStringLiteral("boardButtonText"))->property("text").toString(), QStringLiteral("Edit"));
    }

    // A failed load ends like a good one (tab, busy flag, business record)
    // and offers a retry instead of a placeholder for ever.
    void failedLoadOffersRetry()
    {
        QVERIFY(s.start(refused().after(std::chrono::milliseconds(500))));
        s.script(QStringLiteral("customize/dashboardData"), Answer::json(dashboardAnswer()));
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        V2DashboardController::to()->tabControllerMainBar()->animateTo(3);
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("homeLoadFailed")); }));
        QCOMPARE(V2DashboardController::to()->tabControllerMainBar()->index(), 0);
        QVERIFY(!gs().isSaving());
        QVERIFY(s.d->waitFor([&] { return gs().isSharedBoardEnabled(); }));
        QVERIFY(s.d->click(QStringLiteral("emptyViewAction")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("homeScroller")); }));
        QCOMPARE(cardValues().value(0), QStringLiteral("1284"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV2Home)
#include "tst_v2_home.moc"
