// The notice queue and the release note of the v2 home: notices one at a
// time, the first 6 seconds after the queue starts and each further one 6
// seconds after the previous was answered, never one twice and none dropped;
// the release note 3 seconds after the check, whose "Okay" tells the service
// and starts the queue. These tests wait for the real delays.
#include "BootStandIn.h"
#include "ScreenDriver.h"
#include "TaskRunner.h"

#include "dataModels/master_version.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/commonUtils.h"

#include <QtTest>

using json::Json;

class TstBootNotices : public QObject {
    Q_OBJECT
    std::unique_ptr<BootStandIn> v2;
    std::unique_ptr<ScreenDriver> d;
    int actionsRun = 0;

    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }

    SoftwareWarning notice(const QString& title)
    {
        return SoftwareWarning{title, title + QStringLiteral(" message"), QStringLiteral("OK"), [this] { ++actionsRun; }};
    }

    QObject* dialog(const QString& name = QStringLiteral("softwareWarningDialog")) const { return d->object(name); }
    bool dialogOpen(const QString& name = QStringLiteral("softwareWarningDialog")) const
    {
        QObject* o = dialog(name);
        return o && o->property("visible").toBool() && o->property("opacity").toReal() > 0.99;
    }
    QString shownTitle() const { return dialog() ? dialog()->property("title").toString() : QString(); }
    int openDialogs() const
    {
        int n = 0;
        for (QObject* o : d->window()->findChildren<QObject*>(QStringLiteral("softwareWarningDialog")))
            n += o->property("visible").toBool() ? 1 : 0;
        return n;
    }
    bool staysClosed(int ms, const QString& name = QStringLiteral("softwareWarningDialog"))
    {
        return !d->waitFor([&] { return dialog(name) != nullptr; }, ms);
    }
    bool answer(const QString& name = QStringLiteral("softwareWarningDialog"))
    {
        return d->click(name + QStringLiteral("Button"));
    }

    // What the splash stores: the installed version and the service's answer.
    void versions(const QString& installed, const QString& service)
    {
        gs().setAppVersionInfo(AppVersionInfo{QStringLiteral("Quelvo"), QString(), installed, QString()});
        MasterVersion m = MasterVersion::fromMap(v2->version["data"]);
        m.softVersion = service;
        m.softMessage = QStringLiteral("Faster payment desk");
        gs().setSoftwareVersionData(m);
    }
    void home() { QVERIFY(testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("home"))).finished); }

