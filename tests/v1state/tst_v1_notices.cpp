// The v1 version check and its dialogs: queued notices one at a time, each
// 6 seconds after the previous one was answered, and the release note 3
// seconds after the check, whose "Okay" tells the service and starts the
// queue. These tests wait for the real delays.
#include "ScreenDriver.h"
#include "TaskRunner.h"
#include "V1StandIn.h"

#include "crash/CrashReporter.h"
#include "dataModels/master_version.h"
#include "dynamicFiles/globalStateController.h"
#include "v1/dynamicFiles/globalController.h"

#include <QtTest>

using json::Json;

class TstV1Notices : public QObject {
    Q_OBJECT
    std::unique_ptr<V1StandIn> v1;
    std::unique_ptr<ScreenDriver> d;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }

    // What the splash stores: the installed version and the service's answer.
    void versions(const QString& installed, const QString& service)
    {
        gs().setAppVersionInfo(AppVersionInfo{QStringLiteral("Quelvo"), QStringLiteral("quelvo"), installed, QStringLiteral("1")});
        MasterVersion m = MasterVersion::fromMap(v1->version["data"]);
        m.softVersion = service;
        m.softMessage = QStringLiteral("Faster payment desk");
        gs().setSoftwareVersionData(m);
    }

    // The business record remembers this version.
    void clinicVersion(const QString& version) { v1->business["data"]["softVersion"] = version.toStdString(); }

    bool load()
    {
        auto r = testsupport::runTask(gc().fetchInitData());
        return r.finished && r.value && *r.value;
    }

    void home() { QVERIFY(testsupport::runTask(gc().fetchBusinessDetails(QStringLiteral("home"))).finished); }

    // The dialog is on screen while its button is.
    bool dialogOpen() const { return d->item(QStringLiteral("v1NoticeOkay")) != nullptr; }
    QString textOf(const char* name) const
    {
        QQuickItem* i = d->item(QString::fromLatin1(name));
        return i ? i->property("text").toString() : QString();
    }
    QString dialogTitle() const { return textOf("v1NoticeTitle"); }
    QString dialogMessage() const { return textOf("v1NoticeMessage"); }
    bool pressOkay() { return d->click(QStringLiteral("v1NoticeOkay")); }

    // Stays closed for `ms`.
    bool staysClosed(int ms) { return !d->waitFor([&] { return dialogOpen(); }, ms); }

