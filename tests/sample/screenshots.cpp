// Screenshots of the start-up, sign-in, sign-up and password screens, and of
// every screen of the standard workspace with its forms, pickers, drop-downs
// and dialogs opened, at a desktop and a small window size, on the real
// program against the sample clinic, for looking at them as a user would.
// Run under a real display:
//
//   QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1000x24"
//       ./build/tests/sample/quelvo-screenshots /tmp/shots [standard]
//
// ("standard": the standard workspace's screens only).
//
// Each screen is saved as <dir>/<name>-<width>x<height>.png; the warnings the
// program logged are printed at the end.
#include "ScreenShooter.h"

#include "v1/dataModels/appointment.h"
#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"
#include "v1/modules/clinicPrint/ClinicPrintController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
#include "lockedFiles/tabbedListController.h"

#include <QGuiApplication>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

// Holds two separate walks: run() for the screens before sign-in and runStandard() for those
// behind it. Both use the inherited `d`, so neither can run inside the other. Shot names must stay
// unique within a window size, because a second shot of the same name replaces the first file.
struct Shooter : ScreenShooter {
    // The steps form one chain: most screens are reached from the one before by the clicks a user
    // would make, and the number registered at sign-up is used again for the password reset. A
    // route that is not reached therefore ends the walk, since the later shots would show the
    // wrong screen under their names.
    void run(QSize windowSize)
    {
        if (!start(windowSize))
            return;
        shot(QStringLiteral("01-splash"));
        if (!reach(QStringLiteral("/walkthrough")))
            return;
        shot(QStringLiteral("02-walkthrough-1"));
        d->click(QStringLiteral("walkthroughNextButton"));
        shot(QStringLiteral("03-walkthrough-2"));
        d->click(QStringLiteral("walkthroughNextButton"));
        shot(QStringLiteral("04-walkthrough-3"));
        d->click(QStringLiteral("getStartedButton"));
        if (!reach(QStringLiteral("/login")))
            return;
        shot(QStringLiteral("05-login"));
        // Pressed with nothing typed, to bring out the messages of the empty fields. The sign-up
        // and new-password forms below are submitted empty for the same reason.
        d->click(QStringLiteral("signInButton"));
        shot(QStringLiteral("06-login-errors"));
        d->click(QStringLiteral("login-phone-field-country"));
        shot(QStringLiteral("07-login-country-list"));
        // Closes the country list, which would otherwise lie over the footer button clicked next.
        d->key(Qt::Key_Escape);
        d->click(QStringLiteral("authFooterLeftButton"));
        shot(QStringLiteral("08-login-demo"));

        d->click(QStringLiteral("authFooterRight"));
        if (!reach(QStringLiteral("/login/sign-up-init")))
            return;
        shot(QStringLiteral("10-signup-init"));
        // A new number for each run: the sample clinic keeps what was registered.
        const QString contact = size.width() > 1200 ? QStringLiteral("9812345678") : QStringLiteral("9812345679");
        // The 1600 wide run registers 9812345678 and the 1024 wide one 9812345679. The limit of
        // 1200 lies between the two sizes; two sizes on the same side of it would share a number,
        // and the second sign-up would meet one already registered.
        typeFresh(QStringLiteral("signup-phone-field"), contact);
        d->click(QStringLiteral("sendOtpButton"));
        if (!reach(QStringLiteral("/login/sign-up-init/sign-up-otp")))
            return;
        shot(QStringLiteral("11-signup-otp"));
        // The clinic issued this code after the click on the send button, and the connection made
        // in serve() stored it. No button follows: typing the code is expected to lead on to the
        // form.
        d->type(QStringLiteral("otpField"), lastCode);
        if (!reach(QStringLiteral("/login/sign-up-init/sign-up-otp/sign-up-form")))
            return;
        shot(QStringLiteral("12-signup-form"));
        d->click(QStringLiteral("signUpButton"));
        shot(QStringLiteral("13-signup-form-errors"));
        typeFresh(QStringLiteral("businessName"), QStringLiteral("Asha Homoeo Care"));
        typeFresh(QStringLiteral("businessEmail"), QStringLiteral("asha@example.com"));
        typeFresh(QStringLiteral("businessAddress"), QStringLiteral("12 Station Road"));
        // The state is set from the keyboard, with focus and one press of Down, as there is no
        // text to type into it.
        if (QQuickItem* state = d->waitForItem(QStringLiteral("businessState"))) {
            state->forceActiveFocus();
            d->key(Qt::Key_Down);
        }
        d->click(QStringLiteral("signUpButton"));
        if (!reach(QStringLiteral("/login")))
            return;
        shot(QStringLiteral("14-login-after-signup"));

        d->click(QStringLiteral("forgotPasswordButton"));
        if (!reach(QStringLiteral("/login/forget-init")))
            return;
        shot(QStringLiteral("20-forget-init"));
        typeFresh(QStringLiteral("forget-phone-field"), contact);
        typeFresh(QStringLiteral("staffContact"), contact);
        // The sign-up code is still stored here. Without clearing it, a reset code that was never
        // issued would go unnoticed at this point, and the old code would be typed in its place.
        lastCode.clear();
        d->click(QStringLiteral("sendOtpButton"));
        if (!reach(QStringLiteral("/login/forget-init/forget-otp")))
            return;
        shot(QStringLiteral("21-forget-otp"));
        d->type(QStringLiteral("otpField"), lastCode);
        if (!reach(QStringLiteral("/login/forget-init/forget-otp/forget-form")))
            return;
        shot(QStringLiteral("22-forget-form"));
        d->click(QStringLiteral("setPasswordButton"));
        shot(QStringLiteral("23-forget-form-errors"));

        // The walk never leads to these three pages, so they are opened by route. They come last
        // because they leave the password form behind.
        d->open(QStringLiteral("/network-issue"));
        shot(QStringLiteral("30-network-issue"));
        d->open(QStringLiteral("/not-found"));
        shot(QStringLiteral("31-not-found"));
        d->open(QStringLiteral("/app-update"));
        shot(QStringLiteral("32-app-update"));
        finish();
    }