private slots:
    void init()
    {
        actionsRun = 0;
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start());
        d = std::make_unique<ScreenDriver>(setUpBootShell, QStringLiteral("/walkthrough"));
        QVERIFY(d->isRunning());
        v2->signIn();
        commonUtils::prepareBaseUrls();
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v2.reset();
    }

    void emptyQueueShowsNothing()
    {
        gs().showWarningPop();
        QVERIFY(staysClosed(7000));
    }

    // Started twice (the home fetched its data twice), the queue still shows
    // each notice once and in turn.
    void eachNoticeOnceAndInTurn()
    {
        gs().setWarningQueue({notice(QStringLiteral("First")), notice(QStringLiteral("Second"))});
        gs().showWarningPop();
        QVERIFY(staysClosed(3000));
        gs().showWarningPop();
        QVERIFY(staysClosed(2000)); // 5 seconds after the first start
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 3000);
        QCOMPARE(shownTitle(), QStringLiteral("First"));
        QTest::qWait(6500); // the second chain's timer would have ended by now
        QCOMPARE(openDialogs(), 1);
        QCOMPARE(gs().warningQueue().size(), 2); // answered notices leave, shown ones stay

        QVERIFY(answer());
        QCOMPARE(actionsRun, 1);
        QCOMPARE(gs().warningQueue().size(), 1);
        QVERIFY(staysClosed(5000));
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 3000);
        QCOMPARE(shownTitle(), QStringLiteral("Second"));
        QVERIFY(answer());
        QCOMPARE(actionsRun, 2);
        QVERIFY(gs().warningQueue().isEmpty());
        QVERIFY(staysClosed(7000));
    }

    // The splash replaced the queue while a notice was on screen: its button
    // takes away only the notice it showed.
    void replacedQueueKeepsItsHead()
    {
        gs().setWarningQueue({notice(QStringLiteral("Old"))});
        gs().showWarningPop();
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 8000);
        gs().setWarningQueue({notice(QStringLiteral("Information"))});
        QVERIFY(answer());
        QCOMPARE(gs().warningQueue().size(), 1);
        QCOMPARE(gs().warningQueue().first().title, QStringLiteral("Information"));
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 8000);
        QCOMPARE(shownTitle(), QStringLiteral("Information"));
        QVERIFY(answer());
        QVERIFY(gs().warningQueue().isEmpty());
    }

    void missingCalendarLeadsToTheSchedule()
    {
        v2->list("calendar") = Json::array();
        QCOMPARE(testsupport::runTask(gs().fetchInitData()).value, std::optional<bool>(true));
        gs().showWarningPop();
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 8000);
        QCOMPARE(shownTitle(), QStringLiteral("Missing Data"));
        QCOMPARE(dialog()->property("actionText").toString(), QStringLiteral("Add Now"));
        QVERIFY(answer());
        QTRY_COMPARE(d->router().currentRoute(), QStringLiteral("/v2-dashboard/master-clinic-schedule"));
        QVERIFY(gs().warningQueue().isEmpty());
    }

    // Installed and service versions equal, the clinic acknowledged an older
    // one: the release note after 3 seconds; "Okay" that fails keeps it open,
    // "Okay" that succeeds tells the service and starts the queue.
    void releaseNoteThenQueue()
    {
        v2->business["data"]["softVersion"] = "2.0.0";
        QVERIFY(testsupport::runTask(gs().fetchInitData()).finished);
        versions(QStringLiteral("2.0.1"), QStringLiteral("2.0.1"));
        gs().setWarningQueue({notice(QStringLiteral("Information"))});
        ReportLog reports;
        v2->failures.insert(QStringLiteral("customize/releaseNote"),
            StandInService::Answer::json(Json{{"message", "NotAcceptableError: Try later"}}, 406));

        home();
        QVERIFY(staysClosed(2000, QStringLiteral("releaseNoteDialog")));
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(QStringLiteral("releaseNoteDialog")), 3000);
        QCOMPARE(dialog(QStringLiteral("releaseNoteDialog"))->property("title").toString(),
            QStringLiteral("Release Note: V2.0.1"));
        QCOMPARE(dialog(QStringLiteral("releaseNoteDialog"))->property("message").toString(),
            QStringLiteral("Faster payment desk"));

        QVERIFY(answer(QStringLiteral("releaseNoteDialog")));
        QTRY_COMPARE(reports.count("message", "Error updating version info"), 1);
        QVERIFY(dialogOpen(QStringLiteral("releaseNoteDialog")));
        QVERIFY(staysClosed(7000));

        v2->failures.clear();
        QVERIFY(answer(QStringLiteral("releaseNoteDialog")));
        QTRY_VERIFY(!dialog(QStringLiteral("releaseNoteDialog")));
        const auto sent = v2->requests(QStringLiteral("customize/releaseNote"));
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().bodyText(),
            QStringLiteral(R"({"softVersion":"2.0.1","countryCode":"91","businessContact":"9876501234"})"));
        QVERIFY(staysClosed(5000));
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 3000);
        QCOMPARE(shownTitle(), QStringLiteral("Information"));
    }

    // A service newer than the installed build: no release note, the queue
    // starts at once.
    void newerServiceStartsTheQueue()
    {
        v2->business["data"]["softVersion"] = "2.0.0";
        QVERIFY(testsupport::runTask(gs().fetchInitData()).finished);
        versions(QStringLiteral("2.0.1"), QStringLiteral("2.0.2"));
        gs().setWarningQueue({notice(QStringLiteral("Information"))});
        home();
        QTRY_VERIFY_WITH_TIMEOUT(dialogOpen(), 8000);
        QVERIFY(!dialog(QStringLiteral("releaseNoteDialog")));
        QVERIFY(v2->requests(QStringLiteral("customize/releaseNote")).isEmpty());
    }

    void initCallerChecksNoVersion()
    {
        ReportLog reports;
        QVERIFY(testsupport::runTask(gs().fetchInitData()).finished);
        gs().setWarningQueue({notice(QStringLiteral("Information"))});
        QVERIFY(testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("init"))).finished);
        QVERIFY(staysClosed(7000));
        // The home's check before the splash stored the versions is a failure.
        home();
        QCOMPARE(reports.count("message", "Error checking software version"), 1);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstBootNotices)
#include "tst_boot_notices.moc"
