// Every screen of the standard edition on the sample clinic in its hostile
// mode: text from the service never crashes the client, never makes it fetch
// anything, never holds the window still and is shown as written.
#include "HostileWalk.h"

#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include <QtTest>

namespace {

using Screen = HostileWalk::Screen;

QString v1(const char* path)
{
    return QStringLiteral("/dashboard") + QLatin1String(path);
}

// Opens a page of one member from the first row of the register.
Screen memberPage(const char* child)
{
    return {v1("/register-enquiry") + QLatin1String(child), [child](HostileWalk& w) {
                w.driver().go(v1("/register-enquiry"));
                w.reach(v1("/register-enquiry"));
                w.waitIdle();
                auto* reg = w.controller<v1::RegisterEnquiryController>();
                if (reg && w.driver().waitFor([reg] { return reg->tabData(0)->count() > 0; }, 20000))
                    reg->openMemberPage(0, QLatin1String(child));
            }};
}

QList<Screen> standardScreens()
{
    QList<Screen> screens;
    for (const char* path : {"/home-page", "/register-enquiry", "/clinic-opd", "/clinic-payment", "/clinic-pharmacy",
             "/cabin", "/clinic-print", "/opd-register", "/tentative-follow-ups", "/materia-medica", "/general-notes",
             "/clipboard-manager", "/calendar-appointment", "/patient-enquiry", "/chronic-series", "/medicine-patient",
             "/pack-payments", "/login-controls", "/biz-settings"})
        screens << Screen{v1(path), {}, {QStringLiteral("boardButton")}};
    screens << memberPage("/member-profile") << memberPage("/member-timeline") << memberPage("/member-medical-info")
            << memberPage("/member-accounts");
    screens << Screen{v1("/prescription"), [](HostileWalk& w) {
                          w.driver().go(v1("/cabin"));
                          w.reach(v1("/cabin"));
                          w.waitIdle();
                          auto* cabin = w.controller<v1::CabinController>();
                          if (cabin && w.driver().waitFor([cabin] { return cabin->tabData(0)->count() > 0; }, 20000))
                              cabin->openVisit(0, 0);
                      },
        {}, {{QStringLiteral("rubricsHelp"), QStringLiteral("Head")}}};
    return screens;
}

} // namespace

class TstSampleHostileV1 : public QObject {
    Q_OBJECT

private slots:
    void standardEditionOnHostileClinic()
    {
        HostileWalk walk;
        QVERIFY2(walk.start(false), qPrintable(walk.unreached().join(u'\n')));
        walk.walk(standardScreens());
        // Opening the prescription lays out its notes editor on the window's thread:
        // a stored note of hundreds of kilobytes on one line (or a document
        // nested too deep, shown as its raw text) holds the window for about
        // a second or more.
        verifyHostileWalk(walk);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleHostileV1)
#include "tst_sample_hostile_v1.moc"
