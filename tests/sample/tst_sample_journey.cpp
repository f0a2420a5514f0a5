// A person's first visit, on the real program against the sample clinic
// over real HTTP: from the splash through the walkthrough to the sign-in
// screen, registering a clinic, setting its password through "Forgot
// Password?", and signing in to the professional workspace; and a sign-in of
// the standard sample clinic to the v1 workspace.
#include "ClinicSession.h"

#include "lockedFiles/authHelper.h"
#include "lockedFiles/formModel.h"
#include "modules/v2Dashboard/V2DashboardController.h"
#include "modules/v2Home/V2HomeController.h"
#include "v1/modules/registerEnquiry/RegisterEnquiryController.h"
#include "modules/walkthrough/WalkthroughController.h"

#include <QTextCursor>
#include <QTextDocument>

#include <QSignalSpy>
#include <QtTest>

class TstSampleJourney : public QObject, public ClinicSession {
    Q_OBJECT
    QString lastCode;

    // Types into a visible text input after clearing what it holds.

    void startProgram()
    {
        ClinicSession::startProgram();
        QVERIFY(d->isRunning());
    }

    void signIn(const QString& master, const QString& user, const QString& password)
    {
        QVERIFY(d->waitForItem(QStringLiteral("loginView")));
        QVERIFY(typeFresh(QStringLiteral("login-phone-field"), master));
        QVERIFY(typeFresh(QStringLiteral("loginUserName"), user));
        QVERIFY(typeFresh(QStringLiteral("loginPassword"), password));
        QVERIFY(d->click(QStringLiteral("signInButton")));
    }

private slots:
    void init()
    {
        QVERIFY(openClinic());
        connect(clinic.get(), &SampleClinic::oneTimeCodeIssued, this,
            [this](const QString&, const QString&, const QString& code) { lastCode = code; });
    }

