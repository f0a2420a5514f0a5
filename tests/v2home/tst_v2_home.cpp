// The v2 home on the real program against the stand-in service: its
// requests and what follows them (top tab, busy flag, business reload),
// the cards and their money text, the chart, the shared board's switch,
// every look of its editor through save, reload and painting, its keys, and
// a failed load.
#include "V2Screens.h"
#include "TaskRunner.h"
#include "ToolbarLooks.h"
#include "TrapListener.h"

#include "modules/v2Home/V2HomeController.h"
#include "richtext/Delta.h"
#include "richtext/RichTextBridge.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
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
    RichTextBridge* board() const
    {
        QQuickItem* editor = s.d->item(QStringLiteral("richTextEditor"));
        return editor ? editor->property("bridge").value<RichTextBridge*>() : nullptr;
    }
    // The home opened again (a new editor, the business record fetched
    // again), shown until the board holds `delta`, and painted.
    bool reopenHomeShowing(const QString& delta)
    {
        openHome();
        const bool shown = s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board() && board()->delta() == delta; });
        s.d->settle();
        return shown && s.d->window()->grabWindow().width() > 0 && board()->delta() == delta;
    }

    // The home opened, its board in edit mode, the editor focused.
    void editBoard()
    {
        openHome();
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board(); }));
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("boardToolbar")); }));
        QVERIFY(s.d->click(QStringLiteral("richTextArea")));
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

    // Every look the toolbar gives, stored on the service: the home shows
    // it (painted, the business record read again while shown) and the
    // editor gives back the same document. A header on the first line
    // crashed the painting of every client of the clinic.
    void boardShowsEveryStoredLook_data()
    {
        QTest::addColumn<QString>("delta");
        const auto line = [](const char* attributes) {
            return QStringLiteral("[{\"insert\":\"Closed on Friday\"},{\"insert\":\"\\n\",\"attributes\":%1}]")
                .arg(QLatin1String(attributes));
        };
        const auto text = [](const char* attributes) {
            return QStringLiteral("[{\"insert\":\"Closed\",\"attributes\":%1},{\"insert\":\" on Friday\\n\"}]")
                .arg(QLatin1String(attributes));
        };
        QTest::newRow("bold") << text(R"({"bold":true})");
        QTest::newRow("italic") << text(R"({"italic":true})");
        QTest::newRow("underline") << text(R"({"underline":true})");
        QTest::newRow("strike") << text(R"({"strike":true})");
        QTest::newRow("link") << text("{\"link\":\"https://clinic.example.in/hours\"}");
        QTest::newRow("header 1") << line(R"({"header":1})");
        QTest::newRow("header 2") << line(R"({"header":2})");
        QTest::newRow("header 3") << line(R"({"header":3})");
        QTest::newRow("bullet") << line(R"({"list":"bullet"})");
        QTest::newRow("ordered") << line(R"({"list":"ordered"})");
        QTest::newRow("header 3 below a line")
            << QStringLiteral("[{\"insert\":\"OPD\\nClosed\"},{\"insert\":\"\\n\",\"attributes\":{\"header\":3}}]");
    }

    void boardShowsEveryStoredLook()
    {
        QFETCH(QString, delta);
        Json business = businessAnswer();
        business["data"]["sharedBoard"] = delta.toStdString();
        QVERIFY(s.start(Answer::json(dashboardAnswer()), business));
        openHome();
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board() && board()->delta() == delta; }));
        s.d->settle();
        // Read again while the editor shows it, as every business fetch does.
        QVERIFY(testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("home"))).finished);
        s.d->settle();
        QVERIFY(s.d->window()->grabWindow().width() > 0);
        QCOMPARE(board()->delta(), delta);
        QVERIFY(reopenHomeShowing(delta));
    }

    // Each toolbar command (or its key) on the board's first line, saved,
    // then the home opened again: the saved document is what the editor
    // shows, painted.
    void boardToolbarLooksSurviveSaveAndReload_data() { addToolbarLookRows(); }

    void boardToolbarLooksSurviveSaveAndReload()
    {
        QFETCH(QString, command);
        QFETCH(QString, attributes);
        QFETCH(bool, onLine);
        const QString saved = lineWithLook(QStringLiteral("Dispensary closed on 15 August"), attributes, onLine);
        QVERIFY(s.start());
        // After the first business fetch, the service holds what is saved.
        Json stored = businessAnswer();
        stored["data"]["sharedBoard"] = saved.toStdString();
        s.script(QStringLiteral("general/getOne"), Answer::json(stored));
        openHome();
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board(); }));
        QCOMPARE(board()->delta(), QStringLiteral("[{\"insert\":\"Dispensary closed on 15 August\\n\"}]"));
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("boardToolbar")); }));
        QVERIFY(s.d->click(QStringLiteral("richTextArea")));
        s.d->key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(s.d->waitFor([&] { return board()->selectionEnd() - board()->selectionStart() == 30; }));
        if (command.size() == 1) {
            s.d->key(Qt::Key(command.at(0).unicode()), Qt::ControlModifier);
        } else {
            QVERIFY(s.d->click(command));
            if (command == QLatin1String("richTextLink")) {
                QVERIFY(s.d->type(QStringLiteral("richTextLinkAddress"), QStringLiteral("https://clinic.example.in")));
                QVERIFY(s.d->click(QStringLiteral("richTextLinkApply")));
                QVERIFY(s.d->waitFor([&] { return !s.d->object(QStringLiteral("richTextLinkPopup"))->property("visible").toBool(); }));
            }
        }
        s.d->settle();
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Info updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return !home()->isEditingBoard(); }));
        QCOMPARE(QString::fromStdString(
                     s.bodies(QStringLiteral("general/updateOne")).last().at("useData").at("sharedBoard").get<std::string>()),
            saved);
        QVERIFY(reopenHomeShowing(saved));
    }

    // Keys typed the moment the link popup is asked for go to its address,
    // not into the selected note behind it, and stay once it has opened.
    void linkAddressTypedWhileThePopupOpens()
    {
        QVERIFY(s.start());
        openHome();
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board(); }));
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->click(QStringLiteral("richTextArea")));
        s.d->key(Qt::Key_A, Qt::ControlModifier);
        const QString before = board()->delta();
        // The button's own signal: the popup is made and starts opening, with
        // no event handled between that and the typing.
        QMetaObject::invokeMethod(s.d->item(QStringLiteral("richTextLink")), "clicked");
        QObject* popup = s.d->object(QStringLiteral("richTextLinkPopup"));
        QVERIFY(popup);
        s.d->typeText(QStringLiteral("https://clinic.example.in"));
        QVERIFY(s.d->waitFor([&] { return popup->property("opened").toBool(); }));
        QCOMPARE(s.d->item(QStringLiteral("richTextLinkAddress"))->property("text").toString(),
            QStringLiteral("https://clinic.example.in"));
        QCOMPARE(board()->delta(), before);
    }

    // A board of one 1 MB line froze the home while it was laid out: it is
    // shown cut and read-only under a notice, no command or key changes it,
    // and the save sends it exactly as stored.
    void boardTooLongIsShownCutAndSavedAsStored()
    {
        const QString saved = QStringLiteral("[{\"insert\":\"%1\\n\"}]").arg(QString(1'000'000, QLatin1Char('x')));
        Json stored = businessAnswer();
        stored["data"]["sharedBoard"] = saved.toStdString();
        QVERIFY(s.start(Answer::json(dashboardAnswer()), stored));
        openHome();
        QVERIFY2(s.d->waitFor([&] { return s.visible(QStringLiteral("sharedBoard")) && board() && board()->tooLong(); }),
            qPrintable(QStringLiteral("board of %1 characters, toasts %2")
                           .arg(gs().sharedBoardController()->characterCount())
                           .arg(s.toasts.join(u'|').left(300))));
        QVERIFY(s.visible(QStringLiteral("richTextTooLong")));
        QVERIFY(board()->textDocument()->textDocument()->characterCount() <= richtext::kMaxShownLength + 2);
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("boardToolbar")); }));
        QVERIFY(s.d->item(QStringLiteral("richTextArea"))->property("readOnly").toBool());
        QVERIFY(s.d->click(QStringLiteral("richTextArea")));
        s.d->key(Qt::Key_A, Qt::ControlModifier);
        s.d->key(Qt::Key_B, Qt::ControlModifier);
        QVERIFY(s.d->click(QStringLiteral("richTextHeader1")));
        s.d->key(Qt::Key_Z);
        s.d->settle();
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Info updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("boardButton")));
        QVERIFY(s.d->waitFor([&] { return !home()->isEditingBoard(); }));
        QVERIFY(QString::fromStdString(
                    s.bodies(QStringLiteral("general/updateOne")).last().at("useData").at("sharedBoard").get<std::string>())
            == saved);
    }

    // Markup pasted into the board arrives as its plain text: its image is
    // never fetched (a listener on 127.0.0.2 sees only a probe sent after),
    // and nothing the board cannot store comes in.
    void boardPasteBringsPlainText()
    {
        TrapListener trap;
        QVERIFY(trap.listen());
        QVERIFY(s.start());
        editBoard();
        s.d->key(Qt::Key_End, Qt::ControlModifier);
        for (const bool htmlOnly : {false, true}) {
            auto* data = new QMimeData;
            data->setHtml(QStringLiteral("<p style=\"color:red\"><b>Closed</b> <img src=\"%1\"> "
                                         "<table><tr><td>Sunday</td></tr></table></p>")
                              .arg(trap.url(QStringLiteral("/p.png"))));
            if (!htmlOnly)
                data->setText(QStringLiteral("Closed Sunday"));
            QGuiApplication::clipboard()->setMimeData(data);
            s.d->key(Qt::Key_V, Qt::ControlModifier);
        }
        s.d->settle();
        QVERIFY(s.d->waitFor([&] { return board()->delta().contains(QStringLiteral("Closed Sunday")); }));
        const QString written = board()->delta();
        QVERIFY2(!written.contains(QStringLiteral("attributes")) && !written.contains(QChar::ObjectReplacementCharacter),
            qPrintable(written));
        QCOMPARE(richtext::toDelta(*gs().sharedBoardController()), written);
        QVERIFY(trap.probeArrives(*s.d));
        QVERIFY2(!trap.requests().contains("p.png"), trap.requests().constData());
    }

    // Ctrl+B, Ctrl+I and Ctrl+U toggle the looks the toolbar toggles, only
    // while the board is edited.
    void boardKeysToggleLooks()
    {
        QVERIFY(s.start());
        editBoard();
        s.d->key(Qt::Key_A, Qt::ControlModifier);
        QVERIFY(s.d->waitFor([&] { return board()->selectionEnd() - board()->selectionStart() == 30; }));
        s.d->key(Qt::Key_B, Qt::ControlModifier);
        s.d->key(Qt::Key_I, Qt::ControlModifier);
        s.d->key(Qt::Key_U, Qt::ControlModifier);
        const QString all = QStringLiteral(
            "[{\"insert\":\"Dispensary closed on 15 August\",\"attributes\":{\"bold\":true,\"italic\":true,\"underline\":true}},{\"insert\":\"\\n\"}]");
        QVERIFY(s.d->waitFor([&] { return richtext::toDelta(*gs().sharedBoardController()) == all; }));
        QVERIFY(board()->bold() && board()->italic() && board()->underline());
        s.d->key(Qt::Key_B, Qt::ControlModifier);
        s.d->key(Qt::Key_U, Qt::ControlModifier);
        QVERIFY(s.d->waitFor([&] {
            return richtext::toDelta(*gs().sharedBoardController())
                == QStringLiteral("[{\"insert\":\"Dispensary closed on 15 August\",\"attributes\":{\"italic\":true}},{\"insert\":\"\\n\"}]");
        }));
        QVERIFY(!board()->bold() && board()->italic() && !board()->underline());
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
