// The network watch of the app-wide v2 state (connectionStatus, the
// no-network banner 3 seconds after a loss but never for the state found at
// start, the "Network Error" snackbar) and the notification sound, which
// never fails loudly.
#include "BootStandIn.h"
#include "ScreenDriver.h"
#include "TaskRunner.h"

#include "dataModels/biz_info.h"
#include "dynamicFiles/connectivityMonitor.h"
#include "dynamicFiles/globalStateController.h"
#include "sound/NotifySound.h"

#include <QFile>
#include <QtTest>

using json::Json;

class TstBootConnectivity : public QObject {
    Q_OBJECT
    std::unique_ptr<BootStandIn> v2;
    std::unique_ptr<ScreenDriver> d;

    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }
    QQuickItem* banner() const { return d->item(QStringLiteral("noConnectivityBanner")); }
    // A report from the platform's change stream.
    void report(const QStringList& results) { emit gs().connectivity()->connectivityChanged(results); }
    bool bannerStaysAway(int ms) { return !d->waitFor([&] { return banner() != nullptr; }, ms); }

    void loadBusiness(bool muted)
    {
        Json info = BootStandIn::fixture(QStringLiteral("general_getOne_BizInfo.json"))["data"];
        info["businessSettings"]["mutePharmacyNotify"] = muted;
        gs().setBizInfo(bizInfoFromMap(json::write(info)));
    }

private slots:
    void init()
    {
        v2 = std::make_unique<BootStandIn>();
        QVERIFY(v2->start());
        d = std::make_unique<ScreenDriver>(setUpBootShell, QStringLiteral("/walkthrough"));
        QVERIFY(d->isRunning());
        // The state subscribes to the monitor one second after it is ready.
        QTest::qWait(1300);
    }

    void cleanup()
    {
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v2.reset();
    }

    void connectedUntilTheFirstReport()
    {
        QCOMPARE(gs().connectionStatus(), 1);
        QCOMPARE(gs().connectivityEventCount(), 0); // no platform backend here: no report at all
    }

    void lossAtStartSetsTheStateWithoutBanner()
    {
        report({QStringLiteral("none")});
        QCOMPARE(gs().connectionStatus(), 0);
        QVERIFY(bannerStaysAway(4000));

        report({QStringLiteral("ethernet")});
        QCOMPARE(gs().connectionStatus(), 1);
        QCOMPARE(gs().connectivityEventCount(), 2);
    }

    void laterLossShowsTheBannerUntilTheNextReport()
    {
        report({QStringLiteral("wifi")});
        report({QStringLiteral("none"), QStringLiteral("wifi")}); // the first result decides
        QCOMPARE(gs().connectionStatus(), 0);
        QVERIFY(bannerStaysAway(2500));
        QVERIFY(d->waitForItem(QStringLiteral("noConnectivityBanner"), 2000));
        QCOMPARE(d->item(QStringLiteral("noConnectivityText"))->property("text").toString(),
            QStringLiteral("No Network Connectivity!"));

        report({QStringLiteral("mobile")});
        QCOMPARE(gs().connectionStatus(), 1);
        QTRY_VERIFY(!banner());
    }

    // "Retry" asks the monitor again; here it cannot tell, which is the
    // "Network Error" snackbar, and the banner goes.
    void retryAsksAgain()
    {
        report({QStringLiteral("bluetooth")});
        report({QStringLiteral("none")});
        QVERIFY(d->waitForItem(QStringLiteral("noConnectivityBanner"), 4000));
        const int before = gs().connectivityEventCount();
        QVERIFY(d->click(QStringLiteral("noConnectivityRetryButton")));
        QCOMPARE(gs().connectivityEventCount(), before + 1);
        QTRY_VERIFY(!banner());
        QVERIFY(d->waitForItem(QStringLiteral("networkStatusSnackbarTitle"), 2000));
        QCOMPARE(gs().connectionStatus(), 0);
    }

    void otherResultsLeaveTheStateAndTellTheUser()
    {
        report({QStringLiteral("none")});
        report({QStringLiteral("vpn")});
        QCOMPARE(gs().connectionStatus(), 0);
        QVERIFY(d->waitForItem(QStringLiteral("networkStatusSnackbarTitle"), 2000));
        QCOMPARE(d->item(QStringLiteral("networkStatusSnackbarTitle"))->property("text").toString(),
            QStringLiteral("Network Error"));
        QCOMPARE(d->item(QStringLiteral("networkStatusSnackbarMessage"))->property("text").toString(),
            QStringLiteral("Failed to get Network Status"));
        // It goes by itself after 3 seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!d->item(QStringLiteral("networkStatusSnackbarTitle")), 5000);
    }

    void emptyReportIsReportedAndIgnored()
    {
        ReportLog reports;
        gs()._updateConnectionStatus({});
        QCOMPARE(reports.count("message", "Error updating connection status"), 1);
        QCOMPARE(gs().connectionStatus(), 1);
    }

    void soundAssetIsAWaveFile()
    {
        QFile f(QStringLiteral(":/assets/tunes/notify.wav"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray head = f.read(12);
        QVERIFY(head.startsWith("RIFF") && head.mid(8, 4) == "WAVE");
    }

    void soundFailuresAreReportedNeverShown()
    {
        ReportLog reports;
        gs().playBeepSound(); // no business record yet
        QCOMPARE(reports.count("error_context", "Error playing notification sound"), 1);

        loadBusiness(true);
        gs().playBeepSound();
        QCOMPARE(reports.count("error_context", "Error playing notification sound"), 1);
        QVERIFY(!gs().audioPlayer()->isPlaying());

        loadBusiness(false);
        gs().playBeepSound();
        const bool noDevice = !NotifySound::hasAudioOutput();
        QCOMPARE(reports.count("error_context", "Error playing notification sound"), noDevice ? 2 : 1);
        QVERIFY(d->host().toasts().texts().isEmpty());
        // Machines without sound say so on the platform's own log.
        d->clearWarnings();
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstBootConnectivity)
#include "tst_boot_connectivity.moc"
