// Opening links and phone calls, and the clipboard. The desktop's handlers are
// replaced by a recorder, so nothing is really launched.
#include "launch/Launch.h"
#include "lockedFiles/UrlHelper.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QtTest>

// The cases call the URL helper and the clipboard call, then read back what reached the desktop
// layer. QDesktopServices hands a URL of a registered scheme to the slot named "open", which
// appends it to a list in the order of the calls. The handlers are registered once for the whole
// run and removed at its end, while the list is emptied before each case, so a count in one case
// does not depend on another.
class Recorder : public QObject {
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened << url; }
};

class LaunchTest : public QObject {
    Q_OBJECT

    Recorder m_recorder;

private slots:
    // The schemes that must be refused are registered too: if the helper let one through, the
    // recorder would catch it and the final isEmpty() check would fail, instead of a real desktop
    // program starting.
    void initTestCase()
    {
        for (const char* scheme : {"http", "https", "tel", "file", "javascript", "mailto"})
            QDesktopServices::setUrlHandler(scheme, &m_recorder, "open");
    }

    // The registrations are process-wide and point at a member of this object, so they are taken
    // back before it is destroyed.
    void cleanupTestCase()
    {
        for (const char* scheme : {"http", "https", "tel", "file", "javascript", "mailto"})
            QDesktopServices::unsetUrlHandler(scheme);
    }

    void init() { m_recorder.opened.clear(); }

    void webAddressesOpen()
    {
        UrlHelper::launchInBrowser(QUrl("https://docs.example.com/d/1?x=2"));
        UrlHelper::launchInBrowser(QString("http://example.com/page"));
        UrlHelper::launchInBrowser(UrlHelper::whatsAppChatUrl("919876543210", "https://wa.me/"));
        QCOMPARE(m_recorder.opened.size(), 3);
        QCOMPARE(m_recorder.opened.at(0), QUrl("https://docs.example.com/d/1?x=2"));
        QCOMPARE(m_recorder.opened.at(2).toString(), "https://wa.me/919876543210");
    }

    void otherSchemesAreRefusedUnopened_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("file") << "file:///etc/passwd";
        QTest::newRow("javascript") << "javascript:alert(1)";
        QTest::newRow("mailto") << "mailto:a@example.com";
        QTest::newRow("no scheme") << "docs.example.com/d/1";
        QTest::newRow("empty") << "";
    }

    void otherSchemesAreRefusedUnopened()
    {
        QFETCH(QString, address);
        // Pass 0 takes the QString overload and pass 1 the QUrl overload, so both entry points are
        // held to the same refusals.
        for (int asUrl = 0; asUrl < 2; ++asUrl) {
            try {
                if (asUrl)
                    UrlHelper::launchInBrowser(QUrl(address));
                else
                    UrlHelper::launchInBrowser(address);
                // Reached only when nothing was thrown: a refusal jumps from the launch call
                // straight to the handler below.
                QFAIL("the address must be refused");
            } catch (const UrlLaunchError& e) {
                QVERIFY(e.refusedScheme());
                QVERIFY(QString::fromUtf8(e.what()).startsWith("Could not launch "));
            }
        }
        QVERIFY(m_recorder.opened.isEmpty());
    }

    void phoneCallsOpenTel()
    {
        UrlHelper::makePhoneCall("+91 98765 43210");
        QCOMPARE(m_recorder.opened.size(), 1);
        QCOMPARE(m_recorder.opened.at(0).scheme(), "tel");
        // path() gives the decoded text, so the plus sign and the spaces must survive as typed.
        QCOMPARE(m_recorder.opened.at(0).path(), "+91 98765 43210");
    }

    void textGoesToTheClipboard()
    {
        launch::copyText("Asha Verma, R-104");
        QCOMPARE(QGuiApplication::clipboard()->text(), "Asha Verma, R-104");
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(LaunchTest)
#include "test_launch.moc"