private slots:
    void init()
    {
        v1 = std::make_unique<V1StandIn>();
        QVERIFY(v1->start());
        d = std::make_unique<ScreenDriver>(setUpV1Shell, QStringLiteral("/splash"));
        QVERIFY(d->isRunning());
        v1->signIn();
        d->open(QStringLiteral("/dashboard/home-page"));
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v1.reset();
    }

    // Installed, service and clinic versions equal: two notices in turn.
    void noticesOneAtATime()
    {
        versions(QStringLiteral("2.4.1"), QStringLiteral("2.4.1"));
        clinicVersion(QStringLiteral("2.4.1"));
        QVERIFY(load()); // "init": no check, no dialog
        QVERIFY(testsupport::runTask(gc().fetchRecords()).finished); // a second calendar notice
        QCOMPARE(gc().warningQueue().size(), 2);

        home();
        QVERIFY(staysClosed(4500));
        QVERIFY(d->waitFor([&] { return dialogOpen(); }, 4000));
        QCOMPARE(dialogTitle(), QStringLiteral("Information"));
        QCOMPARE(dialogMessage(), QStringLiteral("Holiday Calendar Update is Required"));
        QCOMPARE(d->waitForItem(QStringLiteral("v1NoticeMessage"))->property("width").toReal(), 250.0);

        // A tap outside does not close it.
        QTest::mouseClick(d->window(), Qt::LeftButton, {}, QPoint(5, 5));
        d->settle();
        QVERIFY(dialogOpen());

        // "Okay" answers this notice only, even when pressed twice.
        QPointer<QQuickItem> okay = d->item(QStringLiteral("v1NoticeOkay"));
        QVERIFY(d->click(okay));
        if (okay)
            d->click(okay);
        QCOMPARE(gc().warningQueue().size(), 1);
        QVERIFY(d->waitFor([&] { return !dialogOpen(); }, 3000));
        QVERIFY(staysClosed(4000));
        QVERIFY(d->waitFor([&] { return dialogOpen(); }, 4000));
        QVERIFY(pressOkay());
        QVERIFY(gc().warningQueue().isEmpty());

        // The queue is empty: nothing opens again.
        QVERIFY(d->waitFor([&] { return !dialogOpen(); }, 3000));
        QVERIFY(staysClosed(7000));
    }

    // Installed and service versions equal, the clinic's differs.
    void releaseNoteThenNotices()
    {
        versions(QStringLiteral("2.4.1"), QStringLiteral("2.4.1"));
        clinicVersion(QStringLiteral("1.4.2"));
        QVERIFY(load());
        QCOMPARE(gc().warningQueue().size(), 1);

        home();
        QVERIFY(staysClosed(2000));
        QVERIFY(d->waitFor([&] { return dialogOpen(); }, 4000));
        QCOMPARE(dialogTitle(), QStringLiteral("Release Note: V2.4.1"));
        QCOMPARE(dialogMessage(), QStringLiteral("Faster payment desk"));
        QVERIFY(v1->requests(QStringLiteral("custom/releaseNote")).isEmpty());

        QVERIFY(pressOkay());
        QVERIFY(d->waitFor([&] { return !v1->requests(QStringLiteral("custom/releaseNote")).isEmpty(); }));
        QCOMPARE(v1->requests(QStringLiteral("custom/releaseNote")).first().bodyText(),
            QStringLiteral("{\"softVersion\":\"2.4.1\",\"countryCode\":\"+91\",\"businessContact\":\"9876543210\"}"));
        QCOMPARE(gc().warningQueue().size(), 1); // the release note is no notice

        // The queued notice follows 6 seconds later.
        QVERIFY(d->waitFor([&] { return !dialogOpen(); }, 3000));
        QVERIFY(staysClosed(4000));
        QVERIFY(d->waitFor([&] { return dialogOpen() && dialogTitle() == QLatin1String("Information"); }, 4000));
        QVERIFY(pressOkay());
    }

    // Home visits in quick succession (a save that reloads the business
    // record, a return to the home page) never stack a second release note or
    // a second copy of a notice.
    void repeatedHomeVisitsShowOneNoticeAtATime()
    {
        auto openDialogs = [&] {
            int open = 0;
            for (QObject* o : d->window()->contentItem()->findChildren<QObject*>(QStringLiteral("v1NoticeDialog")))
                open += o->property("visible").toBool() ? 1 : 0;
            return open;
        };
        auto staysSingle = [&](int ms) { return !d->waitFor([&] { return openDialogs() > 1; }, ms); };
        versions(QStringLiteral("2.4.1"), QStringLiteral("2.4.1"));
        clinicVersion(QStringLiteral("1.4.2"));
        QVERIFY(load());
        home();
        home();
        QVERIFY(d->waitFor([&] { return dialogOpen(); }, 5000));
        home();
        QVERIFY(staysSingle(3500));
        QCOMPARE(dialogTitle(), QStringLiteral("Release Note: V2.4.1"));

        // The service now remembers the confirmed version; two more visits
        // start the notices once.
        QVERIFY(pressOkay());
        clinicVersion(QStringLiteral("2.4.1"));
        home();
        home();
        QVERIFY(d->waitFor([&] { return dialogOpen() && dialogTitle() == QLatin1String("Information"); }, 8000));
        QVERIFY(staysSingle(1500));
        QCOMPARE(v1->requests(QStringLiteral("custom/releaseNote")).size(), 1);
        QVERIFY(pressOkay());
        QVERIFY(gc().warningQueue().isEmpty());
    }

    // The service has a newer version than the one installed: no release
    // note, the notices come at once (6 seconds later); a failing release-note
    // request is the REST client's business only.
    void newerServiceVersionSkipsTheReleaseNote()
    {
        versions(QStringLiteral("2.4.1"), QStringLiteral("2.5.0"));
        clinicVersion(QStringLiteral("1.4.2"));
        QVERIFY(load());
        home();
        QVERIFY(d->waitFor([&] { return dialogOpen(); }, 8000));
        QCOMPARE(dialogTitle(), QStringLiteral("Information"));
        QVERIFY(pressOkay());
        QVERIFY(v1->requests(QStringLiteral("custom/releaseNote")).isEmpty());
    }

    // Without the splash's version information the check is reported and
    // shows nothing; "init" checks nothing whatever the versions.
    void checkWithoutVersionInformation()
    {
        clinicVersion(QStringLiteral("1.4.2"));
        QVERIFY(load());
        QSignalSpy reports(&crash::reporter(), &crash::Reporter::reportCaptured);
        home();
        QCOMPARE(reports.count(), 1);
        QVERIFY(testsupport::runTask(gc().checkMyVersion(QStringLiteral("init"))).finished);
        QCOMPARE(reports.count(), 1);
        QVERIFY(staysClosed(7000));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Notices)
#include "tst_v1_notices.moc"
