// Opens every route of the application's table, as a signed-in user whose
// clinic data were loaded today, and fails on any QML warning.
#include "AppFixture.h"
#include "framework/RouterOutlet.h"
#include "routes/appPages.h"

namespace {

void collect(const QList<Route>& routes, const QString& parent, QList<const Route*>& nodes, QStringList& names)
{
    for (const Route& r : routes) {
        names << parent + r.name();
        nodes << &r;
        collect(r.childRoutes(), parent + r.name(), nodes, names);
    }
}

} // namespace

class TstSmoke : public QObject {
    Q_OBJECT

private slots:
    void everyRouteOpensWithoutWarnings()
    {
        QTemporaryDir dir;
        QVERIFY(fixture::openStorage(dir));
        auto d = fixture::start();
        QVERIFY(d->isRunning());
        fixture::setGate(true, DateTimeHandler::todayDate(), true);

        QList<const Route*> nodes;
        QStringList names;
        collect(AppPages::routes(), QString(), nodes, names);
        QVERIFY(names.size() >= 14);
        // A code requested: the later screens of the sign-in flows stay only then.
        GlobalStateController::find()->setStaffId(QStringLiteral("65e0aa11bb22cc33dd44ef10"));
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString& name = names.at(i);
            const Route& route = *nodes.at(i);
            // The splash clears the day marker each time it opens.
            fixture::setGate(true, DateTimeHandler::todayDate(), true);
            // The later sign-up and password screens stay only while a code
            // request is under way.
            GlobalStateController::find()->setStaffId(QStringLiteral("65f0aa11bb22cc33dd44ef99"));
            d->open(name);
            // A frame opens its first screen once that screen is in the table.
            QString expected = name;
            if (!route.initialChild().isEmpty() && d->router().hasRoute(name + route.initialChild()))
                expected += route.initialChild();
            // The form and PDF pages opened without arguments go home.
            if (name.startsWith(QStringLiteral("/dashboard/"))
                && (name.endsWith(QStringLiteral("/common-area")) || name.endsWith(QStringLiteral("/print"))))
                expected = QStringLiteral("/dashboard/home-page");
            // So do the v2 form page, the PDF share screen, the booking manager and the schedule manager.
            if (name.startsWith(QStringLiteral("/v2-dashboard/"))
                && (name.endsWith(QStringLiteral("/v2-common-area")) || name.endsWith(QStringLiteral("/share"))
                    || name.endsWith(QStringLiteral("/booking-manager"))
                    || name.endsWith(QStringLiteral("/schedule-manager"))))
                expected = QStringLiteral("/v2-dashboard/v2-home");
            // So do the consultation and the edit of a saved prescription.
            if (name.startsWith(QStringLiteral("/v2-dashboard/"))
                && (name.endsWith(QStringLiteral("/cabin-prescription")) || name.endsWith(QStringLiteral("/other-prescription"))))
                expected = QStringLiteral("/v2-dashboard/v2-home");
            // So do the v2 pages of one patient.
            for (const char* patient : {"/patient-media", "/patient-prescriptions"})
                if (name.startsWith(QStringLiteral("/v2-dashboard/")) && name.endsWith(QLatin1String(patient)))
                    expected = QStringLiteral("/v2-dashboard/v2-home");
            // So does a patient's ledger.
            if (name.startsWith(QStringLiteral("/v2-dashboard/")) && name.endsWith(QStringLiteral("/patient-accounts")))
                expected = QStringLiteral("/v2-dashboard/v2-home");
            // So do the pages of one member.
            for (const char* member : {"/member-profile", "/member-timeline", "/member-medical-info", "/member-accounts"})
                if (name.startsWith(QStringLiteral("/dashboard/")) && name.endsWith(QLatin1String(member)))
                    expected = QStringLiteral("/dashboard/home-page");
            // And the prescription of a visit, and the edit of a saved one.
            if (name == QLatin1String("/dashboard/prescription")
                || (name.startsWith(QStringLiteral("/dashboard/")) && name.endsWith(QStringLiteral("/edit-prescription"))))
                expected = QStringLiteral("/dashboard/home-page");
            QVERIFY2(d->waitFor([&] { return d->router().currentRoute() == expected; }),
                qPrintable(name + QStringLiteral(" stayed at ") + d->router().currentRoute()));
            auto* root = qobject_cast<RouterOutlet*>(d->item("rootOutlet"));
            QVERIFY2(root && root->currentItem(), qPrintable(name));
            QVERIFY2(d->warnings().isEmpty(), qPrintable(name + ":\n" + d->warnings().join('\n')));
        }
        d.reset();
        StorageHelper::close();
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSmoke)
#include "tst_smoke.moc"
