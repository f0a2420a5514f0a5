// Every screen of the professional edition on the sample clinic in its
// hostile mode: text from the service never crashes the client, never makes
// it fetch anything, never holds the window still and is shown as written.
#include "HostileWalk.h"

#include "modules/allPatients/AllPatientsController.h"
#include "modules/cabinWaiting/CabinWaitingController.h"

#include <QtTest>

namespace {

using Screen = HostileWalk::Screen;

QString v2(const char* path)
{
    return QStringLiteral("/v2-dashboard") + QLatin1String(path);
}

// Opens a screen of one patient from the first row of the register.
Screen patientPage(const char* child, const std::function<void(AllPatientsController&)>& action = {})
{
    const QString target = action ? v2("/v2-common-area") : v2("/all-patients") + QLatin1String(child);
    return {target, [child, action](HostileWalk& w) {
                w.driver().go(v2("/all-patients"));
                w.reach(v2("/all-patients"));
                w.waitIdle();
                auto* reg = w.controller<AllPatientsController>();
                if (!reg || !w.driver().waitFor([reg] { return reg->tabData(0)->count() > 0; }, 20000))
                    return;
                if (action)
                    action(*reg);
                else
                    reg->openPatientChild(0, QLatin1String(child));
            }};
}

QList<Screen> professionalScreens()
{
    QList<Screen> screens;
    for (const char* path : {"/v2-home", "/all-patients", "/all-bookings", "/payment-desk", "/pharmacy-desk",
             "/cabin-waiting", "/all-prints", "/all-payments", "/all-confirmed", "/all-pending-payment",
             "/all-tentative", "/clipboards", "/quick-notes", "/master-patient-series", "/master-medicine-tags",
             "/master-appointment-payment", "/master-clinic-schedule", "/master-staff-manager",
             "/master-business-setting"})
        screens << Screen{v2(path), {}, {QStringLiteral("expandButton"), QStringLiteral("boardButton")}};
    screens << patientPage("/patient-media") << patientPage("/patient-prescriptions")
            << patientPage("/patient-accounts")
            << patientPage("", [](AllPatientsController& reg) { reg.editPatient(0); })
            << patientPage("", [](AllPatientsController& reg) { reg.editMedicalInfo(0); });
    screens << Screen{v2("/cabin-prescription"), [](HostileWalk& w) {
                          w.driver().go(v2("/cabin-waiting"));
                          w.reach(v2("/cabin-waiting"));
                          w.waitIdle();
                          auto* waiting = w.controller<CabinWaitingController>();
                          if (waiting && w.driver().waitFor([waiting] { return waiting->tabData(0)->count() > 0; }, 20000))
                              waiting->openConsultation(0);
                      },
        {}, {{QStringLiteral("rubricsHelp"), QStringLiteral("Cou")}, {QStringLiteral("Medicine_"), QStringLiteral("Arn")},
                {QStringLiteral("Posology_"), QStringLiteral("TDS")}}};
    return screens;
}

} // namespace

class TstSampleHostileV2 : public QObject {
    Q_OBJECT

private slots:
    void professionalEditionOnHostileClinic()
    {
        HostileWalk walk;
        QVERIFY2(walk.start(true), qPrintable(walk.unreached().join(u'\n')));
        walk.walk(professionalScreens());
        // Opening the consultation lays out its notes editor on the window's thread:
        // a stored note of hundreds of kilobytes on one line (or a document
        // nested too deep, shown as its raw text) holds the window for about
        // a second or more.
        verifyHostileWalk(walk);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleHostileV2)
#include "tst_sample_hostile_v2.moc"