    // Every screen of the standard workspace, its forms and what they open.
    void runStandard(QSize windowSize, const SampleClinic::Account& account)
    {
        // signIn() is tried only when the program runs. Both count their own failure, so nothing
        // is counted here.
        if (!start(windowSize) || !signIn(account, QStringLiteral("/dashboard/home-page")))
            return;
        shot(QStringLiteral("v1-01-home"));
        // The notice may take a while to come, hence the 8 seconds, and its absence is no failure.
        // It is clicked away so that it does not cover the shots that follow.
        if (QQuickItem* okay = d->waitForItem(QStringLiteral("v1NoticeOkay"), 8000)) {
            shot(QStringLiteral("v1-02-release-note"));
            d->click(okay);
        }
        // May be null, so each use below checks it and leaves out only the shots that need the
        // frame.
        auto* frame = d->host().locator().find<v1::DashboardController>();

        // Every entry of the menus.
        int n = 10;
        // Walks the menu tree depth first, a parent before its children. An entry without a route
        // gets no shot and no number, but its children are still visited. The numbers run on from
        // 10 across all levels, so the first two entries with routes become v1-10 and v1-11, each
        // followed by its key. It is a std::function because a lambda held in `auto` cannot call
        // itself by name.
        std::function<void(const QVariantList&)> visit = [&](const QVariantList& entries) {
            for (const QVariant& e : entries) {
                const QVariantMap entry = e.toMap();
                const QString route = entry.value(QStringLiteral("route")).toString();
                if (!route.isEmpty()) {
                    d->go(QStringLiteral("/dashboard") + route);
                    // A fixed pause for the page to fill, used after the later page changes too.
                    // It comes on top of the 700 ms that shot() waits for animations.
                    QTest::qWait(1500);
                    const QString name = QStringLiteral("v1-%1-%2").arg(n++).arg(entry.value(QStringLiteral("key")).toString());
                    shot(name);
                    shootEnd(name);
                }
                visit(entry.value(QStringLiteral("children")).toList());
            }
        };
        // The entries come from the running program, so a menu entry added there is shot without a
        // change here.
        if (auto* gc = d->host().locator().find<v1::GlobalController>())
            visit(gc->property("menuDefinition").toList());
        if (frame) {
            frame->openMainLeftDrawer();
            shot(QStringLiteral("v1-60-left-drawer"));
            frame->closeDrawers();
            d->settle();
        }

        // The registration form, its pickers and drop-downs, and leaving it.
        d->go(QStringLiteral("/dashboard/register-enquiry"));
        QTest::qWait(1500);
        // The result of click() decides whether the form's shots are taken at all; without the
        // button there is no form, and the walk goes on with the filter drawers.
        if (d->click(QStringLiteral("addNewButton"))) {
            QTest::qWait(1000);
            shot(QStringLiteral("v1-61-new-patient"));
            openAndShoot(QStringLiteral("memberDob"), QStringLiteral("v1-62-date-picker"));
            openAndShoot(QStringLiteral("patientType"), QStringLiteral("v1-63-patient-type"));
            openAndShoot(QStringLiteral("memberBloodGp"), QStringLiteral("v1-64-blood-group"));
            openAndShoot(QStringLiteral("whatsAppPhone-country"), QStringLiteral("v1-64-whatsapp-country"));
            if (scrollForm(1))
                shot(QStringLiteral("v1-65-new-patient-end"));
            // The name is typed only now, so that the form counts as changed. Choosing another
            // menu entry should then ask before leaving, and that question is the next shot;
            // Escape dismisses it.
            d->type(QStringLiteral("memberName"), QStringLiteral("Asha Rani"));
            if (frame)
                frame->sideMenuSelected(QStringLiteral("clinicOpd"), QStringLiteral("/clinic-opd"));
            shot(QStringLiteral("v1-66-leave-changed-form"));
            d->key(Qt::Key_Escape);
        }
        // The filter drawers of the register and of the OPD register.
        d->go(QStringLiteral("/dashboard/register-enquiry"));
        QTest::qWait(1500);
        openAndShoot(QStringLiteral("registerFilterButton"), QStringLiteral("v1-73-register-filters"));
        d->go(QStringLiteral("/dashboard/opd-register"));
        QTest::qWait(1500);
        openAndShoot(QStringLiteral("filterButton"), QStringLiteral("v1-74-opd-register-filters"));
        // Repeat medicine of the first patient.
        d->go(QStringLiteral("/dashboard/register-enquiry"));
        QTest::qWait(1500);
        // Looked up after the page has been opened and given time to load, because the call below
        // acts on row 0 of its list.
        if (auto* reg = d->host().locator().find<v1::RegisterEnquiryController>()) {
            reg->repeatPrescription(0);
            QTest::qWait(1500);
            shot(QStringLiteral("v1-67-repeat-medicine"));
        }
        // The first patient's own pages (visits, ledger, media, writing pad),
        // their forms, and the correction of a saved visit.
        const auto memberPage = [&](const QString& path, const QString& title, const QString& name) {
            // Goes back to the register each time, since openMemberPage() names the patient by row
            // and the page before may have been another patient page. Returns false, with no shot
            // taken, when the register's controller is not found, so that callers can chain the
            // next click with &&.
            d->go(QStringLiteral("/dashboard/register-enquiry"));
            QTest::qWait(1500);
            auto* reg = d->host().locator().find<v1::RegisterEnquiryController>();
            if (!reg)
                return false;
            reg->openMemberPage(0, path, title);
            QTest::qWait(2000);
            shot(name);
            shootEnd(name);
            return true;
        };
        if (memberPage(QStringLiteral("/member-profile"), {}, QStringLiteral("v1-79-member-visits"))
            && d->click(QStringLiteral("modifyButton0"))) {
            QTest::qWait(2500);
            shot(QStringLiteral("v1-80-edit-prescription"));
            if (scrollForm(1, QStringLiteral("prescriptionScroller")))
                shot(QStringLiteral("v1-80-edit-prescription-end"));
        }
        // A page and the form of its add button.
        const auto memberPageForm = [&](const QString& path, const QString& title, const QString& name, const QString& form) {
            // Without an add button the page's own shots remain and only the form's shot is left
            // out.
            if (memberPage(path, title, name) && d->click(QStringLiteral("addNewButton"))) {
                QTest::qWait(1500);
                shot(form);
            }
        };
        memberPageForm(QStringLiteral("/member-accounts"), {}, QStringLiteral("v1-81-member-ledger"), QStringLiteral("v1-82-ledger-form"));
        memberPageForm(QStringLiteral("/member-medical-info"), QStringLiteral("Before"), QStringLiteral("v1-83-member-media"),
            QStringLiteral("v1-84-media-form"));
        memberPage(QStringLiteral("/member-timeline"), {}, QStringLiteral("v1-85-member-writing-pad"));
        // The pharmacy's options, and a print row's menu.
        d->go(QStringLiteral("/dashboard/clinic-pharmacy"));
        QTest::qWait(1500);
        openAndShoot(QStringLiteral("pharmacyOptions"), QStringLiteral("v1-86-pharmacy-options"));
        d->go(QStringLiteral("/dashboard/clinic-print"));
        QTest::qWait(1500);
        openAndShoot(QStringLiteral("printOptions0"), QStringLiteral("v1-87-print-row-menu"));
        // The payment form of the first unpaid visit.
        d->go(QStringLiteral("/dashboard/clinic-payment"));
        QTest::qWait(1500);
        if (auto* desk = d->host().locator().find<v1::ClinicPaymentController>()) {
            desk->openVisit(0);
            QTest::qWait(1500);
            shot(QStringLiteral("v1-68-payment-form"));
        }
        // The doctor's prescription of the first waiting visit: its drop-downs,
        // its medicine search, each bottom tab and the form's end.
        d->go(QStringLiteral("/dashboard/cabin"));
        QTest::qWait(1500);
        if (auto* cabin = d->host().locator().find<v1::CabinController>()) {
            cabin->openVisit(0, 0);
            QTest::qWait(2500);
            shot(QStringLiteral("v1-73-prescription"));
            openAndShoot(QStringLiteral("cabinPosology"), QStringLiteral("v1-74-prescription-posology"));
            openAndShoot(QStringLiteral("vialRepeat"), QStringLiteral("v1-75-prescription-vial-repeat"));
            openAndShoot(QStringLiteral("cabinMedicine"), QStringLiteral("v1-76-prescription-medicine-picker"));
            // Tries up to five tabs, 0 to 4, and stops at the first one that is not there, so a
            // prescription with fewer tabs is no failure.
            for (int tab = 0; tab < 5; ++tab) {
                if (!d->click(QStringLiteral("bottomTab%1").arg(tab)))
                    break;
                QTest::qWait(1000);
                shot(QStringLiteral("v1-77-prescription-tab-%1").arg(tab));
            }
            if (scrollForm(1, QStringLiteral("prescriptionScroller")))
                shot(QStringLiteral("v1-78-prescription-end"));
        }
        // The clinic's information.
        if (frame) {
            d->go(QStringLiteral("/dashboard/home-page"));
            QTest::qWait(1000);
            frame->businessInfoDisplay();
            QTest::qWait(1500);
            shot(QStringLiteral("v1-69-clinic-info"));
            if (QQuickItem* scroller = d->item(QStringLiteral("formScroller"))) {
                // Scrolls by exactly one view height, so this shot begins where the one before
                // ended: a view 640 high now shows the content from 640 on. scrollForm() takes a
                // share of the whole length and could not do this directly.
                scroller->setProperty("contentY", scroller->height());
                shot(QStringLiteral("v1-70-clinic-info-social"));
            }
        }
        // A visit's medicine slip on the print page, and a template's options menu.
        d->go(QStringLiteral("/dashboard/clinic-print"));
        QTest::qWait(1500);
        if (auto* prints = d->host().locator().find<v1::ClinicPrintController>()) {
            prints->openDocument(0, QStringLiteral("Medicine"));
            QTest::qWait(3000);
            shot(QStringLiteral("v1-71-print-page"));
            // And the payment slip of the first paid visit.
            d->go(QStringLiteral("/dashboard/clinic-print"));
            QTest::qWait(1500);
            // The page was opened anew, so the controller is looked up again; the earlier pointer
            // may belong to the page that was left.
            prints = d->host().locator().find<v1::ClinicPrintController>();
            // Without a controller the list is empty, the search finds nothing and the payment
            // slip is skipped, so `prints` is not used while null.
            const QList<v1::Appointment> rows = prints ? prints->tabData(0)->records<v1::Appointment>() : QList<v1::Appointment>();
            const auto paid = std::find_if(rows.cbegin(), rows.cend(), [](const v1::Appointment& v) { return v.isPaymentDone; });
            if (paid != rows.cend()) {
                // The distance from the start is the row number that openDocument() takes: if the
                // fourth record is the first paid one, this passes 3. It holds because the records
                // come from tab 0 in the order of its rows.
                prints->openDocument(int(paid - rows.cbegin()), QStringLiteral("Payment"));
                QTest::qWait(3000);
                shot(QStringLiteral("v1-71-print-page-payment"));
            }
        }
        d->go(QStringLiteral("/dashboard/clipboard-manager"));
        QTest::qWait(1500);
        openAndShoot(QStringLiteral("templateMenu_0"), QStringLiteral("v1-72-template-menu"));

        // The masters: each tab, its new-record form and its first row's form;
        // the staff filter and a level's menu.
        const std::pair<const char*, const char*> masters[] = {{"/materia-medica", "materiaMedicaView"},
            {"/general-notes", "generalNotesView"}, {"/clipboard-manager", "clipboardManagerView"},
            {"/chronic-series", "chronicSeriesView"}, {"/medicine-patient", "medicinePatientView"},
            {"/pack-payments", "packPaymentsView"}, {"/login-controls", "loginControlsView"}};
        // The seven masters take the numbers 80 to 86. The patient pages above use some of these
        // too, and the words after the number keep the file names apart.
        int m = 80;
        for (const auto& [route, view] : masters) {
            const QString location = QStringLiteral("/dashboard") + QString::fromLatin1(route);
            const QString viewName = QString::fromLatin1(view);
            // `route + 1` steps over the leading slash, so "/materia-medica" gives
            // "v1-80-materia-medica". A slash left in would make shot() look for a subdirectory.
            const QString name = QStringLiteral("v1-%1-%2").arg(m++).arg(QString::fromLatin1(route + 1));
            const bool logins = location.endsWith(QLatin1String("/login-controls"));
            // The list on this tab, opened anew, and its controller.
            const auto reopen = [&](int tab) -> TabbedListController* {
                // Opening the route again is also how an open form is left. The result is null
                // when the view is not on screen or its controller is not a tabbed list. Go on
                // with the pointer from the latest call, as an earlier one may belong to the page
                // that was replaced.
                d->go(location, {{QStringLiteral("tab"), tab}});
                QTest::qWait(1500);
                QQuickItem* shown = d->item(viewName);
                return shown ? qobject_cast<TabbedListController*>(shown->property("controller").value<QObject*>()) : nullptr;
            };
            TabbedListController* list = reopen(0);
            // Counted once per master; with no list there are zero tabs and the loop is skipped.
            // The loop also tests `list` on each turn, because the calls to reopen() inside it may
            // return null.
            const int tabs = list ? list->totalTabs() : 0;
            for (int tab = 0; tab < tabs && list; ++tab) {
                const QString tabName = name + QStringLiteral("-tab%1").arg(tab);
                list->selectTab(tab);
                QTest::qWait(1500);
                shot(tabName);
                // Only the login controls have these extras: the filters on their first tab, the
                // level menu on their second.
                if (logins && tab == 0)
                    openAndShoot(QStringLiteral("filterTab0"), tabName + QStringLiteral("-filters"));
                if (logins && tab == 1)
                    openAndShoot(QStringLiteral("levelMenu_1"), tabName + QStringLiteral("-level-menu"));
                list->prepareInputForm(QStringLiteral("NEW"), tab);
                QTest::qWait(1500);
                shot(tabName + QStringLiteral("-new"));
                shootEnd(tabName + QStringLiteral("-new"), QStringLiteral("formScroller"));
                // Leaves the new-record form without saving, so that the rows read next are those
                // of the list itself.
                list = reopen(tab);
                // An empty tab has no record to edit. The list is already open again here, so the
                // next tab can start at once; a null list ends the loop at its own test.
                if (!list || list->tabData(tab)->count() == 0)
                    continue;
                // The form is asked for by the record's id, not its row, so the id is read from
                // row 0 first.
                list->prepareInputForm(QStringLiteral("EDIT"), tab, list->tabData(tab)->value(0, QStringLiteral("id")).toString());
                QTest::qWait(1500);
                shot(tabName + QStringLiteral("-edit"));
                // Leaves the edit form, so that the next turn's selectTab() works on the open
                // list.
                list = reopen(tab);
            }
        }
        finish();
    }
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Shooter s;
    // The first argument is the directory for the shots, by default "screenshots" under the
    // working directory. serve() runs once for both window sizes, so the clinic keeps its data
    // from one size to the next, and the failures of all walks add up.
    if (!s.serve(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots")))
        return 1;
    // Read only as the second argument, so the directory has to be given before it.
    const bool standardOnly = argc > 2 && QByteArray(argv[2]) == "standard";
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 700)}) {
        if (!standardOnly)
            s.run(size);
        // Takes the second sample account, which must be one of the standard edition, since
        // signIn() waits for that workspace's home page. With fewer accounts value() gives an
        // empty one instead of reading past the end, and the sign-in then fails and is counted.
        s.runStandard(size, s.clinic->sampleAccounts().value(1));
    }
    return s.report();
}
