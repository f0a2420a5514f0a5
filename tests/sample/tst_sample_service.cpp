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

#include "dataModels/media.h"
#include "dataModels/prescription_patient.h"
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
#include <QProcess>
#include <QRegularExpression>
#include <QTcpServer>
#include <QtTest>
#include <QNetworkReply>
#include <QNetworkAccessManager>
#include <QImage>
#include <QBuffer>

using json::Json;
using testsupport::runTask;

namespace {

const QString login = QStringLiteral("/login");
const QString newContact = QStringLiteral("9812345678");

Json signInBody(const QString& regContact, const QString& user, const QString& password)
{
    return Json{{"deviceInfo", {{"devicePlatform", "Windows"}}}, {"loginType", "Admin"}, {"countryCode", "91"},
        {"regContact", regContact.toStdString()}, {"loginUserName", user.toStdString()},
        {"loginPassword", password.toStdString()}};
}

QString str(const Json& value, const char* key)
{
    const Json* v = json::member(value, key);
    return v && v->is_string() ? json::toQString(v->get<std::string>()) : QString();
}

} // namespace

class TstSampleService : public QObject {
    Q_OBJECT
    std::unique_ptr<ScreenDriver> d;
    std::unique_ptr<StandInService> service;
    std::unique_ptr<SampleClinic> clinic;
    StandInService::Answer last; // what the service last answered
    QStringList codes;           // one-time codes as the program would print them

    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }

    testsupport::TaskResult<Json> call(const QString& path, Json body, bool withToken = false)
    {
        return runTask(BasicApiProvider::jsonApi(path, QStringLiteral("POST"), std::move(body), withToken));
    }
    int lastStatus() const { return last.status; }
    QString lastMessage() const { return str(json::parse(last.body), "message"); }

    // Signs in through the client's REST client and keeps the session as the
    // sign-in screen does; the token, or empty when refused.
    QString signIn(const QString& regContact, const QString& user, const QString& password)
    {
        const auto r = call(QStringLiteral("auth/signIn"), signInBody(regContact, user, password));
        if (!r.value)
            return {};
        const QString token = str(*r.value, "data");
        StorageHelper::write(QStringLiteral("token"), token.toStdString());
        commonUtils::prepareBaseUrls();
        return token;
    }

    // Refused in the not-acceptable form: the client shows the text after the
    // prefix, keeps the user on the screen and the session open.
    bool refusedWith(const testsupport::TaskResult<Json>& r, const QString& text, int status = 406)
    {
        if (!r.finished || !r.failed() || lastStatus() != status)
            return false;
        if (lastMessage() != QStringLiteral("NotAcceptableError: ") + text)
            return false;
        d->settle();
        const bool shown = d->host().toasts().texts().contains(text);
        d->host().toasts().closeAll();
        return shown && d->router().currentRoute() == login && !gs().isSessionClosed();
    }

