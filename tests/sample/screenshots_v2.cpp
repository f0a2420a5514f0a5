// Screenshots of the professional workspace's patient register, patient
// card, medical information, registration form, repeat prescription, ledger
// and master screens, at a
// desktop and a small window size, on the real program against the sample
// clinic. Run under a real display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/sample/quelvo-screenshots-v2 /tmp/shots
//
// Each screen is saved as <dir>/<name>-<width>x<height>.png; the warnings the
// program logged are printed at the end.
#include "AppFixture.h"
#include "SampleClinic.h"

#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"
#include "modules/_master/medicineTags/MedicineTagsController.h"
#include "modules/_master/staffManager/StaffManagerController.h"
#include "modules/allConfirmed/AllConfirmedController.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/allTentative/AllTentativeController.h"
#include "modules/cabinWaiting/CabinWaitingController.h"
#include "modules/patientMedia/PatientMediaController.h"
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"
#include "modules/patientAccounts/PatientAccountsController.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>

namespace {

struct Shooter {
    QString dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<SampleClinic> clinic;
    std::unique_ptr<ScreenDriver> d;
    QSize size;
    int failures = 0;

    bool reach(const QString& location)
    {
        const bool ok = d->waitFor([&] { return d->router().currentRoute() == location; }, 10000);
        if (!ok) {
            std::fprintf(stderr, "screenshots: %s not reached (at %s)\n", qPrintable(location),
                qPrintable(d->router().currentRoute()));
            ++failures;
        }
        return ok;
    }
    void typeFresh(const QString& name, const QString& text)
    {
        if (QQuickItem* item = d->waitForItem(name)) {
            item->setProperty("text", QString());
            d->type(name, text);
        }
    }
    void shot(const QString& name)
    {
        QTest::qWait(700);
        d->settle();
        const QImage image = d->window()->grabWindow();
        const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
        if (!image.save(file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }
    template <class C>
    C* screen()
    {
        C* c = nullptr;
        d->waitFor([&] { return (c = d->host().locator().find<C>()) != nullptr; });
        return c;
    }
    void waitLoaded(TabbedListController* c, int tab)
    {
        d->waitFor([&] { return c && !c->isLoading(tab) && c->tabData(tab)->count() > 0; }, 10000);
    }
    void scrollForm(double fraction)
    {
        if (QQuickItem* scroller = d->item(QStringLiteral("formScroller"))) {
            const double h = scroller->property("contentHeight").toDouble() - scroller->height();
            scroller->setProperty("contentY", qMax(0.0, h * fraction));
        }
    }
    void back(const QString& route)
    {
        d->go(route);
        reach(route);
    }

    void run(QSize windowSize)
    {
        size = windowSize;
        QTemporaryDir storage;
        fixture::openStorage(storage);
        d = std::make_unique<ScreenDriver>(
            [&](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        if (!d->isRunning()) {
            ++failures;
            return;
        }
        d->window()->resize(size);
        d->window()->show();
        if (!reach(QStringLiteral("/walkthrough")))
            return;
        shot(QStringLiteral("01-walkthrough"));
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        d->open(QStringLiteral("/login"));
        d->waitForItem(QStringLiteral("loginView"));
        shot(QStringLiteral("02-login"));
        typeFresh(QStringLiteral("login-phone-field"), pro.regContact);
        typeFresh(QStringLiteral("loginUserName"), pro.userContact);
        typeFresh(QStringLiteral("loginPassword"), pro.password);
        d->click(QStringLiteral("signInButton"));
        if (!d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/v2-dashboard/v2-home"); }, 20000)) {
            ++failures;
            return;
        }

        // Patients.
        const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
        d->go(registerRoute);
        auto* reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        shot(QStringLiteral("40-patients-register"));
        d->click(QStringLiteral("expandButton"));
        if (auto* state = GlobalStateController::find(); state && !state->clipboardList().isEmpty())
            reg->copyPatientTemplate(0, 0);
        shot(QStringLiteral("41-patients-card"));
        reg->editMedicalInfo(0);
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("42-patients-medical-info"));
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        d->click(QStringLiteral("addPatientButton"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("43-patients-registration-new"));
        d->click(QStringLiteral("tagsOpener"));
        shot(QStringLiteral("47-patients-registration-tags"));
        d->key(Qt::Key_Escape);
        d->click(QStringLiteral("formSaveButton"));
        scrollForm(0);
        shot(QStringLiteral("44-patients-registration-errors"));
        scrollForm(1);
        shot(QStringLiteral("45-patients-registration-end"));
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->editPatient(1);
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("46-patients-registration-edit"));

        // A patient's media and timeline.
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->openPatientChild(0, QStringLiteral("/patient-media"));
        auto* media = screen<PatientMediaController>();
        d->waitFor([&] { return media && !media->isLoadingTab1() && !media->mediaDays().isEmpty(); }, 10000);
        shot(QStringLiteral("48-patients-media-writing"));
        media->selectMediaCategory(QStringLiteral("Before"));
        d->waitFor([&] { return !media->isLoadingTab1() && !media->mediaDays().isEmpty(); }, 10000);
        shot(QStringLiteral("48-patients-media-before"));
        d->click(QStringLiteral("mediaItem0_0"));
        shot(QStringLiteral("48-patients-media-zoom"));
        d->key(Qt::Key_Escape);
        media->prepareInputForm(QStringLiteral("EDIT"), 0, media->mediaDays().first().mediaItems.first().id);
        reach(registerRoute + QStringLiteral("/v2-common-area"));
        shot(QStringLiteral("48-patients-media-form"));
        media->selectMediaCategory(QStringLiteral("Writing"));
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->openPatientChild(0, QStringLiteral("/patient-prescriptions"));
        auto* history = screen<PatientPrescriptionsController>();
        waitLoaded(history, 0);
        shot(QStringLiteral("49-patients-timeline"));
        if (QQuickItem* rows = d->item(QStringLiteral("rowsTab0")))
            rows->setProperty("contentY", qMax(0.0, rows->property("contentHeight").toDouble() - rows->height()));
        shot(QStringLiteral("49-patients-timeline-end"));
        // The repeat with its bill, and the ledger.
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->repeatPrescription(0);
        d->waitFor([&] { return reg->repeatPickerOpen(); }, 10000);
        reg->chooseRepeatVisit(0);
        shot(QStringLiteral("48-patients-repeat-picker"));
        reg->proceedRepeat();
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        d->waitFor([&] { return !reg->calculationSummary().isEmpty(); }, 10000);
        if (FormModel* f = reg->repeatForm())
            f->setValue(QStringLiteral("paidAmount"), QStringLiteral("500"));
        shot(QStringLiteral("48-patients-repeat-form"));
        scrollForm(1);
        shot(QStringLiteral("48-patients-repeat-bill"));
        d->click(QStringLiteral("formSaveButton"));
        reach(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->openPatientChild(0, QStringLiteral("/patient-accounts"));
        reach(registerRoute + QStringLiteral("/patient-accounts"));
        if (auto* ledger = screen<PatientAccountsController>()) {
            waitLoaded(ledger, 0);
            shot(QStringLiteral("49-patients-ledger"));
            d->click(QStringLiteral("calculationInfo0"));
            shot(QStringLiteral("49-patients-ledger-bill-lines"));
            d->click(QStringLiteral("calculationDetailsClose"));
            QTest::qWait(400);
            d->click(QStringLiteral("addNewButton"));
            reach(registerRoute + QStringLiteral("/v2-common-area"));
            shot(QStringLiteral("49-patients-ledger-payment"));
        }

        // Masters.
        const QString payments = QStringLiteral("/v2-dashboard/master-appointment-payment");
        d->go(payments);
        auto* ap = screen<AppointmentPaymentController>();
        waitLoaded(ap, 0);
        shot(QStringLiteral("50-master-appointment-types"));
        ap->prepareInputForm(QStringLiteral("EDIT"), 0, ap->tabData(0)->value(0, QStringLiteral("id")).toString());
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("51-master-appointment-type-form"));
        back(payments);
        ap = screen<AppointmentPaymentController>();
        ap->selectTab(1);
        waitLoaded(ap, 1);
        shot(QStringLiteral("52-master-payment-methods"));
        ap->prepareInputForm(QStringLiteral("NEW"), 1);
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("53-master-payment-method-form"));

        const QString staffRoute = QStringLiteral("/v2-dashboard/master-staff-manager");
        d->go(staffRoute);
        auto* staff = screen<StaffManagerController>();
        waitLoaded(staff, 0);
        waitLoaded(staff, 1);
        shot(QStringLiteral("54-master-staff"));
        staff->prepareInputForm(QStringLiteral("EDIT"), 0, staff->tabData(0)->value(1, QStringLiteral("id")).toString());
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("55-master-staff-form"));
        back(staffRoute);
        staff = screen<StaffManagerController>();
        staff->selectTab(1);
        waitLoaded(staff, 1);
        shot(QStringLiteral("56-master-access-levels"));
        QString reception;
        for (int row = 0; row < staff->tabData(1)->count(); ++row)
            if (staff->tabData(1)->value(row, QStringLiteral("accessName")).toString() == QLatin1String("Reception"))
                reception = staff->tabData(1)->value(row, QStringLiteral("id")).toString();
        staff->initControlsForm(reception, QStringLiteral("EDIT_CONTROLS"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("57-master-activity-rights"));
        back(staffRoute);
        staff = screen<StaffManagerController>();
        staff->initControlsForm(reception, QStringLiteral("PAGE_EDIT_CONTROLS"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("58-master-page-rights"));

        const QString tagsRoute = QStringLiteral("/v2-dashboard/master-medicine-tags");
        d->go(tagsRoute);
        auto* tags = screen<MedicineTagsController>();
        waitLoaded(tags, 0);
        shot(QStringLiteral("59-master-patient-tags"));
        tags->selectTab(1);
        waitLoaded(tags, 1);
        shot(QStringLiteral("60-master-medicine-types"));
        tags->prepareInputForm(QStringLiteral("EDIT"), 1, tags->tabData(1)->value(0, QStringLiteral("id")).toString());
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("61-master-medicine-type-form"));

        // Business settings: the launcher and the clinic information form.
        d->go(QStringLiteral("/v2-dashboard/master-business-setting"));
        reach(QStringLiteral("/v2-dashboard/master-business-setting"));
        shot(QStringLiteral("70-business-settings"));
        if (V2DashboardController* frame = V2DashboardController::to()) {
            frame->businessInfoDisplay();
            reach(QStringLiteral("/v2-dashboard/v2-common-area"));
            shot(QStringLiteral("71-business-clinic-information"));
        }

        // The cabin's waiting list, the upcoming bookings and the follow-ups.
        d->go(QStringLiteral("/v2-dashboard/cabin-waiting"));
        auto* waiting = screen<CabinWaitingController>();
        waitLoaded(waiting, 0);
        shot(QStringLiteral("80-cabin-waiting"));
        if (waiting) {
            emit waiting->openEndDrawerRequested();
            shot(QStringLiteral("81-cabin-waiting-filters"));
            d->key(Qt::Key_Escape);
            // Going to the route shown opens it anew, with a new controller.
            d->go(QStringLiteral("/v2-dashboard/cabin-waiting"), {{QStringLiteral("tab"), 1}});
            waiting = screen<CabinWaitingController>();
        }
        if (waiting) {
            waiting->selectTab(1);
            waitLoaded(waiting, 1);
            shot(QStringLiteral("82-cabin-prescribed"));
        }
        d->go(QStringLiteral("/v2-dashboard/all-confirmed"));
        auto* upcoming = screen<AllConfirmedController>();
        waitLoaded(upcoming, 0);
        shot(QStringLiteral("83-upcoming-appointments"));
        if (upcoming) {
            emit upcoming->openEndDrawerRequested();
            shot(QStringLiteral("86-upcoming-filters"));
            d->key(Qt::Key_Escape);
        }
        d->go(QStringLiteral("/v2-dashboard/all-tentative"));
        auto* followUps = screen<AllTentativeController>();
        if (followUps) {
            followUps->dateRangeChosen(QDate::currentDate().addDays(-3).toString(Qt::ISODate),
                QDate::currentDate().addDays(14).toString(Qt::ISODate));
            waitLoaded(followUps, 0);
            shot(QStringLiteral("84-tentative-follow-ups"));
            emit followUps->openEndDrawerRequested();
            shot(QStringLiteral("85-tentative-filters"));
            d->key(Qt::Key_Escape);
        }

        // The desks, the registers and the remaining lists of the side menu.
        const std::pair<const char*, const char*> lists[] = {{"/v2-dashboard/v2-home", "10-home"},
            {"/v2-dashboard/all-bookings", "87-bookings"}, {"/v2-dashboard/payment-desk", "90-payment-desk"},
            {"/v2-dashboard/pharmacy-desk", "92-pharmacy-desk"}, {"/v2-dashboard/all-payments", "93-payments-register"},
            {"/v2-dashboard/all-prints", "94-prints"}, {"/v2-dashboard/all-pending-payment", "95-pending-payments"},
            {"/v2-dashboard/clipboards", "96-clipboards"}, {"/v2-dashboard/quick-notes", "97-quick-notes"},
            {"/v2-dashboard/master-patient-series", "98-patient-series"},
            {"/v2-dashboard/master-clinic-schedule", "99-clinic-schedule"}};
        for (const auto& [route, name] : lists) {
            d->go(QString::fromLatin1(route));
            reach(QString::fromLatin1(route));
            QTest::qWait(1500);
            shot(QString::fromLatin1(name));
        }
        // The payment desk's form for its first visit.
        d->go(QStringLiteral("/v2-dashboard/payment-desk"));
        if (auto* desk = screen<PaymentDeskController>()) {
            waitLoaded(desk, 0);
            desk->openVisit(0);
            reach(QStringLiteral("/v2-dashboard/v2-common-area"));
            QTest::qWait(1500);
            shot(QStringLiteral("91-payment-form"));
            scrollForm(1);
            shot(QStringLiteral("91-payment-form-end"));
        }
        // The side menu scrolled to its end, and the consultation of the first waiting visit.
        if (QQuickItem* menu = d->item(QStringLiteral("inlineMenuList"))) {
            const double end = menu->property("contentHeight").toDouble() - menu->height();
            menu->setProperty("contentY", qMax(0.0, end));
            shot(QStringLiteral("11-side-menu-end"));
        }
        d->go(QStringLiteral("/v2-dashboard/cabin-waiting"));
        if (auto* cabin = screen<CabinWaitingController>()) {
            waitLoaded(cabin, 0);
            cabin->openConsultation(0);
            QTest::qWait(2500);
            shot(QStringLiteral("88-consultation"));
        }

        const QStringList warnings = d->warnings();
        for (const QString& w : warnings)
            std::fprintf(stderr, "warning: %s\n", qPrintable(w));
        d.reset();
        StorageHelper::close();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Shooter s;
    s.dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(s.dir);
    s.service = std::make_unique<StandInService>();
    s.clinic = std::make_unique<SampleClinic>();
    s.clinic->install(*s.service);
    if (!s.service->start())
        return 1;
    AppSettings settings = AppSettings::current();
    settings.serviceHost = s.service->baseUrl().toString();
    AppSettings::override(settings);
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 700)})
        s.run(size);
    std::printf("screenshots in %s, %d problem(s)\n", qPrintable(s.dir), s.failures);
    return s.failures == 0 ? 0 : 1;
}
