// Screenshots of every screen of the professional workspace, with its
// dialogs, pickers, menus and drop-downs opened, at a desktop and a small
// window size, on the real program against the sample clinic. Run under a
// real display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/sample/quelvo-screenshots-v2 /tmp/shots [1024x700]
//
// (a size given: that size only). Each screen is saved as
// <dir>/<name>-<width>x<height>.png; the warnings the program logged are
// printed at the end.
#include "ScreenShooter.h"

#include "dataModels/prescription_patient.h"
#include "modules/_master/appointmentPayment/AppointmentPaymentController.h"
#include "modules/_master/medicineTags/MedicineTagsController.h"
#include "modules/_master/staffManager/StaffManagerController.h"
#include "modules/allConfirmed/AllConfirmedController.h"
#include "modules/allPatients/AllPatientsController.h"
#include "modules/allPrints/AllPrintsController.h"
#include "modules/allTentative/AllTentativeController.h"
#include "modules/bookingManager/BookingManagerController.h"
#include "modules/cabinWaiting/CabinWaitingController.h"
#include "modules/patientMedia/PatientMediaController.h"
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"
#include "modules/patientAccounts/PatientAccountsController.h"
#include "modules/paymentDesk/PaymentDeskController.h"
#include "modules/v2Dashboard/V2DashboardController.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <map>
#include <tuple>
#include <vector>

namespace {

// Drives the signed-in workspace from one end to the other in run(), which main() calls once for
// each window size on this same object. Navigation and form opening go through the driver and the
// screens' controllers, and pictures through the shot helpers of the base. A controller pointer
// holds only for the visit to the route it was fetched on, so after a route is opened again it is
// fetched again with screen().
struct Shooter : ScreenShooter {
    // Polls the host's locator until a controller of type C turns up, so it can be called straight
    // after go(). If none turns up in time the result is null. The caller does not own the
    // pointer.
    template <class C>
    C* screen()
    {
        C* c = nullptr;
        // The assignment inside the test keeps the latest lookup, so c ends up as whatever the
        // last poll found.
        d->waitFor([&] { return (c = d->host().locator().find<C>()) != nullptr; });
        return c;
    }
    // Holds the run until a tab has rows to show. A null controller or a tab that stays empty uses
    // up the whole limit of 10000 and then returns like a success, so a return does not prove that
    // rows are there.
    void waitLoaded(TabbedListController* c, int tab)
    {
        // The row count is tested as well as the loading flag, because a tab whose load has not
        // begun is not loading either and would pass the first test alone.
        d->waitFor([&] { return c && !c->isLoading(tab) && c->tabData(tab)->count() > 0; }, 10000);
    }
    // Scrolls the form so that a field shows in the middle of its scroller.
    void bringIntoView(const QString& name)
    {
        // Both items are looked up by object name. When the form has no scroller or no such field,
        // nothing moves and nothing is reported.
        QQuickItem* scroller = d->item(QStringLiteral("formScroller"));
        QQuickItem* field = d->item(name);
        auto* content = scroller ? scroller->property("contentItem").value<QQuickItem*>() : nullptr;
        if (!content || !field)
            return;
        // The field's top is measured in the scroller's content, so the current scroll position
        // does not matter. Half the visible height is then taken off: a field at 900 in a scroller
        // 600 high gives 900 - 300 = 600, which puts its top edge at the middle.
        ScreenDriver::scrollTo(scroller, field->mapToItem(content, QPointF(0, 0)).y() - scroller->height() / 2);
        d->settle();
    }
    // Leaves a form or child page for the given list and waits for the list's route. The outcome
    // of the wait is not handed back, so the caller carries on either way and has to fetch the
    // controller anew.
    void back(const QString& route)
    {
        d->go(route);
        reach(route);
    }