    void cleanup()
    {
        const QStringList warnings = closeClinic();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(u'\n')));
    }

    void newClinicSignsUpResetsItsPasswordAndSignsIn()
    {
        const QString contact = QStringLiteral("9812345678");
        startProgram();
        // No session yet: the splash leads to the walkthrough.
        QVERIFY(reach(QStringLiteral("/walkthrough")));
        auto page = [&] { return d->host().locator().find<WalkthroughController>()->currentPage(); };
        for (int next = 1; next <= 2; ++next) {
            QVERIFY(d->click(QStringLiteral("walkthroughNextButton")));
            QVERIFY(d->waitFor([&] { return page() == next; }));
        }
        QVERIFY(d->waitForItem(QStringLiteral("getStartedButton")));
        QVERIFY(d->click(QStringLiteral("getStartedButton")));
        QVERIFY(reach(QStringLiteral("/login")));

        // Register the clinic.
        QVERIFY(d->waitForItem(QStringLiteral("loginView")));
        QVERIFY(d->click(QStringLiteral("authFooterRight")));
        QVERIFY(reach(QStringLiteral("/login/sign-up-init")));
        QVERIFY(typeFresh(QStringLiteral("signup-phone-field"), contact));
        QVERIFY(d->click(QStringLiteral("sendOtpButton")));
        QVERIFY(reach(QStringLiteral("/login/sign-up-init/sign-up-otp")));
        QCOMPARE(lastCode.size(), 6);
        QVERIFY(d->waitForItem(QStringLiteral("signUpOtpView")));
        QVERIFY(d->type(QStringLiteral("otpField"), lastCode)); // the sixth digit submits
        QVERIFY(reach(QStringLiteral("/login/sign-up-init/sign-up-otp/sign-up-form")));
        QVERIFY(typeFresh(QStringLiteral("businessName"), QStringLiteral("Asha Homoeo Care")));
        QVERIFY(typeFresh(QStringLiteral("businessEmail"), QStringLiteral("asha@example.com")));
        QVERIFY(typeFresh(QStringLiteral("businessAddress"), QStringLiteral("12 Station Road")));
        // India: the state is picked from the list.
        QQuickItem* state = d->waitForItem(QStringLiteral("businessState"));
        QVERIFY(state);
        state->forceActiveFocus();
        d->key(Qt::Key_Down);
        QVERIFY(d->click(QStringLiteral("signUpButton")));
        QVERIFY(reach(QStringLiteral("/login")));

        // The new owner has no password yet: set one.
        QVERIFY(d->waitForItem(QStringLiteral("loginView")));
        QVERIFY(d->click(QStringLiteral("forgotPasswordButton")));
        QVERIFY(reach(QStringLiteral("/login/forget-init")));
        QVERIFY(typeFresh(QStringLiteral("forget-phone-field"), contact));
        QVERIFY(typeFresh(QStringLiteral("staffContact"), contact));
        lastCode.clear();
        QVERIFY(d->click(QStringLiteral("sendOtpButton")));
        QVERIFY(reach(QStringLiteral("/login/forget-init/forget-otp")));
        QCOMPARE(lastCode.size(), 6);
        QVERIFY(d->waitForItem(QStringLiteral("forgetOtpView")));
        QVERIFY(d->type(QStringLiteral("otpField"), lastCode));
        QVERIFY(reach(QStringLiteral("/login/forget-init/forget-otp/forget-form")));
        QVERIFY(typeFresh(QStringLiteral("resetPasswordNew"), QStringLiteral("asha-secret")));
        QVERIFY(typeFresh(QStringLiteral("resetPasswordConfirm"), QStringLiteral("asha-secret")));
        QVERIFY(d->click(QStringLiteral("setPasswordButton")));
        QVERIFY(reach(QStringLiteral("/login")));

        // Sign in: through the start-up load to the professional workspace.
        signIn(contact, contact, QStringLiteral("asha-secret"));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-home"), 20000));
        QVERIFY(AuthHelper::isLoggedIn());
        QVERIFY(AuthHelper::isV2());
    }

    // The professional clinic's home shows its totals, chart and board; a
    // board save is kept; a slip opens on the share screen.
    void professionalClinicHomeAndShare()
    {
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        QVERIFY(pro.isV2);
        startProgram();
        QVERIFY(reach(QStringLiteral("/walkthrough")));
        d->open(QStringLiteral("/login"));
        signIn(pro.regContact, pro.userContact, pro.password);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-home"), 20000));
        auto* home = d->host().locator().find<V2HomeController>();
        QVERIFY(home);
        QVERIFY(d->waitFor([&] { return home->hasData(); }));
        QCOMPARE(home->allPatients(), QStringLiteral("2317"));
        QCOMPARE(home->allPayments(), QStringLiteral("₹24,650"));
        QCOMPARE(home->property("chartEntries").toList().size(), 7);
        QVERIFY(d->waitForItem(QStringLiteral("barChartUsers")));
        QVERIFY(d->waitForItem(QStringLiteral("sharedBoard")));

        // The board: edited and saved, and read back at the next visit.
        auto* state = GlobalStateController::find();
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QTextCursor cursor(state->sharedBoardController());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral(" - OPD resumes on 16 August"));
        QVERIFY(d->click(QStringLiteral("boardButton")));
        QVERIFY(d->waitFor([&] { return !home->isEditingBoard(); }));
        state->setIsSharedBoardEnabled(false);
        auto reload = state->fetchBusinessDetails(QStringLiteral("home"));
        (void)reload;
        QVERIFY(d->waitFor([&] { return state->isSharedBoardEnabled(); }));
        QCOMPARE(state->sharedBoardController()->toPlainText(),
            QStringLiteral("Dispensary closed on 15 August - OPD resumes on 16 August"));

        d->go(QStringLiteral("/v2-dashboard/all-prints"));
        // The payment slip of yesterday's first paid visit of the prints list.
        d->go(QStringLiteral("/v2-dashboard/all-prints/share"),
            {{"callBack", "/v2-dashboard/all-prints?tab=0"}, {"entity", "PAYMENT_SLIP"}, {"entityId", "6681e0a1b2c3d4e5f6a7b801"},
                {"patientId", "6680a1e2f3a4b5c6d7e8f911"}, {"nowBalance", 0}, {"useEmail", "kuldeep.brar@gmail.com"}});
        QVERIFY(d->waitFor([&] {
            QQuickItem* preview = d->item(QStringLiteral("sharePreview"));
            return preview && preview->property("pageCount").toInt() == 1;
        }));
        d->clearWarnings(); // QtPdf's note on setting a document source
    }

    // Saving the clinic's information with a new logo and empty fields (sent
    // as null, kept as null) leaves the business record readable: the home
    // still shows the shared board and the WhatsApp balance, now and at the
    // next sign-in.
    void clinicInformationSaveKeepsTheBoardAndBalance()
    {
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        startProgram();
        QVERIFY(reach(QStringLiteral("/walkthrough")));
        d->open(QStringLiteral("/login"));
        signIn(pro.regContact, pro.userContact, pro.password);
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-home"), 20000));
        auto* state = GlobalStateController::find();
        QVERIFY(d->waitFor([&] { return state->isSharedBoardEnabled() && state->whatsAppBalance() == 250; }));

        d->go(QStringLiteral("/v2-dashboard/master-business-setting"));
        QVERIFY(d->waitForItem(QStringLiteral("settingCard_Information")));
        QVERIFY(d->click(QStringLiteral("settingCard_Information")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("formSaveButton")));
        auto* frame = V2DashboardController::to();
        QVERIFY(frame && frame->businessForm());
        frame->setFirstImageName(QStringLiteral("1765000000000.png")); // a new logo, uploaded
        // The clinic's twitter link is empty: it is saved as null.
        service->clearRequests();
        QVERIFY(d->click(QStringLiteral("formSaveButton")));
        QVERIFY(reach(QStringLiteral("/v2-dashboard/v2-home")));
        // The home's own read of the record, then the whole reload's.
        const auto businessReads = [&] {
            int n = 0;
            for (const StandInService::Request& r : service->requests())
                if (r.path.endsWith(QLatin1String("general/getOne")) && r.json().value("useModel", json::Json("")) == "BizInfo")
                    ++n;
            return n;
        };
        QVERIFY(d->waitFor([&] { return businessReads() >= 2 && !state->isLoading(); }, 20000));
        QVERIFY(d->waitFor([&] { return state->isSharedBoardEnabled() && state->whatsAppBalance() == 250; }, 10000));
        QCOMPARE(state->bizInfo()->profileImage, QStringLiteral("1765000000000.png"));
        QCOMPARE(state->bizInfo()->socialMedia.twitter, QString());

        // Signed in again: the same.
        state->setIsSharedBoardEnabled(false);
        state->setWhatsAppBalance(0);
        auto reload = state->fetchBusinessDetails(QStringLiteral("home"));
        (void)reload;
        QVERIFY(d->waitFor([&] { return state->isSharedBoardEnabled() && state->whatsAppBalance() == 250; }, 10000));
    }

    void standardClinicSignsInToTheV1Workspace()
    {
        const SampleClinic::Account standard = clinic->sampleAccounts().value(1);
        QVERIFY(!standard.isV2);
        startProgram();
        QVERIFY(reach(QStringLiteral("/walkthrough")));
        d->open(QStringLiteral("/login"));
        signIn(standard.regContact, standard.userContact, standard.password);
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
        QVERIFY(!AuthHelper::isV2());

        // A register row opens the patient's page, which stays open.
        d->open(QStringLiteral("/dashboard/register-enquiry"));
        QVERIFY(reach(QStringLiteral("/dashboard/register-enquiry")));
        auto* reg = d->host().locator().find<v1::RegisterEnquiryController>();
        QVERIFY(reg);
        QVERIFY(d->waitFor([&] { return reg->tab1Data() && reg->tab1Data()->rowCount() > 0; }, 10000));
        reg->openMemberPage(0, QStringLiteral("/member-profile"));
        QVERIFY(reach(QStringLiteral("/dashboard/register-enquiry/member-profile")));
        QTest::qWait(1500);
        QCOMPARE(d->router().currentRoute(), QStringLiteral("/dashboard/register-enquiry/member-profile"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleJourney)
#include "tst_sample_journey.moc"
