// The sample clinic over real HTTP, through the client's own REST client:
// sign-in of each edition and the workspace load that follows, refused
// sign-ins, sign-up then password reset then sign-in, one-time codes, the
// token check of signed-in paths, and the program on a port of its own.
#include "BootStandIn.h"
#include "SampleClinic.h"
#include "ScreenDriver.h"
#include "TaskRunner.h"
#include "TestData.h"
#include "V1StandIn.h"

#include "dataModels/all_transactions.h"
#include "dataModels/media.h"
#include "dataModels/patient_balance.h"
#include "dataModels/prescription_patient.h"
#include "dataModels/slot_chart.h"
#include "dynamicFiles/globalStateController.h"
#include "jwt/Jwt.h"
#include "lockedFiles/appSettings.h"
#include "lockedFiles/basicApiProvider.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/consultCore.h"
#include "lockedFiles/storageHelper.h"
#include "phone/PhoneNumber.h"
#include "v1/dynamicFiles/globalController.h"

#include <QDateTime>
#include <algorithm>
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>
#include <QNetworkReply>
#include <QNetworkAccessManager>
#include <QImage>
#include <QBuffer>
#include <QPdfDocument>
#include <QPdfSelection>

using json::Json;
using testsupport::runTask;

namespace {

// Route where the tests begin. init opens it before each run, and refusedWith requires it to be
// still current after a refusal.
const QString login = QStringLiteral("/login");
// Belongs to none of the sample clinics, so a sign-in with it is refused as unknown and a sign-up
// may claim it. init builds a new clinic each time, so a registration made in one test does not
// block the next.
const QString newContact = QStringLiteral("9812345678");

// Keeps the two contacts apart: regContact picks the clinic and user picks the staff member in it.
// The refused sign-in rows depend on being able to vary one without the other. The dial code is
// fixed at 91.
Json signInBody(const QString& regContact, const QString& user, const QString& password)
{
    // The doubled braces around devicePlatform matter: they make an object with one member, while
    // a single pair would make an array of two strings.
    return Json{{"deviceInfo", {{"devicePlatform", "Windows"}}}, {"loginType", "Admin"}, {"countryCode", "91"},
        {"regContact", regContact.toStdString()}, {"loginUserName", user.toStdString()},
        {"loginPassword", password.toStdString()}};
}

// A member that is not found, or is not a string, gives a null QString. A malformed answer then
// fails as an ordinary mismatch with the expected text instead of throwing out of the test.
QString str(const Json& value, const char* key)
{
    const Json* v = json::member(value, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

} // namespace

// One screen shell serves the whole class, while each test gets a new clinic behind a new HTTP
// service. A request made with call leaves through the client's REST client, reaches the handler
// set in init, is answered by the clinic and comes back as a task result. The handler also keeps
// the raw answer in last, so a test can compare what was sent with what the client made of it.
// Sign-in state lives in the client's store and in the shared controllers, which is why init
// clears both.
class TstSampleService : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenDriver> d;
    // The HTTP end. Its handler reaches into clinic on each request, so it has to be destroyed
    // before the clinic.
    std::unique_ptr<StandInService> service;
    // Holds the accounts, issued tokens, codes and records behind the answers. Changes made by a
    // test vanish with it in cleanup.
    std::unique_ptr<SampleClinic> clinic;
    StandInService::Answer last; // what the service last answered
    // Filled by the oneTimeCodeIssued signal, not from answers, so a test can show that a refused
    // request issued no code and that the answer carries the same code as the signal.
    QStringList codes;           // one-time codes as the program would print them

    // Looked up in the running shell, so the flags read and set here are the ones the client's own
    // code acts on. Usable only after initTestCase has started the shell.
    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }
    // Counterpart for the standard edition; its start-up load and current staff are used when the
    // token's isV2 claim is false.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }

    // Sends a POST and runs the task, giving back its value or its failure. As a side effect last
    // takes the service's answer, so lastStatus and lastMessage must be read before the next call
    // overwrites it. Signed-in paths need withToken set; sign-in, sign-up and password reset go
    // without.
    testsupport::TaskResult<Json> call(const QString& path, Json body, bool withToken = false)
    {
        return runTask(BasicApiProvider::jsonApi(path, QStringLiteral("POST"), std::move(body), withToken));
    }
    // The task result tells only that a request failed. This code separates a dead session (401),
    // an unserved path (404) and a refused input (406).
    int lastStatus() const { return last.status; }
    // The text of the first page of a "share/getPdf" answer.
    static QString pdfText(const Json& answer)
    {
        // The bytes sit at data, pdfServerBuffer, data as an array of numbers. If one of these
        // levels is absent the result is empty text, so a later search for a name fails instead of
        // crashing.
        const Json* data = json::member(answer, "data");
        const Json* buffer_ = data ? json::member(*data, "pdfServerBuffer") : nullptr;
        const Json* bytes = buffer_ ? json::member(*buffer_, "data") : nullptr;
        if (!bytes || !bytes->is_array())
            return {};
        // Each number becomes one byte, so 37, 80, 68, 70 turn into the "%PDF" that opens a
        // document.
        QByteArray pdf;
        for (const Json& b : *bytes)
            pdf.append(char(b.get<int>()));
        // The buffer reads straight from pdf, and the document reads from the buffer. Declared in
        // this order they are destroyed in reverse, so the document never outlives its source.
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::ReadOnly);
        QPdfDocument doc;
        doc.load(&buffer);
        // Pages count from 0.
        return doc.getAllText(0).text();
    }
    // The text as sent, with its error prefix, which the toast shown to the user lacks. Also used
    // to explain a failed check.
    QString lastMessage() const { return str(json::parse(last.body), "message"); }

    // Signs in through the client's REST client and keeps the session as the
    // sign-in screen does; the token, or empty when refused.
    QString signIn(const QString& regContact, const QString& user, const QString& password)
    {
        const auto r = call(QStringLiteral("auth/signIn"), signInBody(regContact, user, password));
        // A refusal leaves the store as it was, so a token from an earlier sign-in stays in use
        // until a later sign-in succeeds.
        if (!r.value)
            return {};
        // In this answer the data member is the token string itself, not an object.
        const QString token = str(*r.value, "data");
        // The token goes into the store before the base addresses are prepared, because those
        // belong to the session just stored: the professional and standard editions load from
        // different base paths.
        StorageHelper::write(QStringLiteral("token"), token.toStdString());
        commonUtils::prepareBaseUrls();
        return token;
    }

    // Refused in the not-acceptable form: the client shows the text after the
    // prefix, keeps the user on the screen and the session open.
    bool refusedWith(const testsupport::TaskResult<Json>& r, const QString& text, int status = 406)
    {
        // A task that did not finish is not taken for a refusal, and the status must be the
        // expected one, so a failure for some other reason does not pass.
        if (!r.finished || !r.failed() || lastStatus() != status)
            return false;
        // The prefix is expected for the 404 case as well as for 406.
        if (lastMessage() != QStringLiteral("NotAcceptableError: ") + text)
            return false;
        // Lets the screen catch up with the failed request; the toast may not be up yet when the
        // task ends.
        d->settle();
        const bool shown = d->host().toasts().texts().contains(text);
        // Several refusals in a row expect the same text, such as "Invalid or expired OTP".
        // Without closing the toasts, the one from the previous refusal would satisfy the next
        // check.
        d->host().toasts().closeAll();
        return shown && d->router().currentRoute() == login && !gs().isSessionClosed();
    }