    // Takes the whole series at one size, after serve() has succeeded. The start, the first route
    // and the sign-in are the only steps that end it early, since everything later depends on
    // them. After that, a missing button or controller that is tested for skips its own pictures
    // and the run goes on.
    void run(QSize windowSize)
    {
        if (!start(windowSize))
            return;
        if (!reach(QStringLiteral("/walkthrough")))
            return;
        shot(QStringLiteral("01-walkthrough"));
        // The list's first account signs in for the whole run. value(0) on an empty list gives a
        // default account instead of stopping here, so the trouble would show at the sign-in.
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        d->open(QStringLiteral("/login"));
        d->waitForItem(QStringLiteral("loginView"));
        shot(QStringLiteral("02-login"));
        typeFresh(QStringLiteral("login-phone-field"), pro.regContact);
        typeFresh(QStringLiteral("loginUserName"), pro.userContact);
        typeFresh(QStringLiteral("loginPassword"), pro.password);
        d->click(QStringLiteral("signInButton"));
        // Waiting for the home route is the test that the sign-in worked, and it gets a longer
        // limit than the list loads. A failure is counted here by hand, and the run ends because
        // every later route belongs to the signed-in workspace.
        if (!d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/v2-dashboard/v2-home"); }, 20000)) {
            ++failures;
            return;
        }

        shot(QStringLiteral("10-home-signed-in"));
        openAndShoot(QStringLiteral("inlineThemeButton"), QStringLiteral("12-theme-options"));

        // Patients.
        const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
        d->go(registerRoute);
        auto* reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        shot(QStringLiteral("40-patients-register"));
        openAndShoot(QStringLiteral("filterButton"), QStringLiteral("40-patients-filters"));
        shootEnd(QStringLiteral("40-patients-register"));
        d->click(QStringLiteral("expandButton"));
        // A template is copied to the first patient only when the clipboard list has one, so the
        // expanded card can show it. The global state may not exist yet, hence the test of the
        // pointer first.
        if (auto* state = GlobalStateController::find(); state && !state->clipboardList().isEmpty())
            reg->copyPatientTemplate(0, 0);
        shot(QStringLiteral("41-patients-card"));
        reg->editMedicalInfo(0);
        // The edit forms of the register, the masters and the payment desk share this one route.
        // Reaching it tells that a form is open, not which one, so another route has to be visited
        // between two forms or the wait would pass on the form still showing.
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("42-patients-medical-info"));
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        d->click(QStringLiteral("addPatientButton"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("43-patients-registration-new"));
        openAndShoot(QStringLiteral("tagsOpener"), QStringLiteral("47-patients-registration-tags"));
        // Its date picker and drop-downs, each brought into view first.
        const std::pair<const char*, const char*> registrationPickers[] = {{"dob", "43-patients-registration-dob"},
            {"whatsapp-country", "43-patients-registration-whatsapp-country"},
            {"prescriber", "43-patients-registration-prescriber"},
            {"registrationType", "43-patients-registration-type"},
            {"patientType", "43-patients-registration-patient-type"},
            {"bloodGp", "43-patients-registration-blood-group"}, {"marital", "43-patients-registration-marital"},
            {"preferredLanguage", "43-patients-registration-language"}};
        // The first name is the object name of a field in the form and the second is the name of
        // its picture. Each field is scrolled to before it is clicked, because the form is longer
        // than the window and a field out of view cannot be tapped.
        for (const auto& [field, name] : registrationPickers) {
            bringIntoView(QString::fromLatin1(field));
            openAndShoot(QString::fromLatin1(field), QString::fromLatin1(name));
        }
        // Nothing has been filled in on this new form, so saving brings out its errors. They are
        // shot from the top of the form first and then from its end, with scrollForm(0) and
        // scrollForm(1).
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
        // The child's path is added to the register's route, as the wait for the ledger further
        // down shows. Here the arrival of the child's controller is waited for instead of the
        // route.
        reg->openPatientChild(0, QStringLiteral("/patient-media"));
        auto* media = screen<PatientMediaController>();
        // The media do not come through a tabbed list, so waitLoaded() cannot be used. The same
        // two conditions are spelled out here: no load under way and at least one day of media.
        d->waitFor([&] { return media && !media->isLoadingTab1() && !media->mediaDays().isEmpty(); }, 10000);
        shot(QStringLiteral("48-patients-media-writing"));
        media->selectMediaCategory(QStringLiteral("Before"));
        d->waitFor([&] { return !media->isLoadingTab1() && !media->mediaDays().isEmpty(); }, 10000);
        shot(QStringLiteral("48-patients-media-before"));
        d->click(QStringLiteral("mediaItem0_0"));
        shot(QStringLiteral("48-patients-media-zoom"));
        // The zoomed picture was opened by a plain click and shot separately, so it has to be
        // closed here before the form is asked for.
        d->key(Qt::Key_Escape);
        // first() may only be called on a list that has entries. The wait for a non-empty
        // mediaDays() is what prepares for it, so the two must stay in this order.
        media->prepareInputForm(QStringLiteral("EDIT"), 0, media->mediaDays().first().mediaItems.first().id);
        // This form opens below the register's own route, unlike the patient's form, which opens
        // directly below the dashboard. Waiting for the shorter route would not match.
        reach(registerRoute + QStringLiteral("/v2-common-area"));
        shot(QStringLiteral("48-patients-media-form"));
        // Puts back the category of the first media picture, after "Before" was chosen for the
        // second.
        media->selectMediaCategory(QStringLiteral("Writing"));
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->openPatientChild(0, QStringLiteral("/patient-prescriptions"));
        auto* history = screen<PatientPrescriptionsController>();
        waitLoaded(history, 0);
        shot(QStringLiteral("49-patients-timeline"));
        shootEnd(QStringLiteral("49-patients-timeline"));
        // The repeat with its bill, and the ledger.
        back(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->repeatPrescription(0);
        // The visits to repeat are offered in a picker that opens some time after the request. One
        // can be chosen only once it is open, and proceedRepeat() then works on that choice.
        d->waitFor([&] { return reg->repeatPickerOpen(); }, 10000);
        reg->chooseRepeatVisit(0);
        shot(QStringLiteral("48-patients-repeat-picker"));
        reg->proceedRepeat();
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        // The bill is worked out after the form's route is reached. Without this wait the pictures
        // could show the form with no bill lines.
        d->waitFor([&] { return !reg->calculationSummary().isEmpty(); }, 10000);
        // The amount is set in the form's model instead of being typed, so it does not depend on
        // the field being in view. It also gives the bill a payment to show.
        if (FormModel* f = reg->repeatForm())
            f->setValue(QStringLiteral("paidAmount"), QStringLiteral("500"));
        shot(QStringLiteral("48-patients-repeat-form"));
        scrollForm(1);
        shot(QStringLiteral("48-patients-repeat-bill"));
        // Unlike the empty registration form earlier, this one is filled in and really saved to
        // the sample clinic. Coming back to the register is the sign that it went through, and the
        // screens shot from here on work with the clinic as changed by it.
        d->click(QStringLiteral("formSaveButton"));
        reach(registerRoute);
        reg = screen<AllPatientsController>();
        waitLoaded(reg, 0);
        reg->openPatientChild(0, QStringLiteral("/patient-accounts"));
        reach(registerRoute + QStringLiteral("/patient-accounts"));
        if (auto* ledger = screen<PatientAccountsController>()) {
            waitLoaded(ledger, 0);
            shot(QStringLiteral("49-patients-ledger"));
            shootEnd(QStringLiteral("49-patients-ledger"));
            d->click(QStringLiteral("calculationInfo0"));
            shot(QStringLiteral("49-patients-ledger-bill-lines"));
            d->click(QStringLiteral("calculationDetailsClose"));
            // Gives the dialog with the bill lines time to go away, so that it does not take the
            // click meant for the button beneath it.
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
        // The second argument is the tab, and the id must come from that same tab's rows. A "NEW"
        // form, as for the payment methods below, is opened without an id.
        ap->prepareInputForm(QStringLiteral("EDIT"), 0, ap->tabData(0)->value(0, QStringLiteral("id")).toString());
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("51-master-appointment-type-form"));
        back(payments);
        ap = screen<AppointmentPaymentController>();
        // The screen has been opened anew since the last form, so the second tab has to be chosen
        // again before its rows can be waited for.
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
        // Finds the access level by its name, as its id is not known beforehand. The loop does not
        // stop at a match, so with two of the same name the later row counts, and with none the id
        // stays empty.
        for (int row = 0; row < staff->tabData(1)->count(); ++row)
            if (staff->tabData(1)->value(row, QStringLiteral("accessName")).toString() == QLatin1String("Reception"))
                reception = staff->tabData(1)->value(row, QStringLiteral("id")).toString();
        staff->initControlsForm(reception, QStringLiteral("EDIT_CONTROLS"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("57-master-activity-rights"));
        back(staffRoute);
        staff = screen<StaffManagerController>();
        // The id was copied out of the rows before the screen was left, so it is still good for
        // the new controller, and the access levels need not be waited for a second time.
        staff->initControlsForm(reception, QStringLiteral("PAGE_EDIT_CONTROLS"));
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("58-master-page-rights"));

        const QString tagsRoute = QStringLiteral("/v2-dashboard/master-medicine-tags");
        d->go(tagsRoute);
        auto* tags = screen<MedicineTagsController>();
        waitLoaded(tags, 0);
        shot(QStringLiteral("59-master-patient-tags"));
        shootEnd(QStringLiteral("59-master-patient-tags"));
        tags->selectTab(1);
        waitLoaded(tags, 1);
        shot(QStringLiteral("60-master-medicine-types"));
        shootEnd(QStringLiteral("60-master-medicine-types"));
        tags->prepareInputForm(QStringLiteral("EDIT"), 1, tags->tabData(1)->value(0, QStringLiteral("id")).toString());
        reach(QStringLiteral("/v2-dashboard/v2-common-area"));
        shot(QStringLiteral("61-master-medicine-type-form"));

        // Business settings: the launcher and the clinic information form.
        d->go(QStringLiteral("/v2-dashboard/master-business-setting"));
        reach(QStringLiteral("/v2-dashboard/master-business-setting"));
        shot(QStringLiteral("70-business-settings"));
        // The dashboard's own controller frames all its pages. This one pointer is therefore kept
        // through the navigation below, where the pages' controllers are fetched afresh.
        if (V2DashboardController* frame = V2DashboardController::to()) {
            frame->businessInfoDisplay();
            reach(QStringLiteral("/v2-dashboard/v2-common-area"));
            shot(QStringLiteral("71-business-clinic-information"));
            // The other business forms, each at its start and its end.
            const std::pair<void (V2DashboardController::*)(), const char*> forms[] = {
                {&V2DashboardController::softwarePresetDisplay, "72-business-presets"},
                {&V2DashboardController::whatsAppPresetDisplay, "73-business-whatsapp"},
                {&V2DashboardController::clinicCharges, "74-business-charges"}};
            // Each entry pairs a method of the dashboard controller with a picture name. Home is
            // opened before each form because the forms share one route: without that step the
            // wait would pass at once on the form before.
            for (const auto& [open, name] : forms) {
                d->go(QStringLiteral("/v2-dashboard/v2-home"));
                reach(QStringLiteral("/v2-dashboard/v2-home"));
                (frame->*open)();
                reach(QStringLiteral("/v2-dashboard/v2-common-area"));
                QTest::qWait(800);
                shot(QString::fromLatin1(name));
                // The scroller is named because these are forms. The calls for the lists leave it
                // out and use the default.
                shootEnd(QString::fromLatin1(name), QStringLiteral("formScroller"));
            }
        }

        // The new-record forms of the other masters and lists, and the week
        // of the clinic schedule with a day's manager.
        const std::tuple<const char*, int, const char*> newForms[] = {
            {"/v2-dashboard/master-medicine-tags", 0, "62-master-patient-tag-form"},
            {"/v2-dashboard/master-staff-manager", 0, "63-master-staff-new"},
            {"/v2-dashboard/master-staff-manager", 1, "64-master-access-level-new"},
            {"/v2-dashboard/master-patient-series", 0, "65-master-series-new"},
            {"/v2-dashboard/master-clinic-schedule", 0, "66-master-calendar-new"},
            {"/v2-dashboard/clipboards", 0, "67-clipboard-new"},
            {"/v2-dashboard/quick-notes", 0, "68-quick-note-new"}};
        // Each entry holds a route, the tab to open and a picture name, so the staff screen can
        // appear twice, once for each tab. The table mixes screens with different controllers, so
        // there is no single type to hand to screen() and waitLoaded(), and fixed waits are used
        // instead.
        for (const auto& [route, tab, name] : newForms) {
            d->go(QString::fromLatin1(route), {{QStringLiteral("tab"), tab}});
            reach(QString::fromLatin1(route));
            QTest::qWait(1500);
            QQuickItem* shown = d->item(QStringLiteral("addNewButton"));
            // A screen with no such button, or one that could not be clicked, loses only its own
            // pictures and the next entry is tried.
            if (!shown || !d->click(shown))
                continue;
            reach(QStringLiteral("/v2-dashboard/v2-common-area"));
            QTest::qWait(1000);
            shot(QString::fromLatin1(name));
            shootEnd(QString::fromLatin1(name), QStringLiteral("formScroller"));
        }
        const QString scheduleRoute = QStringLiteral("/v2-dashboard/master-clinic-schedule");
        d->go(scheduleRoute, {{QStringLiteral("tab"), 1}});
        reach(scheduleRoute);
        QTest::qWait(1500);
        shot(QStringLiteral("69-clinic-schedule-week"));
        shootEnd(QStringLiteral("69-clinic-schedule-week"), QStringLiteral("weekScroller"));
        // The manager is looked for only if Monday's card could be clicked. Its route lies below
        // the schedule's.
        if (d->click(QStringLiteral("dayCard_Monday"))) {
            reach(scheduleRoute + QStringLiteral("/schedule-manager"));
            QTest::qWait(1500);
            shot(QStringLiteral("69-schedule-manager"));
        }

        // The cabin's waiting list, the upcoming bookings and the follow-ups.
        d->go(QStringLiteral("/v2-dashboard/cabin-waiting"));
        auto* waiting = screen<CabinWaitingController>();
        waitLoaded(waiting, 0);
        shot(QStringLiteral("80-cabin-waiting"));
        if (waiting) {
            // The drawer is opened by sending the controller's own signal, as Qt signals can be
            // emitted from outside the class. No button has to be found for it, which also works
            // where the narrow layout differs.
            emit waiting->openEndDrawerRequested();
            shot(QStringLiteral("81-cabin-waiting-filters"));
            d->key(Qt::Key_Escape);
            // Going to the route shown opens it anew, with a new controller.
            d->go(QStringLiteral("/v2-dashboard/cabin-waiting"), {{QStringLiteral("tab"), 1}});
            waiting = screen<CabinWaitingController>();
        }
        // Tested again, because the pointer was replaced by a new lookup that may have come back
        // null.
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
            // The range moves with the current day, so the picture does not depend on when the
            // program is run. If today is the 10th, it goes from the 7th to the 24th. It is set
            // before the wait, so the rows waited for are those of this range.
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
        // What each list opens from its rows and buttons.
        const std::map<QString, std::vector<std::pair<QString, QString>>> openers = {
            {QStringLiteral("87-bookings"), {{QStringLiteral("typeButton"), QStringLiteral("row-type")},
                                                {QStringLiteral("filterTab0"), QStringLiteral("filters")}}},
            {QStringLiteral("90-payment-desk"), {{QStringLiteral("filterButton"), QStringLiteral("filters")}}},
            {QStringLiteral("92-pharmacy-desk"), {{QStringLiteral("pharmacyOptions"), QStringLiteral("options")}}},
            {QStringLiteral("93-payments-register"), {{QStringLiteral("filterButton"), QStringLiteral("filters")}}},
            {QStringLiteral("94-prints"), {{QStringLiteral("printOptions_0"), QStringLiteral("row-menu")},
                                              {QStringLiteral("filterButton"), QStringLiteral("filters")}}},
            {QStringLiteral("96-clipboards"), {{QStringLiteral("templateMenu_0"), QStringLiteral("row-menu")}}}};
        // The routes are handled alike, with a picture of the start and one of the end. The
        // picture name also serves as the key into the table of openers, so a name changed in one
        // table must be changed in the other or the list's menus are silently left out.
        for (const auto& [route, name] : lists) {
            d->go(QString::fromLatin1(route));
            reach(QString::fromLatin1(route));
            QTest::qWait(1500);
            shot(QString::fromLatin1(name));
            shootEnd(QString::fromLatin1(name));
            const auto found = openers.find(QString::fromLatin1(name));
            // Lists without an entry are done at this point. For the others the two names are
            // joined: "94-prints" and "row-menu" give "94-prints-row-menu".
            if (found != openers.end())
                for (const auto& [item, what] : found->second)
                    openAndShoot(item, QString::fromLatin1(name) + QLatin1Char('-') + what);
        }
        // What the filter drawers open: the pharmacy's from its options menu,
        // and the day and range pickers of the registers.
        d->go(QStringLiteral("/v2-dashboard/pharmacy-desk"));
        reach(QStringLiteral("/v2-dashboard/pharmacy-desk"));
        // The filter entry sits inside the options menu, so that menu has to be opened by hand
        // first. openAndShoot() takes only the one item to click.
        if (d->waitForItem(QStringLiteral("pharmacyOptions"), 3000)) {
            d->click(QStringLiteral("pharmacyOptions"));
            d->settle();
            openAndShoot(QStringLiteral("pharmacyFilter"), QStringLiteral("92-pharmacy-desk-filters"));
        }
        // Each entry gives the route, the button that opens the filter drawer, the field inside
        // the drawer that opens the picker, and the picture name.
        const std::tuple<const char*, const char*, const char*, const char*> pickers[] = {
            {"/v2-dashboard/all-bookings", "filterTab0", "date_range_1", "87-bookings-filters-date"},
            {"/v2-dashboard/all-payments", "filterButton", "date_range_1Text", "93-payments-register-filters-range"},
            {"/v2-dashboard/all-prints", "filterButton", "date_range_1Text", "94-prints-filters-range"}};
        for (const auto& [route, opener, field, name] : pickers) {
            d->go(QString::fromLatin1(route));
            reach(QString::fromLatin1(route));
            // (The screen left is still going away.)
            QTest::qWait(1500);
            // The payments and the prints both call their button filterButton. Looked up too
            // early, the name could still match the button of the screen being left, and the click
            // would be lost with it.
            if (!d->waitForItem(QString::fromLatin1(opener), 3000))
                continue;
            d->click(QString::fromLatin1(opener));
            d->settle();
            openAndShoot(QString::fromLatin1(field), QString::fromLatin1(name));
            // The drawer was opened by hand, so it is closed by hand as well, before the next
            // route is opened.
            d->key(Qt::Key_Escape);
            d->settle();
        }
        // The share page of the first visit's medicine slip.
        d->go(QStringLiteral("/v2-dashboard/all-prints"));
        if (auto* prints = screen<AllPrintsController>()) {
            waitLoaded(prints, 0);
            prints->openSlip(0, QStringLiteral("MEDICINE_SLIP"));
            reach(QStringLiteral("/v2-dashboard/all-prints/share"));
            QTest::qWait(3000);
            shot(QStringLiteral("94-prints-share"));
            // And the payment slip of the first paid visit.
            d->go(QStringLiteral("/v2-dashboard/all-prints"));
            // Both slips are shared on the same route. The list is opened again in between, and
            // its controller with it, so that the wait for the share page cannot pass on the first
            // slip.
            prints = screen<AllPrintsController>();
            waitLoaded(prints, 0);
            // With no controller the list is simply empty, the search below finds nothing and the
            // payment slip is left out.
            const QList<PrescriptionAndPatient> rows =
                prints ? prints->tabData(0)->records<PrescriptionAndPatient>() : QList<PrescriptionAndPatient>();
            const auto paid = std::find_if(rows.cbegin(), rows.cend(), [](const PrescriptionAndPatient& v) { return v.isPaymentDone; });
            if (paid != rows.cend()) {
                // openSlip() takes a row number, which is the distance of the match from the start
                // of the records: a first paid visit in the fourth record gives 3. This relies on
                // the records being in row order.
                prints->openSlip(int(paid - rows.cbegin()), QStringLiteral("PAYMENT_SLIP"));
                reach(QStringLiteral("/v2-dashboard/all-prints/share"));
                QTest::qWait(3000);
                shot(QStringLiteral("94-prints-share-payment"));
            }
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
        // The booking manager of the register's second patient, with its
        // pickers, and its end.
        d->go(QStringLiteral("/v2-dashboard/all-patients"));
        if (auto* patients = screen<AllPatientsController>()) {
            waitLoaded(patients, 0);
            patients->openBookingManager(1, QStringLiteral("RECEPTION"), false);
            auto* booking = screen<BookingManagerController>();
            // The booking manager has its own loading flag and no tabbed list, so that flag is
            // waited for here. The null test covers a manager that never opened.
            d->waitFor([&] { return booking && !booking->loading(); }, 10000);
            QTest::qWait(1500);
            shot(QStringLiteral("86-booking-manager"));
            openAndShoot(QStringLiteral("appointDate"), QStringLiteral("86-booking-manager-date"));
            openAndShoot(QStringLiteral("prescriber"), QStringLiteral("86-booking-manager-prescriber"));
            openAndShoot(QStringLiteral("appointmentType"), QStringLiteral("86-booking-manager-type"));
            // The last two fields lie near the end of the form, so they are opened only if the
            // scroll to the end succeeded.
            if (scrollForm(1, QStringLiteral("bookingScroller"))) {
                shot(QStringLiteral("86-booking-manager-end"));
                openAndShoot(QStringLiteral("bookedVia"), QStringLiteral("86-booking-manager-booked-via"));
                openAndShoot(QStringLiteral("patientTypeTo"), QStringLiteral("86-booking-manager-patient-type"));
            }
        }
        // The side menu scrolled to its end, and the consultation of the first waiting visit.
        if (QQuickItem* menu = d->item(QStringLiteral("inlineMenuList"))) {
            // The furthest a list can scroll is its content height less its visible height: 1400
            // in a list 1000 high gives 400.
            const double end = menu->property("contentHeight").toDouble() - menu->height();
            // Setting contentY directly is not held within the list's bounds. A menu shorter than
            // its list, say 800 in 1000, would give -200 and be pushed down, so the value is kept
            // at zero or more.
            menu->setProperty("contentY", qMax(0.0, end));
            shot(QStringLiteral("11-side-menu-end"));
        }
        d->go(QStringLiteral("/v2-dashboard/cabin-waiting"));
        if (auto* cabin = screen<CabinWaitingController>()) {
            waitLoaded(cabin, 0);
            cabin->openConsultation(0);
            QTest::qWait(2500);
            shot(QStringLiteral("88-consultation"));
            openAndShoot(QStringLiteral("patientTypeButton"), QStringLiteral("88-consultation-patient-type"));
            // The dialog's list of patient types, open over it.
            d->click(QStringLiteral("patientTypeButton"));
            d->settle();
            openAndShoot(QStringLiteral("patientTypeTo"), QStringLiteral("88-consultation-patient-type-list"));
            d->key(Qt::Key_Escape);
            d->settle();
            openAndShoot(QStringLiteral("patientPhoto"), QStringLiteral("88-consultation-photo"));
            if (QQuickItem* line = d->item(QStringLiteral("medicineLine_0"))) {
                // The full object name of the medicine field is not known here, only its
                // beginning. All descendants of the first line are searched, hidden ones are
                // passed over, and the loop stops at the first match.
                for (QQuickItem* child : line->findChildren<QQuickItem*>())
                    if (child->objectName().startsWith(QLatin1String("Medicine_")) && child->isVisible()) {
                        // The click gives the field the focus before the letters are typed. The
                        // suggestions then open from the typing, so there is no opener to click
                        // and the picture is taken with shootAndClose().
                        d->click(child);
                        d->type(child->objectName(), QStringLiteral("ars"));
                        shootAndClose(QStringLiteral("88-consultation-medicine-suggestions"));
                        break;
                    }
            }
            // Tries the tabs numbered 1 to 5 and stops at the first number that has no button, so
            // a consultation with fewer tabs is fine as long as their numbers have no gap.
            for (int tab = 1; tab < 6; ++tab) {
                if (!d->item(QStringLiteral("bottomTab%1").arg(tab)))
                    break;
                d->click(QStringLiteral("bottomTab%1").arg(tab));
                // The pad's tab scrolls the pad into view half a second after
                // the tap, over 400 ms: shot once its buttons come in (the shot
                // itself lets the motion end).
                if (tab == 2)
                    d->waitFor([&] {
                        // Both items are looked up afresh at each poll, as the buttons may not
                        // exist when the tab is first tapped. The test is for the button's lower
                        // edge: on a page 700 high, a button of 40 at 690 ends at 730 and the wait
                        // goes on, while at 650 it ends at 690 and the picture can be taken.
                        QQuickItem* page = d->item(QStringLiteral("cabinPage"));
                        QQuickItem* buttons = d->item(QStringLiteral("padClear"));
                        return page && buttons && buttons->mapToItem(page, QPointF(0, buttons->height())).y() <= page->height();
                    });
                shot(QStringLiteral("89-consultation-tab-%1").arg(tab));
            }
        }

        finish();
    }
};

} // namespace

// Serves the sample clinic once and then goes through the sizes against it, so what the first size
// saves is there for the second. The application object is made before the shooter and so outlives
// it, as Qt requires of anything that uses windows.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Shooter s;
    if (!s.serve(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots")))
        return 1;
    // A size given as WIDTHxHEIGHT shoots that size only.
    const QStringList only = argc > 2 ? QString::fromLocal8Bit(argv[2]).split(QLatin1Char('x')) : QStringList();
    // "1024x700" splits into two parts and is used alone. Text that does not split into exactly
    // two parts, such as "1024", is passed over and both usual sizes are shot.
    if (only.size() == 2)
        s.run(QSize(only[0].toInt(), only[1].toInt()));
    else
        for (const QSize size : {QSize(1600, 1000), QSize(1024, 700)})
            s.run(size);
    // The report comes after all sizes and becomes the exit code, so a size that ended early does
    // not keep the other from being shot.
    return s.report();
}
