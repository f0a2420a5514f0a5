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
#include "AppFixture.h"
#include "SampleClinic.h"

#include "v1/dynamicFiles/dashboard/DashboardController.h"
#include "v1/modules/clinicPayment/ClinicPaymentController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>

#include <cstdio>
#include <functional>

namespace {

struct Shooter {
    QString dir;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<SampleClinic> clinic;
    std::unique_ptr<ScreenDriver> d;
    std::unique_ptr<QTemporaryDir> storage;
    QString lastCode;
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
        // Let animations (page moves, fades) come to rest.
        QTest::qWait(700);
        d->settle();
        const QImage image = d->window()->grabWindow();
        const QString file = QStringLiteral("%1/%2-%3x%4.png").arg(dir, name).arg(size.width()).arg(size.height());
        if (!image.save(file)) {
            std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(file));
            ++failures;
        }
    }

    // A fresh program on fresh storage, its window at `windowSize`.
    bool start(QSize windowSize)
    {
        size = windowSize;
        storage = std::make_unique<QTemporaryDir>();
        fixture::openStorage(*storage);
        d = std::make_unique<ScreenDriver>(
            [&](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        if (!d->isRunning()) {
            ++failures;
            return false;
        }
        d->window()->resize(size);
        d->window()->show();
        return true;
    }

    // The program's warnings printed, the program and its storage closed.
    void finish()
    {
        const QStringList warnings = d->warnings();
        for (const QString& w : warnings)
            std::fprintf(stderr, "warning: %s\n", qPrintable(w));
        d.reset();
        StorageHelper::close();
        storage.reset();
    }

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
        d->click(QStringLiteral("signInButton"));
        shot(QStringLiteral("06-login-errors"));
        d->click(QStringLiteral("login-phone-field-country"));
        shot(QStringLiteral("07-login-country-list"));
        d->key(Qt::Key_Escape);
        d->click(QStringLiteral("authFooterLeftButton"));
        shot(QStringLiteral("08-login-demo"));

        d->click(QStringLiteral("authFooterRight"));
        if (!reach(QStringLiteral("/login/sign-up-init")))
            return;
        shot(QStringLiteral("10-signup-init"));
        // A new number for each run: the sample clinic keeps what was registered.
        const QString contact = size.width() > 1200 ? QStringLiteral("9812345678") : QStringLiteral("9812345679");
        typeFresh(QStringLiteral("signup-phone-field"), contact);
        d->click(QStringLiteral("sendOtpButton"));
        if (!reach(QStringLiteral("/login/sign-up-init/sign-up-otp")))
            return;
        shot(QStringLiteral("11-signup-otp"));
        d->type(QStringLiteral("otpField"), lastCode);
        if (!reach(QStringLiteral("/login/sign-up-init/sign-up-otp/sign-up-form")))
            return;
        shot(QStringLiteral("12-signup-form"));
        d->click(QStringLiteral("signUpButton"));
        shot(QStringLiteral("13-signup-form-errors"));
        typeFresh(QStringLiteral("businessName"), QStringLiteral("Asha Homoeo Care"));
        typeFresh(QStringLiteral("businessEmail"), QStringLiteral("asha@example.com"));
        typeFresh(QStringLiteral("businessAddress"), QStringLiteral("12 Station Road"));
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

        d->open(QStringLiteral("/network-issue"));
        shot(QStringLiteral("30-network-issue"));
        d->open(QStringLiteral("/not-found"));
        shot(QStringLiteral("31-not-found"));
        d->open(QStringLiteral("/app-update"));
        shot(QStringLiteral("32-app-update"));
        finish();
    }

    // Clicks an item and shoots what it opened, then closes it with Escape.
    void openAndShoot(const QString& item, const QString& name)
    {
        if (!d->waitForItem(item, 3000)) {
            std::fprintf(stderr, "screenshots: no %s for %s\n", qPrintable(item), qPrintable(name));
            return;
        }
        d->click(item);
        shot(name);
        d->key(Qt::Key_Escape);
        d->settle();
    }

    // Every screen of the standard workspace, its forms and what they open.
    void runStandard(QSize windowSize, const SampleClinic::Account& account)
    {
        if (!start(windowSize))
            return;
        if (!reach(QStringLiteral("/walkthrough")))
            return;
        d->open(QStringLiteral("/login"));
        d->waitForItem(QStringLiteral("loginView"));
        typeFresh(QStringLiteral("login-phone-field"), account.regContact);
        typeFresh(QStringLiteral("loginUserName"), account.userContact);
        typeFresh(QStringLiteral("loginPassword"), account.password);
        d->click(QStringLiteral("signInButton"));
        if (!d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/dashboard/home-page"); }, 20000)) {
            ++failures;
            return;
        }
        shot(QStringLiteral("v1-01-home"));
        if (QQuickItem* okay = d->waitForItem(QStringLiteral("v1NoticeOkay"), 8000)) {
            shot(QStringLiteral("v1-02-release-note"));
            d->click(okay);
        }
        auto* frame = d->host().locator().find<v1::DashboardController>();

        // Every entry of the menus.
        int n = 10;
        std::function<void(const QVariantList&)> visit = [&](const QVariantList& entries) {
            for (const QVariant& e : entries) {
                const QVariantMap entry = e.toMap();
                const QString route = entry.value(QStringLiteral("route")).toString();
                if (!route.isEmpty()) {
                    d->go(QStringLiteral("/dashboard") + route);
                    QTest::qWait(1500);
                    shot(QStringLiteral("v1-%1-%2").arg(n++).arg(entry.value(QStringLiteral("key")).toString()));
                }
                visit(entry.value(QStringLiteral("children")).toList());
            }
        };
        if (QObject* gc = d->host().locator().findByName(QStringLiteral("v1::GlobalController")))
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
        if (d->click(QStringLiteral("addNewButton"))) {
            QTest::qWait(1000);
            shot(QStringLiteral("v1-61-new-patient"));
            openAndShoot(QStringLiteral("memberDob"), QStringLiteral("v1-62-date-picker"));
            openAndShoot(QStringLiteral("patientType"), QStringLiteral("v1-63-patient-type"));
            openAndShoot(QStringLiteral("memberBloodGp"), QStringLiteral("v1-64-blood-group"));
            if (QQuickItem* scroller = d->item(QStringLiteral("formScroller"))) {
                scroller->setProperty("contentY",
                    qMax(0.0, scroller->property("contentHeight").toReal() - scroller->height()));
                shot(QStringLiteral("v1-65-new-patient-end"));
            }
            d->type(QStringLiteral("memberName"), QStringLiteral("Asha Rani"));
            if (frame)
                frame->sideMenuSelected(QStringLiteral("clinicOpd"), QStringLiteral("/clinic-opd"));
            shot(QStringLiteral("v1-66-leave-changed-form"));
            d->key(Qt::Key_Escape);
        }
        // Repeat medicine of the first patient.
        d->go(QStringLiteral("/dashboard/register-enquiry"));
        QTest::qWait(1500);
        if (auto* reg = d->host().locator().find<v1::RegisterEnquiryController>()) {
            reg->repeatPrescription(0);
            QTest::qWait(1500);
            shot(QStringLiteral("v1-67-repeat-medicine"));
        }
        // The payment form of the first unpaid visit.
        d->go(QStringLiteral("/dashboard/clinic-payment"));
        QTest::qWait(1500);
        if (auto* desk = d->host().locator().find<v1::ClinicPaymentController>()) {
            desk->openVisit(0);
            QTest::qWait(1500);
            shot(QStringLiteral("v1-68-payment-form"));
        }
        // The clinic's information.
        if (frame) {
            d->go(QStringLiteral("/dashboard/home-page"));
            QTest::qWait(1000);
            frame->businessInfoDisplay();
            QTest::qWait(1500);
            shot(QStringLiteral("v1-69-clinic-info"));
            if (QQuickItem* scroller = d->item(QStringLiteral("formScroller"))) {
                scroller->setProperty("contentY", scroller->height());
                shot(QStringLiteral("v1-70-clinic-info-social"));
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
    s.dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots");
    QDir().mkpath(s.dir);
    s.service = std::make_unique<StandInService>();
    s.clinic = std::make_unique<SampleClinic>();
    s.clinic->install(*s.service);
    if (!s.service->start())
        return 1;
    QObject::connect(s.clinic.get(), &SampleClinic::oneTimeCodeIssued, &app,
        [&s](const QString&, const QString&, const QString& code) { s.lastCode = code; });
    AppSettings settings = AppSettings::current();
    settings.serviceHost = s.service->baseUrl().toString();
    AppSettings::override(settings);
    const bool standardOnly = argc > 2 && QByteArray(argv[2]) == "standard";
    for (const QSize size : {QSize(1600, 1000), QSize(1024, 700)}) {
        if (!standardOnly)
            s.run(size);
        s.runStandard(size, s.clinic->sampleAccounts().value(1));
    }
    std::printf("screenshots in %s, %d problem(s)\n", qPrintable(s.dir), s.failures);
    return s.failures == 0 ? 0 : 1;
}