private slots:
    // Runs once, before the first init. The shell started here is shared by all the tests.
    void initTestCase()
    {
        d = std::make_unique<ScreenDriver>(setUpBootShell, login);
        QVERIFY(d->isRunning());
    }

    // Qt Test runs this before each test function and again for each data row. The order counts:
    // the service must be started before its address can go into the settings, and the old token
    // and session flag must be gone before the sign-in screen opens.
    void init()
    {
        service = std::make_unique<StandInService>();
        QVERIFY(service->start());
        // Only the host is changed in a copy of the current settings, so the rest of the client's
        // settings stay in force.
        AppSettings s = AppSettings::current();
        s.serviceHost = service->baseUrl().toString();
        AppSettings::override(s);
        clinic = std::make_unique<SampleClinic>();
        // Each request gets an answer from the clinic, refusals included, and a copy is kept for
        // the checks. The clinic is reached through the member, so the handler works with
        // whichever one is current.
        service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            last = clinic->handle(r);
            return last;
        });
        codes.clear();
        // Made anew for each clinic, since a connection ends with the object that sends the
        // signal.
        connect(clinic.get(), &SampleClinic::oneTimeCodeIssued, this,
            [this](const QString&, const QString&, const QString& code) { codes << code; });
        StorageHelper::eraseAll(StorageHelper::mainStoreName);
        // The flag lives in the shared shell and outlasts a test: signedInPathsNeedAnIssuedToken
        // ends with the session closed, and refusedWith would then fail in the next test.
        gs().setIsSessionClosed(false);
        d->open(login);
        d->host().toasts().closeAll();
    }

    // Runs after each test and data row, also when the test failed, so the next one starts from
    // the same state.
    void cleanup()
    {
        QUELVO_VERIFY_NO_WARNINGS(*d);
        // The service goes first, so that no request can reach a clinic that is already gone.
        service.reset();
        clinic.reset();
        // Drops the host set in init or, for the program test, the address of the separate
        // process.
        AppSettings::reset();
    }

    // Takes the shell down after the last cleanup instead of leaving it to the destruction of the
    // test object.
    void cleanupTestCase() { d.reset(); }

    void signInOfEachEditionLoadsItsWorkspace_data()
    {
        QTest::addColumn<bool>("isV2");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<QString>("dbName");
        QTest::newRow("professional") << true << BootStandIn::staffId << BootStandIn::dbName;
        QTest::newRow("standard") << false << V1StandIn::staffId << V1StandIn::dbName;
    }
    // Takes one edition from sign-in to a loaded workspace: first the sign-in request, then the
    // claims in the token, then the start-up requests, which must all carry that token to that
    // edition's base path.
    void signInOfEachEditionLoadsItsWorkspace()
    {
        QFETCH(bool, isV2);
        QFETCH(QString, staffId);
        QFETCH(QString, dbName);
        const auto& accounts = clinic->sampleAccounts();
        // Picks the account by edition, not by position, so the order of the list does not matter
        // here.
        const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) { return a.isV2 == isV2; });
        QVERIFY(account != accounts.end());
        // The README's sample contacts pass the sign-in screen's own check.
        QCOMPARE(account->countryCode, QStringLiteral("91"));
        QVERIFY(phone::isMobileNumber(account->countryCode, account->regContact));

        // In whole seconds, like the iat claim. The claim must fall between this reading and one
        // taken afterwards; all three may be the same second, hence the inclusive comparison
        // below.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString token = signIn(account->regContact, account->userContact, account->password);
        QVERIFY2(!token.isEmpty(), qPrintable(lastMessage()));
        const auto request = service->lastRequest();
        // Both rows expect the professional base path here, even for the standard clinic: the
        // edition is known only once the token has arrived.
        QCOMPARE(request->path, QStringLiteral("/zorvikHubPro/_api/auth/signIn"));
        // There is no session yet, so no token may be sent.
        QVERIFY(!request->header("authorization"));

        const auto claims = jwt::claims(token);
        QVERIFY(claims);
        QCOMPARE(jwt::textClaim(*claims, "_id"), std::optional<QString>(staffId));
        QCOMPARE(jwt::textClaim(*claims, "newDbName"), std::optional<QString>(dbName));
        QCOMPARE(jwt::boolClaim(*claims, "isV2"), std::optional<bool>(isV2));
        // A token without the claim gives 0, which lies before the window and fails the next
        // check.
        const qint64 iat = jwt::issuedAt(*claims).value_or(0);
        QVERIFY(iat >= before && iat <= QDateTime::currentSecsSinceEpoch());
        // The client must have taken the edition from the token it just stored.
        QCOMPARE(gs().isV2(), isV2);

        // The start-up load of the edition's workspace goes through.
        service->clearRequests();
        // Each edition loads through its own controller. The list of requests was emptied just
        // before, because the sign-in request has no token and would fail the checks in the loop
        // below. The task must both end with a value and report true.
        const auto loaded = isV2 ? runTask(gs().fetchInitData()) : runTask(gc().fetchInitData());
        QVERIFY(loaded.value && *loaded.value);
        d->settle();
        QCOMPARE(d->router().currentRoute(), login);
        const QString base = isV2 ? QStringLiteral("/zorvikHubPro/_api/") : QStringLiteral("/zorvikHub/_api/");
        // Without a minimum, a load that sent nothing would pass the loop without a single check.
        QVERIFY(service->requests().size() >= 3);
        for (const auto& r : service->requests()) {
            QVERIFY2(r.path.startsWith(base), qPrintable(r.path));
            QCOMPARE(r.header("authorization"), std::optional<QByteArray>("Bearer " + token.toUtf8()));
        }
        if (isV2)
            QCOMPARE(gs().currentStaff()->id, staffId);
        else
            QCOMPARE(gc().currentStaff()->id, staffId);
    }

    // Each row breaks the match between clinic, staff member and password in a different way, yet
    // all share one expected message. The answer therefore does not tell which part was wrong.
    void refusedSignInsStayOnTheScreen_data()
    {
        // The sample clinics' contacts (professional 9876501234, standard
        // 9876543210; each staff member's user contact is the master contact).
        QTest::addColumn<QString>("regContact");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // The professional password with one character added, so a comparison of the beginning
        // alone would let it in.
        QTest::newRow("wrong password") << "9876501234" << "9876501234" << "sample-pro!";
        QTest::newRow("the other clinic's password") << "9876501234" << "9876501234" << "sample-std";
        QTest::newRow("empty password") << "9876543210" << "9876543210" << "";
        QTest::newRow("unknown user contact") << "9876543210" << "9800000001" << "sample-std";
        QTest::newRow("unknown master contact") << "9812345678" << "9876543210" << "sample-std";
        // User contact and password belong together, but to the other clinic. This shows that the
        // staff member is looked up inside the clinic named by the master contact.
        QTest::newRow("user of the other clinic") << "9876543210" << "9876501234" << "sample-pro";
    }
    void refusedSignInsStayOnTheScreen()
    {
        QFETCH(QString, regContact);
        QFETCH(QString, user);
        QFETCH(QString, password);
        // Uses call and not signIn, because refusedWith needs the task result itself.
        const auto r = call(QStringLiteral("auth/signIn"), signInBody(regContact, user, password));
        QVERIFY(refusedWith(r, QStringLiteral("Invalid contact or password")));
        // init emptied the store, so a token found here could only come from the refused answer.
        QVERIFY(!StorageHelper::readText(QStringLiteral("token")));
    }

    // Follows one new owner through createOtp, signUp, createForgotOtp, saveForgotPassword and
    // signIn. The staff id handed out with the first code must be the one in the final token.
    // Refused attempts sit between the steps to show which of them use up a code.
    void signUpThenResetPasswordThenSignIn()
    {
        // The professional clinic's account is first in the list and the standard one second; the
        // other tests count on this too.
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        const Json contact{{"countryCode", "91"}, {"regContact", newContact.toStdString()}};

        // Only a mobile number that no clinic uses yet gets a code.
        QVERIFY(refusedWith(call(QStringLiteral("auth/createOtp"), Json{{"countryCode", "91"}, {"regContact", "1722234567"}}),
            QStringLiteral("Invalid mobile number")));
        QVERIFY(refusedWith(call(QStringLiteral("auth/createOtp"),
                                Json{{"countryCode", "91"}, {"regContact", pro.regContact.toStdString()}}),
            QStringLiteral("A clinic is already registered with this contact")));
        // Neither refusal above may have issued a code.
        QVERIFY(codes.isEmpty());

        const auto otp = call(QStringLiteral("auth/createOtp"), contact);
        QVERIFY(otp.value);
        const QString code = str(otp.value->at("data"), "otp");
        const QString staffId = str(otp.value->at("data"), "_id");
        // The code is compared as text, since a value such as 004217 would lose its leading zeros
        // as a number.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(staffId).hasMatch());
        // Exactly one code was issued, and it is the one in the answer.
        QCOMPARE(codes, QStringList{code});

        // Varies just the code and the business name, so each refusal below has a single cause.
        const auto signUpBody = [&](const QString& entered, const char* name = "Asha Homoeo Care") {
            Json b{{"staffId", staffId.toStdString()}, {"businessName", name}, {"businessEmail", "asha@example.com"},
                {"businessAddress", "12 Mall Road"}, {"businessState", "Punjab"}, {"businessCountry", "India"},
                {"referralCode", ""}, {"countryCode", "91"}, {"regContact", newContact.toStdString()},
                {"otp", entered.toStdString()}};
            return b;
        };
        // Picks a code that is certain to be wrong: 000000, unless that happens to be the real
        // one, in which case 111111.
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        // The wrong code and the blank name come before the successful sign-up on purpose. That
        // sign-up uses the same code, so it proves that neither mistake has spent it.
        QVERIFY(refusedWith(call(QStringLiteral("auth/signUp"), signUpBody(wrong)), QStringLiteral("Invalid or expired OTP")));
        QVERIFY(refusedWith(call(QStringLiteral("auth/signUp"), signUpBody(code, "")),
            QStringLiteral("businessName is required")));
        const auto created = call(QStringLiteral("auth/signUp"), signUpBody(code));
        QVERIFY(created.value);
        QCOMPARE(str(*created.value, "message"), QStringLiteral("Account created successfully"));
        // A code serves once.
        QVERIFY(refusedWith(call(QStringLiteral("auth/signUp"), signUpBody(code)), QStringLiteral("Invalid or expired OTP")));

        // The owner's user contact is the master contact; there is no password yet.
        QVERIFY(signIn(newContact, newContact, QStringLiteral("anything")).isEmpty());
        // The owner of a new clinic gets a reason of its own here, not the general "Invalid
        // contact or password" that the refused sign-in rows expect.
        QVERIFY(lastMessage().contains(QStringLiteral("No password is set yet")));

        // Forgotten password: a code for a known staff contact only.
        const auto forgotBody = [&](const QString& staffContact) {
            Json b{{"skipMiddleWare", true}, {"countryCode", "91"}, {"regContact", newContact.toStdString()},
                {"staffContact", staffContact.toStdString()}};
            return b;
        };
        QVERIFY(refusedWith(call(QStringLiteral("auth/createForgotOtp"), forgotBody(QStringLiteral("9800000001"))),
            QStringLiteral("No staff member with this contact in that clinic")));
        const auto forgot = call(QStringLiteral("auth/createForgotOtp"), forgotBody(newContact));
        QVERIFY(forgot.value);
        const QString resetCode = str(forgot.value->at("data"), "otp");
        // The reset must lead to the same staff member that the sign-up created.
        QCOMPARE(str(forgot.value->at("data"), "_id"), staffId);
        // The sign-up code is still in the list, so the new one is looked for at its end.
        QCOMPARE(codes.last(), resetCode);

        // Password and confirmation are separate arguments so that they can be made to differ.
        const auto saveBody = [&](const QString& entered, const char* password, const char* confirm) {
            Json b{{"skipMiddleWare", true}, {"staffId", staffId.toStdString()}, {"resetPasswordNew", password},
                {"resetPasswordConfirm", confirm}, {"countryCode", "91"}, {"regContact", newContact.toStdString()},
                {"otp", entered.toStdString()}};
            return b;
        };
        const QString path = QStringLiteral("auth/saveForgotPassword");
        const QString wrongReset = resetCode == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        // The refusals run from a wrong code to differing passwords to a short one ("asha" has 4
        // characters, the limit is 6). All of them come before the save that succeeds with the
        // same code.
        QVERIFY(refusedWith(call(path, saveBody(wrongReset, "asha-care", "asha-care")), QStringLiteral("Invalid or expired OTP")));
        // Password mistakes leave the code for another try.
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "asha-care", "asha-cure")), QStringLiteral("Passwords do not match")));
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "asha", "asha")),
            QStringLiteral("Password must be at least 6 characters")));
        const auto saved = call(path, saveBody(resetCode, "asha-care", "asha-care"));
        QVERIFY(saved.value);
        QCOMPARE(str(*saved.value, "message"), QStringLiteral("Password updated successfully"));
        // The passwords are valid this time, so only the spent code can be the cause.
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "other-pass", "other-pass")), QStringLiteral("Invalid or expired OTP")));

        // The new clinic signs in to the professional edition.
        const QString token = signIn(newContact, newContact, QStringLiteral("asha-care"));
        QVERIFY2(!token.isEmpty(), qPrintable(lastMessage()));
        const auto claims = jwt::claims(token);
        QCOMPARE(jwt::textClaim(*claims, "_id"), std::optional<QString>(staffId));
        QCOMPARE(jwt::boolClaim(*claims, "isV2"), std::optional<bool>(true));
        // The name expected for the first clinic registered with a new SampleClinic. It holds
        // because init builds one for each test and nothing else signs up here.
        QCOMPARE(jwt::textClaim(*claims, "newDbName"), std::optional<QString>(QStringLiteral("clinic_sample_01")));
        QVERIFY(gs().isV2());
    }

    // In signUpThenResetPasswordThenSignIn one wrong code leaves the right one usable; this test
    // finds where that ends. It uses the standard clinic, so a reset is tried on an existing
    // sample account as well.
    void wrongCodesUseUpTheCode()
    {
        const SampleClinic::Account& std1 = clinic->sampleAccounts().at(1);
        const Json forgot{{"skipMiddleWare", true}, {"countryCode", "91"}, {"regContact", std1.regContact.toStdString()},
            {"staffContact", std1.userContact.toStdString()}};
        const auto sent = call(QStringLiteral("auth/createForgotOtp"), forgot);
        QVERIFY(sent.value);
        const QString code = str(sent.value->at("data"), "otp");
        QCOMPARE(str(sent.value->at("data"), "_id"), V1StandIn::staffId);
        // Only the code changes between tries. The passwords match and are long enough, so a
        // refusal can come from nothing but the code.
        const auto save = [&](const QString& entered) {
            return call(QStringLiteral("auth/saveForgotPassword"),
                Json{{"skipMiddleWare", true}, {"staffId", std1.staffId.toStdString()},
                    {"resetPasswordNew", "new-secret"}, {"resetPasswordConfirm", "new-secret"}, {"countryCode", "91"},
                    {"regContact", std1.regContact.toStdString()}, {"otp", entered.toStdString()}});
        };
        // Five wrong guesses, then even the right code is refused.
        for (int i = 0; i < 5; ++i) {
            // Counts up from the real code, wraps at one million and pads to six digits. From
            // 999998 the guesses are 999999, 000000, 000001, 000002 and 000003. With at most 5
            // added, a guess cannot come back to the real code.
            const QString guess = QStringLiteral("%1").arg((code.toInt() + 1 + i) % 1000000, 6, 10, QLatin1Char('0'));
            QVERIFY(refusedWith(save(guess), QStringLiteral("Invalid or expired OTP")));
        }
        QVERIFY(refusedWith(save(code), QStringLiteral("Invalid or expired OTP")));
        // The refused save must have changed nothing: the new password does not open the clinic,
        // and the old one still does.
        QVERIFY(signIn(std1.regContact, std1.userContact, QStringLiteral("new-secret")).isEmpty());
        QVERIFY(!signIn(std1.regContact, std1.userContact, std1.password).isEmpty());
    }

    // Uses one staff lookup as a probe under four conditions: a made-up token, an issued one, then
    // after a password change and a new sign-in the token that is logged out. Only issued tokens
    // that are still signed in may get through.
    void signedInPathsNeedAnIssuedToken()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        // Asks for the signed-in member's own record, which a valid session is expected to get.
        const Json staffQuery{{"useModel", "BizStaff"}, {"useWhere", {{"_id", pro.staffId.toStdString()}}}};

        // A token of the right shape that the service never issued ends the session.
        const Json claims{{"_id", pro.staffId.toStdString()}, {"newDbName", pro.dbName.toStdString()}, {"isV2", true},
            {"iat", QDateTime::currentSecsSinceEpoch() - 100}};
        // Claims of a real staff member, issued 100 seconds ago, but put together by the test. The
        // store and base addresses are set up as signIn does, so the client sends it like any
        // other token.
        StorageHelper::write(QStringLiteral("token"), testsupport::makeToken(claims).toStdString());
        commonUtils::prepareBaseUrls();
        QVERIFY(!call(QStringLiteral("general/getOne"), staffQuery, true).value);
        // Unlike a 406, this status makes the client end the session, as the next checks show.
        QCOMPARE(lastStatus(), 401);
        QCOMPARE(lastMessage(), QStringLiteral("Invalid Token"));
        // The move to the other screen comes after the task has ended, so it has to be waited for.
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/network-issue"); }));
        QVERIFY(gs().isSessionClosed());
        // The client must also drop the token, or it would send the refused one again.
        QVERIFY(!StorageHelper::readText(QStringLiteral("token")));

        // Undoes by hand what the 401 did to the shell. The refusedWith check further down
        // requires an open session and the sign-in route.
        gs().setIsSessionClosed(false);
        d->open(login);
        const QString token = signIn(pro.regContact, pro.userContact, pro.password);
        QVERIFY(!token.isEmpty());
        const auto staff = call(QStringLiteral("general/getOne"), staffQuery, true);
        QVERIFY(staff.value);
        QCOMPARE(str(staff.value->at("data"), "_id"), pro.staffId);

        // Paths the sample does not hold are refused without leaving the screen.
        QVERIFY(refusedWith(call(QStringLiteral("general/getAll"), Json{{"useModel", "Media"}}, true),
            QStringLiteral("The sample service does not serve general/getAll (Media)"), 404));

        // Changing the password while signed in.
        const Json change{{"useModel", "AdminStaff"}, {"useForPassword", "staffPassword"},
            {"useNewPassword", "fresh-pass"}, {"skipMiddleWare", true}, {"useMessage", "Staff "}};
        // The body names no staff member; whose password changes follows from the token alone.
        const auto changed = call(QStringLiteral("auth/changePassword"), change, true);
        QVERIFY(changed.value);
        // The old password stops working at once. This refused sign-in leaves the first token in
        // the store until the next line replaces it.
        QVERIFY(signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        const QString second = signIn(pro.regContact, pro.userContact, QStringLiteral("fresh-pass"));
        QVERIFY(!second.isEmpty());

        // After logging out the token no longer opens anything.
        QVERIFY(call(QStringLiteral("auth/logOut"), Json{{"skipMiddleWare", true}}, true).value);
        // The token is still in the client's store and is sent, so it is the service that has to
        // refuse it.
        QVERIFY(!call(QStringLiteral("general/getOne"), staffQuery, true).value);
        QCOMPARE(lastStatus(), 401);
        // The flag is set after the failed request has returned, so it is waited for like the
        // change of screen above.
        QVERIFY(d->waitFor([&] { return gs().isSessionClosed(); }));
    }

    // Sends an image through the client's upload, fetches it from the address the client builds
    // for the returned name, and requires the same bytes back.
    void uploadsAreServedBackUnderTheMediaAddress()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        // A small PNG made in memory. Its pixels are left unset, which is fine because just the
        // file bytes are compared.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(12, 9, QImage::Format_RGB32).save(&buffer, "PNG");

        const auto stored = runTask(commonUtils::serverImageUpload(QStringLiteral("documents"), png, QStringLiteral("image/png")));
        QVERIFY(stored.value);
        // The service chooses or confirms the name; without one the media address below could not
        // be built.
        QVERIFY(!stored.value->isEmpty());
        QNetworkAccessManager nam;
        // A plain request without the token. The caller owns the reply, and being declared after
        // the manager it is destroyed before it.
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(commonUtils::prepareMediaPath(QStringLiteral("documents"), *stored.value)))));
        // The service answers from this same process, so the event loop has to keep running while
        // the test waits. A blocking wait would stop the answer from being sent.
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), png);

        // A name that is not one path segment is refused and stores nothing.
        const Json bad{{"fileName", "../token.json"}, {"fileData", png.toBase64().toStdString()}};
        QVERIFY(!call(QStringLiteral("general/media/documents"), bad, true).value);
    }

    // After each write the records are read again with a query, so the checks show that a change
    // was kept and not merely accepted.
    void consultationRequestsKeepTheirChanges()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        const std::string patient = "65f1a2b3c4d5e6f708192b00";
        const auto entry = call(QStringLiteral("customize/updateCabinVisit"),
            Json{{"patientId", patient}, {"appointId", ""}, {"isFromCabinWaiting", false}, {"prescribedBy", pro.staffId.toStdString()},
                {"cabinIn", "10:30"}}, true);
        QVERIFY(entry.value);
        const Json& data = entry.value->at("data");
        // Read through the client's own models, so the answer must also have the shape they can
        // parse. The last visit must bring medicines.
        QCOMPARE(Patient::fromMap(data.at("patientInfo")).id, QString::fromStdString(patient));
        QVERIFY(!PrescriptionAndPatient::fromMap(data.at("lastAppointInfo")).medicines.isEmpty());

        // Adds the patient to each filter. The filter is passed by value, so the caller's object
        // stays unchanged.
        auto list = [&](const char* model, Json where) {
            where["patientId"] = patient;
            const auto r = call(QStringLiteral("general/getAll"),
                Json{{"useModel", model}, {"useWhere", where}, {"useLimit", 500}, {"usePage", 1}}, true);
            return r.value ? r.value->at("data").at("docs") : Json();
        };
        const Json before = list("Media", Json{{"entryType", "Before"}, {"status", 1}});
        // The patient's sample "Before" pictures are spread over two days.
        QCOMPARE(consultCore::groupByDay(mediaFromMap(before)).size(), 2);
        // The new page is sent without a status, yet the list below asks for status 1, so the
        // service has to supply it.
        QVERIFY(call(QStringLiteral("general/insertOne"),
            Json{{"useModel", "Media"}, {"useWhere", Json::object()},
                {"useData", Json{{"profileImage", "page.png"}, {"patientId", patient}, {"entryType", "Writing"},
                                {"mediaDate", QDate::currentDate().toString(Qt::ISODate).toStdString()}}}}, true).value);
        const Json pages = list("Media", Json{{"entryType", "Writing"}, {"status", 1}});
        // Exactly one, so the patient had no written pages before this insert.
        QCOMPARE(pages.size(), size_t(1));
        // Setting status to 0 is how a page is removed: the record stays, but lists that ask for
        // status 1 no longer show it.
        QVERIFY(call(QStringLiteral("general/updateOne"),
            Json{{"useModel", "Media"}, {"useUpdateWhere", pages.at(0).at("_id")}, {"useData", Json{{"status", 0}}}}, true).value);
        QCOMPARE(list("Media", Json{{"entryType", "Writing"}, {"status", 1}}).size(), size_t(0));

        // Taken as a starting count, so the check at the end does not depend on how long the
        // sample history is.
        const size_t visits = list("Prescription", Json{{"status", 1}, {"appStatus", "CHECKOUT"}}).size();
        QVERIFY(visits > 0);
        // A review with no medicines must still become a finished visit. The complaints field is a
        // string that itself holds JSON, and the raw literal keeps its \n as an escape for that
        // inner text.
        QVERIFY(call(QStringLiteral("customize/savePrescription"),
            Json{{"appointId", ""}, {"medicines", Json::array()}, {"medicineDays", "15"}, {"isReviewOnly", true},
                {"patientInformation", Json{{"patientId", patient}, {"complaints", R"([{"insert":"Better\n"}])"}}}}, true).value);
        QCOMPARE(list("Prescription", Json{{"status", 1}, {"appStatus", "CHECKOUT"}}).size(), visits + 1);
    }

    // The standard clinic keeps what it is given as a real one would: a
    // ledger credit keeps its payment method, a registration with "Give
    // Appointment For Now" is checked in, a payment counts in the day's
    // collection, a new patient type brings its charges.
    void standardClinicKeepsWhatItIsGiven()
    {
        // Read from the second place in the list; the next line makes sure it really is the
        // standard edition.
        const SampleClinic::Account& standard = clinic->sampleAccounts().at(1);
        QVERIFY(!standard.isV2);
        QVERIFY(!signIn(standard.regContact, standard.userContact, standard.password).isEmpty());
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        // Unwraps the data member, or gives null when the request failed, so that the is_object
        // checks below catch a refusal.
        auto data = [](const testsupport::TaskResult<Json>& r) { return r.value ? r.value->value("data", Json()) : Json(); };
        Json card;
        // The later bodies need the method's id, so it is looked up by its name here.
        const Json methods = data(call(QStringLiteral("common/getAll"), Json{{"useModel", "PaymentMethod"}}, true));
        for (const Json& m : methods.at("docs"))
            if (m.value("methodName", std::string()) == "Card")
                card = m.at("_id");
        Json category = data(call(QStringLiteral("common/getAll"), Json{{"useModel", "PatientCategory"}}, true)).at("docs").at(1);
        // If no method is called "Card", card is still null and the test stops here and not at the
        // payment.
        QVERIFY(card.is_string() && category.is_object());
        // An answer without the total gives -1, which cannot be mistaken for a day with no
        // payments yet.
        auto collection = [&] {
            return data(call(QStringLiteral("custom/dashboardData"), Json::object(), true)).value("allPayments", -1.0);
        };
        // Read before the registration, the ledger credit and the prescription payment, so the
        // later comparison covers all three.
        const double before = collection();

        // A registration with an appointment for now.
        const Json saved = data(call(QStringLiteral("custom/saveNewMember"),
            Json{{"skipMiddleWare", true}, {"memberName", "Rohan Kapoor"}, {"memberFavourName", "Vijay Kapoor"},
                {"patientCategory", category.at("_id")}, {"memberDob", "1990-05-01"}, {"cabin", "65a1f0c2e4b0a1b2c3d4b001"},
                {"giveAppointment", true}, {"registrationType", "NEW"}, {"patientType", "ACUTE"}, {"appointDate", today},
                {"appointTime", "10:15"}, {"checkIn", "10:15"}, {"countryCode", "91"}, {"memberContact", "9814098140"},
                {"memberFavourOf", "S/O"}},
            true));
        QVERIFY2(saved.is_object(), qPrintable(lastMessage()));
        // The category was sent as an id and comes back as a whole record.
        QCOMPARE(saved.at("patientCategory").at("categoryName"), category.at("categoryName"));
        // The answer may leave the password out or send it empty, but must not reveal one.
        QCOMPARE(saved.value("memberPassword", std::string()), std::string());
        const Json id = saved.at("_id");
        // No request here creates a visit directly; it must have come from giveAppointment in the
        // registration. All three conditions have to hold for the same visit.
        const Json visit = data(call(QStringLiteral("common/getOne"),
            Json{{"useModel", "Appointment"}, {"useWhere", Json{{"$and", Json::array({Json{{"patient", id}},
                                                                   Json{{"appointDate", today}}, Json{{"appStatus", "CHECKIN"}}})}}}},
            true));
        QVERIFY(visit.is_object());
        QCOMPARE(visit.value("checkIn", std::string()), std::string("10:15"));
        // An absent number reads as 0 and fails.
        QVERIFY(visit.value("checkInNumber", 0) > 0);
        // The check-in waits in the cabin; its prescription moves it on to
        // the day's prescribed visits.
        const Json visitId = visit.at("_id");
        // Returns the ids of today's visits that match a status filter. The same query serves both
        // tabs, so moving between them depends on nothing but the visit's status.
        const auto cabinTab = [&](const Json& statuses) {
            const Json where{{"$and", Json::array({Json{{"appointDate", today}}, statuses, Json{{"status", 1}}})}};
            const Json page = data(call(QStringLiteral("common/getAll"),
                Json{{"useModel", "Appointment"}, {"useWhere", where}, {"useLimit", 1000}, {"usePage", 1}}, true));
            Json ids = Json::array();
            for (const Json& v : page.value("docs", Json::array()))
                ids.push_back(v.value("_id", Json()));
            return ids;
        };
        // The waiting tab takes a visit either before or after the patient has entered the cabin.
        const Json waiting{{"$or", Json::array({Json{{"appStatus", "CHECKIN"}}, Json{{"appStatus", "CABIN"}}})}};
        const Json prescribed{{"appStatus", "CHECKOUT"}};
        const auto holds = [](const Json& ids, const Json& id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        // Checks both tabs, because a visit must be in exactly one of them. The same pair is
        // tested the other way round after the prescription.
        QVERIFY(holds(cabinTab(waiting), visitId) && !holds(cabinTab(prescribed), visitId));
        QVERIFY(call(QStringLiteral("custom/updateCabinVisit"),
            Json{{"patient", id}, {"appointId", visitId}, {"cabinIn", "10:30"}, {"attendCabin", ""}}, true).value);
        QVERIFY(call(QStringLiteral("custom/savePrescription"),
            Json{{"patient", id}, {"appointId", visitId}, {"vialMedicine", "Nux Vomica 30"}, {"vialDays", "15"},
                {"cabinOut", "10:45"}},
            true).value);
        // Saving the prescription must take the visit out of the waiting tab as well as put it in
        // the other.
        QVERIFY(!holds(cabinTab(waiting), visitId) && holds(cabinTab(prescribed), visitId));
        // An unknown category is refused, not stored.
        QVERIFY(!call(QStringLiteral("custom/saveNewMember"),
            Json{{"memberName", "Asha Rani"}, {"memberContact", "9814098141"}, {"patientCategory", "65a1f0c2e4b0a1b2c3d4c002"}},
            true).value);

        // A credit paid by card keeps its method, and counts today.
        const Json credit = data(call(QStringLiteral("common/insertOne/fetchOne"),
            Json{{"useModel", "MemberTransaction"}, {"useData", Json{{"memberId", id}, {"transType", "Credit"},
                                                                   {"transDate", today}, {"transAmount", "250"},
                                                                   {"transPaymentMethod", card}}}},
            true));
        // Sent as an id, the method comes back as a record with its name.
        QCOMPARE(credit.at("transPaymentMethod").value("methodName", std::string()), std::string("Card"));
        // The filter of visits awaiting payment: up to today, finished, unpaid and not removed.
        const Json unpaid = data(call(QStringLiteral("common/getAll"),
            Json{{"useModel", "Appointment"},
                {"useWhere", Json{{"$and", Json::array({Json{{"appointDate", Json{{"$lte", today}}}}, Json{{"appStatus", "CHECKOUT"}},
                                               Json{{"isPaymentDone", false}}, Json{{"status", 1}}})}}},
                {"useLimit", 1000}, {"usePage", 1}},
            true));
        QVERIFY(!unpaid.at("docs").empty());
        // May be the visit of any patient, not necessarily the one just registered, so the bill
        // takes its patient from this record.
        const Json due = unpaid.at("docs").at(0);
        // The part that the charge and its payment have in common. Both are for 300, so together
        // they leave the patient's balance where it was.
        const Json bill{{"memberId", due.at("patient").at("_id")}, {"transDate", today}, {"transTime", "101500"},
            {"transAmount", 300.0}, {"transDescription", "PHARMACY TOTAL"}, {"entryType", "Service"}};
        // Two copies that differ in type; only the credit names a payment method.
        Json debit = bill, paid = bill;
        debit["transType"] = "Debit";
        paid["transType"] = "Credit";
        paid["transPaymentMethod"] = card;
        QVERIFY(call(QStringLiteral("custom/prescriptionPayment"),
            Json{{"patient", due.at("patient").at("_id")}, {"appointId", due.at("_id")}, {"transDate", today},
                {"appData", Json{{"vialDays", "15"}, {"isPaymentDone", true}}}, {"debitData", debit}, {"creditData1", paid}},
            true).value);
        // The day's total has risen by the 300 paid for the prescription alone. The ledger credit
        // of 250 entered since the first reading is not part of it.
        QCOMPARE(collection(), before + 300.0);

        // A patient made ADVANCE CHRONIC is billed that type's consultation.
        const Json advanced = data(call(QStringLiteral("common/updateOne"),
            Json{{"useModel", "MemberInfo"}, {"useUpdateWhere", id}, {"useData", Json{{"patientType", "ADVANCE CHRONIC"}}}}, true));
        // The new type was sent without a price, so the service must look it up and return it with
        // the updated record.
        QCOMPARE(advanced.value("priceValue", 0.0), 800.0);
        QCOMPARE(advanced.value("priceHead", std::string()), std::string("consultation_charges"));

    }

    // One patient through every desk: registered, booked with an adjustable
    // fee and checked in, seen in the cabin, billed and paid, dispensed; the
    // ledger, the payments register, the repeat picker, the timeline and the
    // payment slip all tell the same story, and every balance agrees.
    void newPatientFollowedThroughEveryDesk()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        const std::string staff = pro.staffId.toStdString();
        const std::string chronic = "65e0aa11bb22cc33dd44ee01"; // consultation 500, 300.5 for 15 days
        const std::string cash = "65e0aa11bb22cc33dd44ee80";
        const std::string today = QDate::currentDate().toString(Qt::ISODate).toStdString();
        // The same as call but with PUT, and always with the token. The pharmacy step below
        // updates its record this way.
        const auto put = [&](const QString& path, Json body) {
            return runTask(BasicApiProvider::jsonApi(path, QStringLiteral("PUT"), std::move(body), true));
        };

        // Registered without an appointment, although a date and time are sent, so the patient
        // starts with no visit and the booking below makes the first one.
        const auto created = call(QStringLiteral("customize/newPatient"),
            Json{{"skipMiddleWare", true}, {"profileImage", ""}, {"name", "Kavya Menon"}, {"favourName", "Ravi Menon"},
                {"dob", "1994-03-12"}, {"prescriber", staff}, {"whatsappOnRegister", false}, {"giveAppointment", false},
                {"registrationType", "NEW"}, {"regNo", ""}, {"patientType", chronic}, {"address", "Sector 9, Panchkula"},
                {"courierAddress", ""},
                {"personalInfo", {{"email", ""}, {"tehsil", "Panchkula"}, {"district", "Panchkula"}, {"occupation", ""},
                                     {"bloodGp", "NOT KNOWN"}, {"marital", "NOT KNOWN"}, {"preferredLanguage", "HINDI"}}},
                {"appointDate", today}, {"appointTime", "10:00"}, {"checkIn", "10:00"},
                {"contact", {{"countryCode", "91"}, {"number", "9812300045"}}},
                {"whatsapp", {{"countryCode", "91"}, {"number", "9812300045"}}}, {"favourOf", "D/O"}, {"tags", Json::array()},
                {"relatives", Json::array()}, {"patientSeries", "NUMERIC_CONTINUOUS"}, {"patientTypeName", "BASIC-CHRONIC"},
                {"alphaContinuous", ""}},
            true);
        QVERIFY(created.value);
        const std::string patient = created.value->at("data").at("_id").get<std::string>();
        // Asks the service again each time, so each check sees the effect of the step just before
        // it. A caller may add the booking's transaction id to have the fee treated apart.
        const auto balanceOf = [&](Json extra = Json::object()) {
            extra["patientId"] = patient;
            extra["patientTypeId"] = chronic;
            const auto r = call(QStringLiteral("customize/getPatientBalance"), extra, true);
            return r.value ? PatientBalance::fromMap(r.value->at("data")) : PatientBalance{};
        };
        // New: nothing owed, a first consultation due, no earlier visits.
        PatientBalance b = balanceOf();
        // A positive balance is owed by the patient, a negative one is money paid ahead. In this
        // test it goes from 0 to -100 and ends at 0.5.
        QCOMPARE(b.balance, 0.0);
        QCOMPARE(b.eligibleFor.name, QStringLiteral("Consultation"));
        QCOMPARE(b.eligibleFor.amount, 500.0);
        // Lists this patient's visits under a given filter. The limit is an argument because the
        // repeat picker and the timeline ask for different amounts.
        const auto visitsOf = [&](Json where, int limit = 500) {
            where["patientId"] = patient;
            const auto r = call(QStringLiteral("general/getAll"),
                Json{{"useModel", "Prescription"}, {"useWhere", where}, {"useLimit", limit}, {"usePage", 1}}, true);
            return r.value ? r.value->at("data").at("docs") : Json();
        };
        QCOMPARE(visitsOf(Json{{"status", 1}, {"appStatus", "CHECKOUT"}}, 2000).size(), size_t(0));

        // Booked for now with an adjustable fee of 100 paid in cash.
        QVERIFY(call(QStringLiteral("customize/appointment"),
            Json{{"patientId", patient}, {"prescriber", staff}, {"bookedFor", staff}, {"appType", ""}, {"bookedBy", "STAFF"},
                {"bookingFee", "100"}, {"isBookingAdjustable", true}, {"appDate", today}, {"slotId", ""},
                {"entryType", "PLANNED"}, {"appStatus", "CONFIRMED"}, {"paidAmount", 100.0}, {"paymentMethod", cash},
                {"transactionDate", today}, {"transactionTime", "101500"}, {"checkInNow", true}, {"checkIn", "10:15"}},
            true).value);
        // One visit exactly: the booking must not have made a second one when it also checked the
        // patient in.
        const auto booked = call(QStringLiteral("customize/multiPrescriptionList"), Json{{"patientId", patient}}, true);
        QVERIFY(booked.value);
        const Json todays = booked.value->at("data").at("todayAppointments");
        QCOMPARE(todays.size(), size_t(1));
        // The later steps all work on this id, from the cabin to the payment slip.
        const std::string visitId = todays.at(0).at("_id").get<std::string>();
        QCOMPARE(balanceOf().balance, -100.0); // the fee, paid ahead

        // The consultation.
        QVERIFY(call(QStringLiteral("customize/updateCabinVisit"),
            Json{{"patientId", patient}, {"appointId", visitId}, {"prescribedBy", staff}, {"cabinIn", "10:30"}}, true).value);
        // Ends the visit with one medicine, which the timeline must show again at the end.
        QVERIFY(call(QStringLiteral("customize/savePrescription"),
            Json{{"appointId", visitId}, {"prescribedBy", staff}, {"cabinOut", "10:45 AM"}, {"medicineDays", "15"},
                {"medicines", Json::array({Json{{"typeId", "65e0aa11bb22cc33dd44ee70"}, {"typeName", "Dilution"},
                                  {"dosageDisplay", "Drops"}, {"medicine", "Arsenicum Album 30"}, {"dosage", "4"},
                                  {"posology", "TDS"}}})},
                {"patientInformation", Json{{"patientId", patient}, {"complaints", ""}}}},
            true).value);

        // The payment desk lists it, with its booking fee.
        const auto desk = call(QStringLiteral("general/getAll"),
            Json{{"useModel", "Prescription"},
                {"useWhere", {{"appDate", {{"$lte", today}}}, {"appStatus", "CHECKOUT"}, {"isPaymentDone", false}, {"status", 1}}},
                {"useLimit", 50}, {"usePage", 1}},
            true);
        QVERIFY(desk.value);
        std::optional<PrescriptionAndPatient> billed;
        // The desk lists other patients' unpaid visits too, so the right one is picked by its id.
        for (const Json& v : desk.value->at("data").at("docs"))
            if (v.at("_id") == visitId)
                billed = PrescriptionAndPatient::fromMap(v);
        QVERIFY(billed);
        QVERIFY(billed->isBookingAdjustable);
        // Links the visit to the ledger entry of its fee. It is checked here because the following
        // steps read it without asking.
        QVERIFY(billed->bookingTransactionId);
        // With the fee's id in the request, the 100 is taken out of the balance and reported
        // apart: -100 becomes a balance of 0 and a fee of 100. The bill can then subtract the fee
        // without counting it twice.
        b = balanceOf(Json{{"bookingTransactionId", billed->bookingTransactionId->toStdString()}});
        QCOMPARE(b.balance, 0.0);
        QCOMPARE(b.bookingFee, 100.0);
        // 500 + 300.5 - the fee of 100; 700 paid in cash, 0.5 left owing.
        const Json lines = Json::array({Json{{"title", "Consultation Charges"}, {"amount", 500.0}, {"symbol", "PLUS"}},
            Json{{"title", "Medicine Charges [20.03 * 15 Day(s)]"}, {"amount", 300.5}, {"symbol", "PLUS"}},
            Json{{"title", "Adjustable Booking Fee"}, {"amount", 100.0}, {"symbol", "MINUS"}}});
        // The charge is 700.5, already reduced by the fee, and the credit is 700. Both carry the
        // same three lines of calculation.
        QVERIFY(call(QStringLiteral("customize/prescriptionPayment"),
            Json{{"patientId", patient}, {"nowNetBalance", 0.5}, {"appointId", visitId},
                {"appointmentData", {{"medicineDays", "15"}, {"isPaymentDone", true}}},
                {"debitData", {{"patientId", patient}, {"transactionDate", today}, {"transactionTime", "110000"}, {"amount", 700.5},
                                  {"remarks", "PHARMACY TOTAL"}, {"type", "DEBIT"}, {"source", "PRESCRIPTION"}, {"calculationFactors", lines}}},
                {"creditData", {{"patientId", patient}, {"transactionDate", today}, {"transactionTime", "110000"}, {"amount", 700.0},
                                   {"remarks", "PAID AMOUNT FOR PHARMACY TOTAL"}, {"type", "CREDIT"}, {"source", "PAYMENT"},
                                   {"paymentMethod", cash}, {"prescriber", staff}, {"calculationFactors", lines}}}},
            true).value);
        // Every screen's balance is the ledger's.
        QCOMPARE(balanceOf().balance, 0.5);
        // The bill has used up the fee, so naming its transaction no longer sets anything apart
        // and both ways of asking agree.
        QCOMPARE(balanceOf(Json{{"bookingTransactionId", billed->bookingTransactionId->toStdString()}}).balance, 0.5);
        QCOMPARE(balanceOf().eligibleFor.name, QStringLiteral("General Visit")); // seen today, within 30 days

        // The pharmacy hands it out.
        QVERIFY(put(QStringLiteral("general/updateOne"),
            Json{{"useModel", "Prescription"}, {"useUpdateWhere", visitId}, {"useData", {{"isPharmacyDone", true}}}}).value);
        // The status, payment and pharmacy marks were set by three separate requests. Reading the
        // visit again shows that none of them undid another.
        const auto booking = call(QStringLiteral("customize/multiPrescriptionList"), Json{{"patientId", patient}}, true);
        QVERIFY(booking.value);
        const Json seen = booking.value->at("data").at("todayAppointments").at(0);
        QCOMPARE(seen.at("appStatus"), Json("CHECKOUT"));
        QCOMPARE(seen.at("isPaymentDone"), Json(true));
        QCOMPARE(seen.at("isPharmacyDone"), Json(true));

        // The ledger: the fee, the bill, the payment and the fee used up.
        const auto ledger = call(QStringLiteral("general/getAll"),
            Json{{"useModel", "Transaction"}, {"useWhere", {{"patientId", patient}, {"status", 1}}}, {"useLimit", 20},
                {"usePage", 1}, {"useMessage", "Transaction"}},
            true);
        QVERIFY(ledger.value);
        QStringList entries;
        double sum = 0;
        for (const Json& t : ledger.value->at("data").at("docs")) {
            // QString::number drops needless decimals, so 100.0 is written as "100" and 700.5 as
            // "700.5".
            entries << str(t, "type") + u' ' + QString::number(t.at("amount").get<double>());
            // Debits add to what is owed and credits reduce it: 100 + 700.5 - 100 - 700 = 0.5.
            sum += (str(t, "type") == QLatin1String("CREDIT") ? -1 : 1) * t.at("amount").get<double>();
        }
        // Sorted so that the comparison does not depend on the order in which the service lists
        // the entries.
        entries.sort();
        QCOMPARE(entries, (QStringList{"CREDIT 100", "CREDIT 700", "DEBIT 100", "DEBIT 700.5"}));
        QCOMPARE(sum, 0.5);

        // The payments register lists both payments under the patient's name.
        const auto register_ = call(QStringLiteral("customize/getPayments"),
            Json{{"fromDate", today}, {"toDate", today}, {"prescriber", ""}, {"shift", ""}}, true);
        QVERIFY(register_.value);
        QStringList payments;
        // The register covers the whole clinic, so other patients' payments are skipped by id.
        for (const Json& p : register_.value->at("data").at("docs"))
            if (p.at("patientId").at("_id") == patient)
                payments << str(p.at("patientId"), "name") + u' ' + str(p.at("paymentMethod"), "valueName") + u' '
                        + QString::number(p.at("amount").get<double>());
        payments.sort();
        // Just the two credits appear. The bill and the used-up fee are debits and no money
        // changed hands for them.
        QCOMPARE(payments, (QStringList{"Kavya Menon Cash 100", "Kavya Menon Cash 700"}));

        // The repeat picker and the timeline hold today's visit, and only it.
        const Json repeatable = visitsOf(Json{{"status", 1}, {"appStatus", "CHECKOUT"}, {"isReviewOnly", false}}, 5);
        QCOMPARE(repeatable.size(), size_t(1));
        QCOMPARE(repeatable.at(0).at("_id"), Json(visitId));
        const Json timeline = visitsOf(Json{{"status", 1}, {"appStatus", "CHECKOUT"}}, 2000);
        QCOMPARE(timeline.size(), size_t(1));
        // Taken from the saved prescription, not from the patient's registration, which had no
        // medicines.
        QCOMPARE(timeline.at(0).at("medicines").at(0).at("medicine"), Json("Arsenicum Album 30"));

        // The payment slip names the patient and what was paid, as the ledger holds it.
        const auto slip = call(QStringLiteral("share/getPdf"),
            Json{{"entity", "PAYMENT_SLIP"}, {"entityId", visitId}, {"patientId", patient}, {"nowBalance", 0.5}}, true);
        QVERIFY(slip.value);
        const QString text = pdfText(*slip.value);
        QVERIFY2(text.contains(QStringLiteral("Kavya Menon")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Paid by Cash: Rs 700.00")), qPrintable(text));
        // Everything was paid in cash, so another method on the slip would not come from this
        // visit.
        QVERIFY2(!text.contains(QStringLiteral("UPI")), qPrintable(text));

    }

    // A visit's slips are its own: its patient, doctor and medicines, and
    // for a paid visit its bill and payment; a visit the clinic does not hold
    // is refused. In both editions.
    void slipsAreTheirOwnVisits()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        // Gives a date relative to today, so the queries follow the sample data whatever day the
        // test runs.
        const auto day = [](int offset) { return QDate::currentDate().addDays(offset).toString(Qt::ISODate).toStdString(); };
        const auto prints = call(QStringLiteral("general/getAll"),
            Json{{"useModel", "Prescription"}, {"useWhere", {{"appDate", {{"$gte", day(-7)}, {"$lte", day(0)}}}, {"appStatus", "CHECKOUT"}}},
                {"useLimit", 50}, {"usePage", 1}},
            true);
        QVERIFY(prints.value);
        QList<PrescriptionAndPatient> visits;
        // Keeps only visits whose first medicine has a name. The slip is searched for that name
        // later, and a search for empty text would succeed on any slip.
        for (const Json& doc : prints.value->at("data").at("docs")) {
            const PrescriptionAndPatient v = PrescriptionAndPatient::fromMap(doc);
            if (!v.medicines.isEmpty() && !v.medicines.first().medicine.isEmpty())
                visits << v;
        }
        // A refused slip gives empty text, which the check with an unknown visit relies on.
        const auto slipOf = [&](const char* entity, const QString& id) {
            const auto r = call(QStringLiteral("share/getPdf"),
                Json{{"entity", entity}, {"entityId", id.toStdString()}, {"patientId", ""}, {"nowBalance", 0}, {"sendEmail", false},
                    {"useThisEmail", ""}},
                true);
            return r.value ? pdfText(*r.value) : QString();
        };
        QVERIFY(visits.size() >= 2);
        // The check below requires that one slip does not contain the other patient's name, which
        // makes sense only if the names differ.
        QVERIFY(visits.at(0).patientId.name != visits.at(1).patientId.name);
        // Compares the two visits crosswise: with i at 0 the other is 1, and with i at 1 it is 0.
        for (int i = 0; i < 2; ++i) {
            const PrescriptionAndPatient& v = visits.at(i);
            const QString text = slipOf("MEDICINE_SLIP", v.id);
            QVERIFY2(text.contains(QStringLiteral("Patient: ") + v.patientId.name + QStringLiteral(" (Reg. No. ") + v.patientId.regNo),
                qPrintable(text));
            QVERIFY2(!text.contains(visits.at(1 - i).patientId.name), qPrintable(text));
            QVERIFY2(text.contains(v.medicines.first().medicine), qPrintable(text));
            QVERIFY2(text.contains(QStringLiteral("Prescriber: Dr. ")), qPrintable(text));
        }
        // The week must hold at least one paid visit, as an unpaid one has no payment to print.
        const auto paid = std::find_if(visits.cbegin(), visits.cend(), [](const auto& v) { return v.isPaymentDone; });
        QVERIFY(paid != visits.cend());
        const QString receipt = slipOf("PAYMENT_SLIP", paid->id);
        QVERIFY2(receipt.contains(paid->patientId.name) && receipt.contains(QStringLiteral("Paid by ")), qPrintable(receipt));
        // The payments register of the week lists that payment as the client reads it, under the patient's name.
        const auto register_ = call(QStringLiteral("customize/getPayments"),
            Json{{"fromDate", day(-7)}, {"toDate", day(0)}, {"prescriber", ""}, {"shift", ""}}, true);
        QVERIFY(register_.value);
        QList<AllTransactions> payments;
        // The client's parser throws on a field of the wrong kind. Catching it turns that into a
        // test failure that shows the parser's own message.
        try {
            payments = allTransactionsFromMap(register_.value->at("data").at("docs"));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QVERIFY(std::any_of(payments.cbegin(), payments.cend(), [&](const AllTransactions& t) { return t.patientId.name == paid->patientId.name; }));
        QVERIFY(slipOf("MEDICINE_SLIP", QStringLiteral("6681e0a1b2c3d4e5f6a7ffff")).isEmpty());
        // Read directly after the refusal, before another request replaces the stored answer. It
        // shows that the empty text came from a refusal and not from an empty slip.
        QCOMPARE(lastMessage(), QStringLiteral("NotAcceptableError: No such visit"));

        // The standard clinic's print list: two of today's visits, one paid.
        const SampleClinic::Account& standard = clinic->sampleAccounts().at(1);
        QVERIFY(!signIn(standard.regContact, standard.userContact, standard.password).isEmpty());
        // The standard edition names the visit in appId and the kind of slip in selectedType,
        // where the professional one uses entityId and entity.
        const auto printOf = [&](const char* type, const char* visit) {
            const auto r = call(QStringLiteral("share/getPdf"),
                Json{{"selectedId", ""}, {"selectedType", type}, {"useEmail", ""}, {"useContact", ""}, {"nowBalance", 0},
                    {"appId", visit}},
                true);
            return r.value ? pdfText(*r.value) : QString();
        };
        // Two visits of the same day are printed one after the other. Each slip must carry its own
        // patient's name and not the other's.
        const QString first = printOf("medicineSlip", "65f0a1b2c3d4e5f60718a001");
        const QString second = printOf("medicineSlip", "65f0a1b2c3d4e5f60718a002");
        QVERIFY2(first.contains(QStringLiteral("Gurpreet Kaur Sandhu")) && !first.contains(QStringLiteral("Rakesh")), qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("Rakesh Kumar Sharma")) && !second.contains(QStringLiteral("Gurpreet")), qPrintable(second));
        QVERIFY2(first.contains(QStringLiteral("Prescriber: Dr. Anil Mehra")), qPrintable(first));
        const QString receipt1 = printOf("paymentSlip", "65f0a1b2c3d4e5f60718a004");
        QVERIFY2(receipt1.contains(QStringLiteral("Amit Verma")) && receipt1.contains(QStringLiteral("Paid by ")), qPrintable(receipt1));
        // The refused slip above left its toast on the shared screen.
        d->host().toasts().closeAll();
    }

    // A slot is offered and booked only while it lies ahead: at 11:20 the
    // slots of the day that have begun are not, nor any of the day before;
    // later ones are, and so are all of a later free day.
    void passedSlotsAreNeitherOfferedNorBooked()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        // A Tuesday, as the clinic is closed on Sundays, whatever day this runs.
        QDate today = QDate::currentDate().addDays(7);
        // Moves to the Tuesday of that Monday-to-Sunday week: from a Monday one day forward, from
        // a Sunday five days back. Having started 7 days ahead, the result lies 2 to 8 days in the
        // future.
        today = today.addDays(Qt::Tuesday - today.dayOfWeek());
        // Sets the clinic's own clock and not the computer's, so which slots have passed is the
        // same at any hour the test runs.
        clinic->setNow(QDateTime(today, QTime(11, 20)));
        const std::string doctor = "65e0aa11bb22cc33dd44ef10";
        const auto iso = [](const QDate& day) { return day.toString(Qt::ISODate).toStdString(); };
        // Flattens the charts into one map from slot id to whether it can be booked. An id is the
        // start and end time, so 1130_1145 runs from 11:30 to 11:45. A failed request gives an
        // empty map.
        const auto slotsOn = [&](const QDate& day) {
            const auto r = call(QStringLiteral("customize/getSlots"),
                Json{{"appointDate", iso(day)}, {"prescriber", doctor}, {"selectedAppType", ""}, {"bookedBy", "STAFF"}}, true);
            QMap<QString, bool> active;
            if (r.value)
                for (const SlotChart& chart : slotChartFromMap(r.value->at("data")))
                    for (const TimeSlot& t : chart.timeSlots)
                        active.insert(t.id, t.isActive);
            return active;
        };
        // Books a slot without a fee or check-in, so that just the day and the slot decide whether
        // it is accepted.
        const auto book = [&](const QDate& day, const char* slot) {
            return call(QStringLiteral("customize/appointment"),
                Json{{"patientId", "66a1b2c3d4e5f6a7b8c90000"}, {"prescriber", doctor}, {"bookedFor", doctor}, {"appType", ""},
                    {"bookedBy", "STAFF"}, {"bookingFee", "0"}, {"isBookingAdjustable", false}, {"appDate", iso(day)},
                    {"slotId", slot}, {"entryType", "PLANNED"}, {"appStatus", "CONFIRMED"}, {"isSlotBooking", true},
                    {"paidAmount", 0}, {"paymentMethod", ""}, {"checkInNow", false}},
                true);
        };

        const QMap<QString, bool> todays = slotsOn(today);
        // The fallback is the opposite of what is expected, here and in the checks below, so a
        // slot that is absent from the answer fails instead of passing by chance.
        QCOMPARE(todays.value(QStringLiteral("1000_1015"), true), false);
        QCOMPARE(todays.value(QStringLiteral("1115_1130"), true), false); // under way
        // The first slot to start after 11:20.
        QCOMPARE(todays.value(QStringLiteral("1130_1145")), true);
        QCOMPARE(todays.value(QStringLiteral("1700_1715")), true);
        QCOMPARE(todays.value(QStringLiteral("1200_1215"), true), false); // booked
        const QMap<QString, bool> before = slotsOn(today.addDays(-1));
        // A list without slots would also have no active ones, so the next check needs this one
        // first.
        QVERIFY(!before.isEmpty());
        // keys(true) gives the ids whose value is true, so none of that day's slots may be on
        // offer.
        QCOMPARE(before.keys(true), QList<QString>());
        const QMap<QString, bool> after = slotsOn(today.addDays(3));
        QCOMPARE(after.keys(false), QList<QString>());

        // One slot began at 11:00 today. The other starts at 17:00 the day before: its hour is
        // later than 11:20, so it is refused only if the date is compared as well.
        for (const auto& [day, slot] : {std::pair{today, "1100_1115"}, std::pair{today.addDays(-1), "1700_1715"}}) {
            QVERIFY(!book(day, slot).value);
            QCOMPARE(lastStatus(), 406);
            QCOMPARE(lastMessage(), QStringLiteral("NotAcceptableError: Slot time has already passed"));
        }
        QVERIFY(book(today, "1130_1145").value);
        // Once booked, the slot is still listed but no longer active, like the 12:00 one above.
        QCOMPARE(slotsOn(today).value(QStringLiteral("1130_1145"), true), false);
        d->host().toasts().closeAll();
    }

    // The hostile mode changes what a clinic could have typed and keeps what
    // the client navigates by: ids and dates are the plain clinic's, and one
    // answer holds every kind of hostile text.
    void hostileModeVariesTextAndKeepsData()
    {
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        // Fetched before the mode is switched on, to have the plain answer to compare with.
        const auto plainRecords = call(QStringLiteral("customize/initialRecords"), Json::object(), true);
        clinic->setHostile(9);
        const auto records = call(QStringLiteral("customize/initialRecords"), Json::object(), true);
        QVERIFY(records.value);
        QVERIFY(plainRecords.value);
        const Json& plain = *plainRecords.value;

        // kept collects the names of protected fields that stayed the same. changed collects the
        // names of protected fields that did not, and for other fields the changed text itself.
        QStringList kept, changed;
        int sameText = 0;
        // Walks both answers side by side, led by the plain one, so a member or array element that
        // the hostile answer lacks makes at() throw. It is a std::function because the lambda has
        // to call itself. Array elements are judged under the name of their array.
        std::function<void(const Json&, const Json&, const std::string&)> compare =
            [&](const Json& h, const Json& p, const std::string& key) {
                if (p.is_object()) {
                    for (const auto& [k, v] : p.items())
                        compare(h.at(k), v, k);
                } else if (p.is_array()) {
                    for (size_t i = 0; i < p.size(); ++i)
                        compare(h.at(i), p.at(i), key);
                } else if (p.is_string()) {
                    const QString value = json::toQString(h.get<std::string>());
                    const bool same = value == json::toQString(p.get<std::string>());
                    // The client finds records, orders them and builds numbers by these fields, so
                    // they are kept apart from free text.
                    if (key == "_id" || key == "createdAt" || key == "countryCode")
                        (same ? kept : changed) << QString::fromStdString(key);
                    else if (!same)
                        changed << value;
                    else
                        ++sameText;
                } else {
                    // Numbers, booleans and nulls are not text, so they must stay exactly the
                    // same.
                    QVERIFY(h == p);
                }
            };
        compare(*records.value, plain, {});
        QVERIFY2(!changed.contains(QStringLiteral("_id")) && !changed.contains(QStringLiteral("createdAt"))
                && !changed.contains(QStringLiteral("countryCode")), "ids, dates and dial codes are kept");
        // Shows that ids really were compared; an answer without them would pass the check above.
        QVERIFY(kept.contains(QStringLiteral("_id")));
        // True if at least one changed text passes the test. Each kind below has to turn up
        // somewhere in this one answer.
        const auto any = [&](const std::function<bool(const QString&)>& test) {
            return std::any_of(changed.cbegin(), changed.cend(), test);
        };
        QVERIFY(any([](const QString& t) { return t.contains(QStringLiteral("<img src=http://127.0.0.2:9/x.png>")); }));
        QVERIFY(any([](const QString& t) { return t.contains(QStringLiteral("<b>")); }));
        // A right-to-left override and a null character in the same text. Finding the null shows
        // that the text was not cut off there on its way through JSON.
        QVERIFY(any([](const QString& t) { return t.contains(QChar(0x202E)) && t.contains(QChar(0)); }));
        // The character that decoders put in place of bytes they cannot read.
        QVERIFY(any([](const QString& t) { return t.contains(QChar::ReplacementCharacter); }));
        // Sizes count UTF-16 units. This one takes texts from 102,400 up to but not including
        // 1,048,576, and the next takes longer ones, so one text cannot serve for both.
        QVERIFY(any([](const QString& t) { return t.size() >= 100 * 1024 && t.size() < 1024 * 1024; }));
        QVERIFY(any([](const QString& t) { return t.size() >= 1024 * 1024; }));

        // The shared board is a Delta document nested 100,000 levels deep.
        const auto business = call(QStringLiteral("general/getOne"), Json{{"useModel", "BizInfo"}}, true);
        QVERIFY(business.value);
        const QString board = str(business.value->at("data"), "sharedBoard");
        QVERIFY(board.startsWith(QStringLiteral("[{\"insert\"")));
        // Each level opens with the same few characters, so counting them gives the depth without
        // parsing the nested text.
        QCOMPARE(board.count(QStringLiteral("{\"a\":")), qsizetype(SampleHostile::deltaDepth));
    }

    // Starts the built program as a separate process and talks to it through the client. Its exit
    // codes matter here: 2 for an unusable argument and 1 for a port it could not take.
    void programServesOnTheGivenPort()
    {
        QProcess bad;
        bad.start(QStringLiteral(QUELVO_SAMPLE_SERVICE), {QStringLiteral("not-a-port")});
        // With a bad argument the program must end by itself instead of starting to serve.
        QVERIFY(bad.waitForFinished(10000));
        QCOMPARE(bad.exitCode(), 2);

        // A free port, found here and then handed over: another program may
        // take it in between, so a refused port is tried again with another.
        quint16 port = 0;
        QProcess program;
        QByteArray output;
        for (int attempt = 0; attempt < 5; ++attempt) {
            {
                // Listening without a port number lets the system choose a free one. The probe is
                // closed at the end of this block, before the program starts, or the port would
                // still be taken.
                QTcpServer probe;
                QVERIFY(probe.listen(QHostAddress::LocalHost));
                port = probe.serverPort();
            }
            // Text from a failed attempt must not count as the greeting of the next one.
            output.clear();
            program.start(QStringLiteral(QUELVO_SAMPLE_SERVICE), {QString::number(port)});
            QVERIFY(program.waitForStarted(10000));
            // Waits until the program has either ended or printed both parts of its greeting.
            // Output arrives in pieces, so each check adds what is new to what came before.
            QVERIFY(d->waitFor([&] {
                output += program.readAllStandardOutput();
                return program.state() == QProcess::NotRunning
                    || (output.contains("Sample sign-ins") && output.contains("Sign-up and password-reset codes"));
            }));
            if (program.state() != QProcess::NotRunning)
                break;
            // Only the code for a refused port leads to another attempt; if the program ended for
            // another reason, the test fails here.
            QCOMPARE(program.exitCode(), 1);
        }
        // Also catches the case where all five attempts were refused.
        QVERIFY(program.state() == QProcess::Running);
        QVERIFY(output.contains("http://127.0.0.1:" + QByteArray::number(port) + "/"));
        // The program must print the same accounts that the clinic in this process holds, one per
        // line of contact, user contact and password.
        for (const SampleClinic::Account& a : clinic->sampleAccounts())
            QVERIFY(output.contains((a.regContact + ", " + a.userContact + ", " + a.password).toUtf8()));

        // From here on the client talks to the separate process. Its answers do not pass through
        // the handler set in init, so last no longer follows them and lastStatus and lastMessage
        // are of no use below.
        AppSettings s = AppSettings::current();
        s.serviceHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        AppSettings::override(s);
        const auto version = call(QStringLiteral("general/getSoftwareVersion"), Json::object());
        QVERIFY(version.value);
        QCOMPARE(str(version.value->at("data"), "softVersion"), QStringLiteral("1.0.0"));
        // The contact is free here as well, since the program has a clinic of its own.
        const auto otp = call(QStringLiteral("auth/createOtp"),
            Json{{"countryCode", "91"}, {"regContact", newContact.toStdString()}});
        QVERIFY(otp.value);
        const QByteArray code = str(otp.value->at("data"), "otp").toUtf8();
        // The log line comes through a pipe and may arrive after the HTTP answer, so it is waited
        // for. It must show the code too, which is how a person running the program learns it.
        QVERIFY(d->waitFor([&] {
            output += program.readAllStandardOutput();
            return output.contains("POST /zorvikHubPro/_api/auth/createOtp -> 200") && output.contains(code);
        }));
        // The program serves until it is stopped. Waiting for its end keeps the QProcess from
        // being destroyed while the process is still running.
        program.kill();
        program.waitForFinished(5000);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleService)
#include "tst_sample_service.moc"