private slots:
    void initTestCase()
    {
        d = std::make_unique<ScreenDriver>(setUpBootShell, login);
        QVERIFY(d->isRunning());
    }

    void init()
    {
        service = std::make_unique<StandInService>();
        QVERIFY(service->start());
        AppSettings s = AppSettings::current();
        s.serviceHost = service->baseUrl().toString();
        AppSettings::override(s);
        clinic = std::make_unique<SampleClinic>();
        service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            last = clinic->handle(r);
            return last;
        });
        codes.clear();
        connect(clinic.get(), &SampleClinic::oneTimeCodeIssued, this,
            [this](const QString&, const QString&, const QString& code) { codes << code; });
        StorageHelper::eraseAll(StorageHelper::mainStoreName);
        gs().setIsSessionClosed(false);
        d->open(login);
        d->host().toasts().closeAll();
    }

    void cleanup()
    {
        QUELVO_VERIFY_NO_WARNINGS(*d);
        service.reset();
        clinic.reset();
        AppSettings::reset();
    }

    void cleanupTestCase() { d.reset(); }

    void signInOfEachEditionLoadsItsWorkspace_data()
    {
        QTest::addColumn<bool>("isV2");
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<QString>("dbName");
        QTest::newRow("professional") << true << BootStandIn::staffId << BootStandIn::dbName;
        QTest::newRow("standard") << false << V1StandIn::staffId << V1StandIn::dbName;
    }
    void signInOfEachEditionLoadsItsWorkspace()
    {
        QFETCH(bool, isV2);
        QFETCH(QString, staffId);
        QFETCH(QString, dbName);
        const auto& accounts = clinic->sampleAccounts();
        const auto account = std::find_if(accounts.begin(), accounts.end(), [&](const auto& a) { return a.isV2 == isV2; });
        QVERIFY(account != accounts.end());
        // The README's sample contacts pass the sign-in screen's own check.
        QCOMPARE(account->countryCode, QStringLiteral("91"));
        QVERIFY(phone::isMobileNumber(account->countryCode, account->regContact));

        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const QString token = signIn(account->regContact, account->userContact, account->password);
        QVERIFY2(!token.isEmpty(), qPrintable(lastMessage()));
        const auto request = service->lastRequest();
        QCOMPARE(request->path, QStringLiteral("/zorvikHubPro/_api/auth/signIn"));
        QVERIFY(!request->header("authorization"));

        const auto claims = jwt::claims(token);
        QVERIFY(claims);
        QCOMPARE(jwt::textClaim(*claims, "_id"), std::optional<QString>(staffId));
        QCOMPARE(jwt::textClaim(*claims, "newDbName"), std::optional<QString>(dbName));
        QCOMPARE(jwt::boolClaim(*claims, "isV2"), std::optional<bool>(isV2));
        const qint64 iat = jwt::issuedAt(*claims).value_or(0);
        QVERIFY(iat >= before && iat <= QDateTime::currentSecsSinceEpoch());
        QCOMPARE(gs().isV2(), isV2);

        // The start-up load of the edition's workspace goes through.
        service->clearRequests();
        const auto loaded = isV2 ? runTask(gs().fetchInitData()) : runTask(gc().fetchInitData());
        QVERIFY(loaded.value && *loaded.value);
        d->settle();
        QCOMPARE(d->router().currentRoute(), login);
        const QString base = isV2 ? QStringLiteral("/zorvikHubPro/_api/") : QStringLiteral("/zorvikHub/_api/");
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

    void refusedSignInsStayOnTheScreen_data()
    {
        // The sample clinics' contacts (professional 9876501234, standard
        // 9876543210; each staff member's user contact is the master contact).
        QTest::addColumn<QString>("regContact");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::newRow("wrong password") << "9876501234" << "9876501234" << "sample-pro!";
        QTest::newRow("the other clinic's password") << "9876501234" << "9876501234" << "sample-std";
        QTest::newRow("empty password") << "9876543210" << "9876543210" << "";
        QTest::newRow("unknown user contact") << "9876543210" << "9800000001" << "sample-std";
        QTest::newRow("unknown master contact") << "9812345678" << "9876543210" << "sample-std";
        QTest::newRow("user of the other clinic") << "9876543210" << "9876501234" << "sample-pro";
    }
    void refusedSignInsStayOnTheScreen()
    {
        QFETCH(QString, regContact);
        QFETCH(QString, user);
        QFETCH(QString, password);
        const auto r = call(QStringLiteral("auth/signIn"), signInBody(regContact, user, password));
        QVERIFY(refusedWith(r, QStringLiteral("Invalid contact or password")));
        QVERIFY(!StorageHelper::readText(QStringLiteral("token")));
    }

    void signUpThenResetPasswordThenSignIn()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        const Json contact{{"countryCode", "91"}, {"regContact", newContact.toStdString()}};

        // Only a mobile number that no clinic uses yet gets a code.
        QVERIFY(refusedWith(call(QStringLiteral("auth/createOtp"), Json{{"countryCode", "91"}, {"regContact", "1722234567"}}),
            QStringLiteral("Invalid mobile number")));
        QVERIFY(refusedWith(call(QStringLiteral("auth/createOtp"),
                                Json{{"countryCode", "91"}, {"regContact", pro.regContact.toStdString()}}),
            QStringLiteral("A clinic is already registered with this contact")));
        QVERIFY(codes.isEmpty());

        const auto otp = call(QStringLiteral("auth/createOtp"), contact);
        QVERIFY(otp.value);
        const QString code = str(otp.value->at("data"), "otp");
        const QString staffId = str(otp.value->at("data"), "_id");
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{6}$")).match(code).hasMatch());
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9a-f]{24}$")).match(staffId).hasMatch());
        QCOMPARE(codes, QStringList{code});

        const auto signUpBody = [&](const QString& entered, const char* name = "Asha Homoeo Care") {
            Json b{{"staffId", staffId.toStdString()}, {"businessName", name}, {"businessEmail", "asha@example.com"},
                {"businessAddress", "12 Mall Road"}, {"businessState", "Punjab"}, {"businessCountry", "India"},
                {"referralCode", ""}, {"countryCode", "91"}, {"regContact", newContact.toStdString()},
                {"otp", entered.toStdString()}};
            return b;
        };
        const QString wrong = code == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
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
        QCOMPARE(str(forgot.value->at("data"), "_id"), staffId);
        QCOMPARE(codes.last(), resetCode);

        const auto saveBody = [&](const QString& entered, const char* password, const char* confirm) {
            Json b{{"skipMiddleWare", true}, {"staffId", staffId.toStdString()}, {"resetPasswordNew", password},
                {"resetPasswordConfirm", confirm}, {"countryCode", "91"}, {"regContact", newContact.toStdString()},
                {"otp", entered.toStdString()}};
            return b;
        };
        const QString path = QStringLiteral("auth/saveForgotPassword");
        const QString wrongReset = resetCode == QLatin1String("000000") ? QStringLiteral("111111") : QStringLiteral("000000");
        QVERIFY(refusedWith(call(path, saveBody(wrongReset, "asha-care", "asha-care")), QStringLiteral("Invalid or expired OTP")));
        // Password mistakes leave the code for another try.
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "asha-care", "asha-cure")), QStringLiteral("Passwords do not match")));
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "asha", "asha")),
            QStringLiteral("Password must be at least 6 characters")));
        const auto saved = call(path, saveBody(resetCode, "asha-care", "asha-care"));
        QVERIFY(saved.value);
        QCOMPARE(str(*saved.value, "message"), QStringLiteral("Password updated successfully"));
        QVERIFY(refusedWith(call(path, saveBody(resetCode, "other-pass", "other-pass")), QStringLiteral("Invalid or expired OTP")));

        // The new clinic signs in to the professional edition.
        const QString token = signIn(newContact, newContact, QStringLiteral("asha-care"));
        QVERIFY2(!token.isEmpty(), qPrintable(lastMessage()));
        const auto claims = jwt::claims(token);
        QCOMPARE(jwt::textClaim(*claims, "_id"), std::optional<QString>(staffId));
        QCOMPARE(jwt::boolClaim(*claims, "isV2"), std::optional<bool>(true));
        QCOMPARE(jwt::textClaim(*claims, "newDbName"), std::optional<QString>(QStringLiteral("clinic_sample_01")));
        QVERIFY(gs().isV2());
    }

    void wrongCodesUseUpTheCode()
    {
        const SampleClinic::Account& std1 = clinic->sampleAccounts().at(1);
        const Json forgot{{"skipMiddleWare", true}, {"countryCode", "91"}, {"regContact", std1.regContact.toStdString()},
            {"staffContact", std1.userContact.toStdString()}};
        const auto sent = call(QStringLiteral("auth/createForgotOtp"), forgot);
        QVERIFY(sent.value);
        const QString code = str(sent.value->at("data"), "otp");
        QCOMPARE(str(sent.value->at("data"), "_id"), V1StandIn::staffId);
        const auto save = [&](const QString& entered) {
            return call(QStringLiteral("auth/saveForgotPassword"),
                Json{{"skipMiddleWare", true}, {"staffId", std1.staffId.toStdString()},
                    {"resetPasswordNew", "new-secret"}, {"resetPasswordConfirm", "new-secret"}, {"countryCode", "91"},
                    {"regContact", std1.regContact.toStdString()}, {"otp", entered.toStdString()}});
        };
        // Five wrong guesses, then even the right code is refused.
        for (int i = 0; i < 5; ++i) {
            const QString guess = QStringLiteral("%1").arg((code.toInt() + 1 + i) % 1000000, 6, 10, QLatin1Char('0'));
            QVERIFY(refusedWith(save(guess), QStringLiteral("Invalid or expired OTP")));
        }
        QVERIFY(refusedWith(save(code), QStringLiteral("Invalid or expired OTP")));
        QVERIFY(signIn(std1.regContact, std1.userContact, QStringLiteral("new-secret")).isEmpty());
        QVERIFY(!signIn(std1.regContact, std1.userContact, std1.password).isEmpty());
    }

    void signedInPathsNeedAnIssuedToken()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        const Json staffQuery{{"useModel", "BizStaff"}, {"useWhere", {{"_id", pro.staffId.toStdString()}}}};

        // A token of the right shape that the service never issued ends the session.
        const Json claims{{"_id", pro.staffId.toStdString()}, {"newDbName", pro.dbName.toStdString()}, {"isV2", true},
            {"iat", QDateTime::currentSecsSinceEpoch() - 100}};
        StorageHelper::write(QStringLiteral("token"), testsupport::makeToken(claims).toStdString());
        commonUtils::prepareBaseUrls();
        QVERIFY(!call(QStringLiteral("general/getOne"), staffQuery, true).value);
        QCOMPARE(lastStatus(), 401);
        QCOMPARE(lastMessage(), QStringLiteral("Invalid Token"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QLatin1String("/network-issue"); }));
        QVERIFY(gs().isSessionClosed());
        QVERIFY(!StorageHelper::readText(QStringLiteral("token")));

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
        const auto changed = call(QStringLiteral("auth/changePassword"), change, true);
        QVERIFY(changed.value);
        QVERIFY(signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        const QString second = signIn(pro.regContact, pro.userContact, QStringLiteral("fresh-pass"));
        QVERIFY(!second.isEmpty());

        // After logging out the token no longer opens anything.
        QVERIFY(call(QStringLiteral("auth/logOut"), Json{{"skipMiddleWare", true}}, true).value);
        QVERIFY(!call(QStringLiteral("general/getOne"), staffQuery, true).value);
        QCOMPARE(lastStatus(), 401);
        QVERIFY(d->waitFor([&] { return gs().isSessionClosed(); }));
    }

    void uploadsAreServedBackUnderTheMediaAddress()
    {
        const SampleClinic::Account& pro = clinic->sampleAccounts().at(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(12, 9, QImage::Format_RGB32).save(&buffer, "PNG");

        const auto stored = runTask(commonUtils::serverImageUpload(QStringLiteral("documents"), png, QStringLiteral("image/png")));
        QVERIFY(stored.value);
        QVERIFY(!stored.value->isEmpty());
        QNetworkAccessManager nam;
        std::unique_ptr<QNetworkReply> reply(nam.get(QNetworkRequest(QUrl(commonUtils::prepareMediaPath(QStringLiteral("documents"), *stored.value)))));
        QTRY_VERIFY(reply->isFinished());
        QCOMPARE(reply->readAll(), png);

        // A name that is not one path segment is refused and stores nothing.
        const Json bad{{"fileName", "../token.json"}, {"fileData", png.toBase64().toStdString()}};
        QVERIFY(!call(QStringLiteral("general/media/documents"), bad, true).value);
    }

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
        QCOMPARE(Patient::fromMap(data.at("patientInfo")).id, QString::fromStdString(patient));
        QVERIFY(!PrescriptionAndPatient::fromMap(data.at("lastAppointInfo")).medicines.isEmpty());

        auto list = [&](const char* model, Json where) {
            where["patientId"] = patient;
            const auto r = call(QStringLiteral("general/getAll"),
                Json{{"useModel", model}, {"useWhere", where}, {"useLimit", 500}, {"usePage", 1}}, true);
            return r.value ? r.value->at("data").at("docs") : Json();
        };
        const Json before = list("Media", Json{{"entryType", "Before"}, {"status", 1}});
        QCOMPARE(consultCore::groupByDay(mediaFromMap(before)).size(), 2);
        QVERIFY(call(QStringLiteral("general/insertOne"),
            Json{{"useModel", "Media"}, {"useWhere", Json::object()},
                {"useData", Json{{"profileImage", "page.png"}, {"patientId", patient}, {"entryType", "Writing"},
                                {"mediaDate", QDate::currentDate().toString(Qt::ISODate).toStdString()}}}}, true).value);
        const Json pages = list("Media", Json{{"entryType", "Writing"}, {"status", 1}});
        QCOMPARE(pages.size(), size_t(1));
        QVERIFY(call(QStringLiteral("general/updateOne"),
            Json{{"useModel", "Media"}, {"useUpdateWhere", pages.at(0).at("_id")}, {"useData", Json{{"status", 0}}}}, true).value);
        QCOMPARE(list("Media", Json{{"entryType", "Writing"}, {"status", 1}}).size(), size_t(0));

        const size_t visits = list("Prescription", Json{{"status", 1}, {"appStatus", "CHECKOUT"}}).size();
        QVERIFY(visits > 0);
        QVERIFY(call(QStringLiteral("customize/savePrescription"),
            Json{{"appointId", ""}, {"medicines", Json::array()}, {"medicineDays", "15"}, {"isReviewOnly", true},
                {"patientInformation", Json{{"patientId", patient}, {"complaints", R"([{"insert":"Better\n"}])"}}}}, true).value);
        QCOMPARE(list("Prescription", Json{{"status", 1}, {"appStatus", "CHECKOUT"}}).size(), visits + 1);
    }

    // The hostile mode changes what a clinic could have typed and keeps what
    // the client navigates by: ids and dates are the plain clinic's, and one
    // answer holds every kind of hostile text.
    void hostileModeVariesTextAndKeepsData()
    {
        const SampleClinic::Account pro = clinic->sampleAccounts().value(0);
        QVERIFY(!signIn(pro.regContact, pro.userContact, pro.password).isEmpty());
        const auto plainRecords = call(QStringLiteral("customize/initialRecords"), Json::object(), true);
        clinic->setHostile(9);
        const auto records = call(QStringLiteral("customize/initialRecords"), Json::object(), true);
        QVERIFY(records.value);
        QVERIFY(plainRecords.value);
        const Json& plain = *plainRecords.value;

        QStringList kept, changed;
        int sameText = 0;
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
                    if (key == "_id" || key == "createdAt" || key == "countryCode")
                        (same ? kept : changed) << QString::fromStdString(key);
                    else if (!same)
                        changed << value;
                    else
                        ++sameText;
                } else {
                    QVERIFY(h == p);
                }
            };
        compare(*records.value, plain, {});
        QVERIFY2(!changed.contains(QStringLiteral("_id")) && !changed.contains(QStringLiteral("createdAt"))
                && !changed.contains(QStringLiteral("countryCode")), "ids, dates and dial codes are kept");
        QVERIFY(kept.contains(QStringLiteral("_id")));
        const auto any = [&](const std::function<bool(const QString&)>& test) {
            return std::any_of(changed.cbegin(), changed.cend(), test);
        };
        QVERIFY(any([](const QString& t) { return t.contains(QStringLiteral("<img src=http://127.0.0.2:9/x.png>")); }));
        QVERIFY(any([](const QString& t) { return t.contains(QStringLiteral("<b>")); }));
        QVERIFY(any([](const QString& t) { return t.contains(QChar(0x202E)) && t.contains(QChar(0)); }));
        QVERIFY(any([](const QString& t) { return t.contains(QChar::ReplacementCharacter); }));
        QVERIFY(any([](const QString& t) { return t.size() >= 100 * 1024 && t.size() < 1024 * 1024; }));
        QVERIFY(any([](const QString& t) { return t.size() >= 1024 * 1024; }));

        // The shared board is a Delta document nested 100,000 levels deep.
        const auto business = call(QStringLiteral("general/getOne"), Json{{"useModel", "BizInfo"}}, true);
        QVERIFY(business.value);
        const QString board = str(business.value->at("data"), "sharedBoard");
        QVERIFY(board.startsWith(QStringLiteral("[{\"insert\"")));
        QCOMPARE(board.count(QStringLiteral("{\"a\":")), qsizetype(SampleHostile::deltaDepth));
    }

    void programServesOnTheGivenPort()
    {
        QProcess bad;
        bad.start(QStringLiteral(QUELVO_SAMPLE_SERVICE), {QStringLiteral("not-a-port")});
        QVERIFY(bad.waitForFinished(10000));
        QCOMPARE(bad.exitCode(), 2);

        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            port = probe.serverPort();
        }
        QProcess program;
        program.start(QStringLiteral(QUELVO_SAMPLE_SERVICE), {QString::number(port)});
        QVERIFY(program.waitForStarted(10000));
        QByteArray output;
        QVERIFY(d->waitFor([&] {
            output += program.readAllStandardOutput();
            return output.contains("Sample sign-ins") && output.contains("Sign-up and password-reset codes");
        }, 10000));
        QVERIFY(output.contains("http://127.0.0.1:" + QByteArray::number(port) + "/"));
        for (const SampleClinic::Account& a : clinic->sampleAccounts())
            QVERIFY(output.contains((a.regContact + ", " + a.userContact + ", " + a.password).toUtf8()));

        AppSettings s = AppSettings::current();
        s.serviceHost = QStringLiteral("http://127.0.0.1:%1/").arg(port);
        AppSettings::override(s);
        const auto version = call(QStringLiteral("general/getSoftwareVersion"), Json::object());
        QVERIFY(version.value);
        QCOMPARE(str(version.value->at("data"), "softVersion"), QStringLiteral("1.0.0"));
        const auto otp = call(QStringLiteral("auth/createOtp"),
            Json{{"countryCode", "91"}, {"regContact", newContact.toStdString()}});
        QVERIFY(otp.value);
        const QByteArray code = str(otp.value->at("data"), "otp").toUtf8();
        QVERIFY(d->waitFor([&] {
            output += program.readAllStandardOutput();
            return output.contains("POST /zorvikHubPro/_api/auth/createOtp -> 200") && output.contains(code);
        }));
        program.kill();
        program.waitForFinished(5000);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstSampleService)
#include "tst_sample_service.moc"
