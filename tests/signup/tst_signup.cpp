// Registering a clinic through the three sign-up screens of the real route
// table, against the stand-in service over HTTP: the code request, the code
// check, the clinic form, and the way back to "/login".
#include "AppFixture.h"
#include "framework/ToastCenter.h"
#include "modules/_auth/signUpForm/SignUpFormController.h"
#include "modules/_auth/signUpInit/SignUpInitController.h"
#include "modules/_auth/signUpOtp/SignUpOtpController.h"

#include <QSignalSpy>

using Answer = StandInService::Answer;

namespace {

const QString initRoute = QStringLiteral("/login/sign-up-init");
const QString otpRoute = QStringLiteral("/login/sign-up-init/sign-up-otp");
// Each route extends the one before it by a segment, so the clinic form lies under the code
// screen, which lies under the first screen and "/login".
const QString formRoute = QStringLiteral("/login/sign-up-init/sign-up-otp/sign-up-form");
// The first segment must match the `v2Segment` that initTestCase() sets, or the requests would
// miss the prepared answers.
const QString createOtpPath = QStringLiteral("/zorvikHubPro/_api/auth/createOtp");
const QString signUpPath = QStringLiteral("/zorvikHubPro/_api/auth/signUp");

// Six digits, because the code screen submits by itself at the sixth.
const QString sentCode = QStringLiteral("482913");
const QString newStaffId = QStringLiteral("66a1b2c3d4e5f60718293a4b");

// A complete answer to the code request. The failure rows start from it and remove or blank a
// single value, so that value alone explains the refusal.
json::Json codeAnswer()
{
    json::Json data = json::Json::object();
    data["otp"] = sentCode.toStdString();
    data["_id"] = newStaffId.toStdString();
    json::Json answer = json::Json::object();
    answer["message"] = "OTP created";
    answer["data"] = data;
    return answer;
}

// An answer without `data`, which is enough for a refusal and also for a successful sign-up, where
// only the message is used.
json::Json message(const char* text)
{
    json::Json answer = json::Json::object();
    answer["message"] = text;
    return answer;
}

} // namespace

// One program and one service serve all tests here, so whatever a test leaves behind is seen by
// the next unless init() resets it: the recorded requests, the code, the staff id, the button
// state, the open screen, the toasts and the warnings.
class TstSignUp : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    std::unique_ptr<ScreenDriver> d;
    StandInService service;
    // Borrowed from the running program and not owned; set once in initTestCase().
    GlobalStateController* state = nullptr;

    // Waits for the view and takes the controller from its `controller` property. The result is
    // null when the view never appears or its controller has another type, so callers check it
    // before use.
    template <class C> C* controllerOf(const QString& view)
    {
        QQuickItem* item = d->waitForItem(view);
        return item ? qobject_cast<C*>(item->property("controller").value<QObject*>()) : nullptr;
    }
    ToastCenter& toasts() { return d->host().toasts(); }
    // Looks only at the toasts the centre holds at this moment, and the text and the kind must
    // match in the same row. init() closes older toasts, so a match belongs to the current test.
    bool toastShown(const QString& text, const QString& kind)
    {
        ToastCenter& t = toasts();
        for (int i = 0; i < t.rowCount(); ++i) {
            const QModelIndex index = t.index(i);
            if (t.data(index, ToastCenter::TextRole).toString() == text
                && t.data(index, ToastCenter::KindRole).toString() == kind)
                return true;
        }
        return false;
    }
    bool onRoute(const QString& route)
    {
        return d->waitFor([&] { return d->router().currentRoute() == route; });
    }
    // The "fail" state ends by itself; false means that it was still there after four seconds.
    bool backToIdle()
    {
        return d->waitFor([&] { return state->buttonState() == QLatin1String("idle"); }, 4000);
    }

    // The first screen, opened from the sign-in screen, with a number typed
    // and its country chosen.
    SignUpInitController* openFirstScreen(const QString& number, const QString& iso = QStringLiteral("IN"))
    {
        d->go(initRoute);
        auto* c = controllerOf<SignUpInitController>(QStringLiteral("signUpInitView"));
        if (!c)
            return nullptr;
        // The country is set before any typing, so the number is entered under the country it
        // belongs to.
        c->phoneInput()->setIsoCode(iso);
        // An empty number leaves the field untouched, for tests that do their own typing.
        if (!number.isEmpty() && !d->type(QStringLiteral("signup-phone-field"), number))
            return nullptr;
        return c;
    }

    // The clinic form as the code screen opens it, for checks of the form alone.
    SignUpFormController* openFormDirectly(const QString& countryCode = QStringLiteral("91"))
    {
        // The code and the staff id must both be set before the route opens, or the router leads
        // back to "/login" instead of showing the form.
        state->setOtp(sentCode);
        state->setStaffId(newStaffId);
        d->go(formRoute, QVariantMap{{"countryCode", countryCode}, {"regContact", "9876543210"}, {"otp", sentCode}});
        return controllerOf<SignUpFormController>(QStringLiteral("signUpFormView"));
    }

    void fillClinic(FormModel* form, bool withEmail = true)
    {
        QVERIFY(d->type(QStringLiteral("businessName"), QStringLiteral("Sunrise Homeo Clinic")));
        // Without the e-mail every other entry filled in here is still made, so a refusal can only
        // come from the e-mail that the caller types or leaves out.
        if (withEmail)
            QVERIFY(d->type(QStringLiteral("businessEmail"), QStringLiteral("care@sunrise.in")));
        QVERIFY(d->type(QStringLiteral("businessAddress"), QStringLiteral("12 Mall Road")));
        // The kind follows the calling code: "91" gives a drop-down, while others give a text
        // field that can be typed into. The country is not filled in here; it is preset for India
        // and typed by the caller otherwise.
        if (form->kind(QStringLiteral("businessState")) == QLatin1String("dropdown"))
            form->setValue(QStringLiteral("businessState"), QStringLiteral("Punjab")); // as the drop-down does
        else
            QVERIFY(d->type(QStringLiteral("businessState"), QStringLiteral("Kent")));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(fixture::openStorage(dir));
        d = fixture::start(false, {}, QStringLiteral("/login"));
        QVERIFY(d->isRunning());
        QVERIFY(service.start());
        // The host can be changed after the program has started, because requests are sent only
        // later, from within the tests.
        AppSettings settings = AppSettings::current();
        settings.serviceHost = service.baseUrl().toString();
        settings.v2Segment = QStringLiteral("zorvikHubPro");
        AppSettings::override(settings);
        state = GlobalStateController::find();
        QVERIFY(state);
    }

    void cleanupTestCase()
    {
        // The program ends before the settings are put back and the storage it uses is closed.
        d.reset();
        AppSettings::reset();
        StorageHelper::close();
    }

    void init()
    {
        // Tests count requests from zero, so those of the test before have to go.
        service.reset();
        state->setOtp(QString());
        state->setStaffId(QString());
        state->setButtonState(QStringLiteral("idle"));
        d->open(QStringLiteral("/login"));
        // Toasts and warnings are cleared after "/login" has opened, so that nothing raised by
        // leaving the previous test's screen is held against the next one.
        toasts().closeAll();
        d->clearWarnings();
    }

    void cleanup() { QUELVO_VERIFY_NO_WARNINGS(*d); }

    // ---- the whole flow ----

    void signUpEndsOnSignInWithTheExactRequests_data()
    {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("callingCode");
        QTest::addColumn<QString>("stateKind");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("stateName");
        QTest::newRow("India: state list, country set") << "IN" << "9876543210" << "91" << "dropdown" << "India"
                                                        << "Punjab";
        // An empty country in the row means that the form presets none, so the test types "United
        // Kingdom" itself.
        QTest::newRow("elsewhere: typed state and country") << "GB" << "7400123456" << "44" << "text" << ""
                                                            << "Kent";
    }
    void signUpEndsOnSignInWithTheExactRequests()
    {
        QFETCH(QString, iso);
        QFETCH(QString, number);
        QFETCH(QString, callingCode);
        QFETCH(QString, stateKind);
        QFETCH(QString, country);
        QFETCH(QString, stateName);
        service.answer("POST", createOtpPath, Answer::json(codeAnswer()));
        service.answer("POST", signUpPath, Answer::json(message("Clinic registered, sign in to continue")));

        // Screen 1: the master contact.
        QVERIFY(openFirstScreen(number, iso));
        QVERIFY(d->click(QStringLiteral("sendOtpButton")));
        QVERIFY(onRoute(otpRoute));
        QCOMPARE(service.requests(createOtpPath).size(), 1);
        // The body is compared as text, which also fixes the order of the keys and rules out extra
        // ones.
        QCOMPARE(service.lastRequest(createOtpPath)->bodyText(),
            QStringLiteral(R"({"countryCode":"%1","regContact":"%2"})").arg(callingCode, number));
        QVERIFY(toastShown(QStringLiteral("OTP sent to WhatsApp"), QStringLiteral("success")));
        QCOMPARE(state->otp(), sentCode);
        QCOMPARE(state->staffId(), newStaffId);
        const QVariantMap contact{{"countryCode", callingCode}, {"regContact", number}};
        // The code is not among the arguments handed to the second screen; it is kept in the
        // global state only.
        QCOMPARE(d->router().arguments(), contact);

        // Screen 2 opens with the keyboard in the code; the sixth digit
        // submits the code by itself.
        QTRY_COMPARE(d->window()->activeFocusItem() ? d->window()->activeFocusItem()->objectName() : QString(),
            QStringLiteral("otpFieldInput"));
        d->typeText(sentCode);
        QVERIFY(onRoute(formRoute));

        // Screen 3: the state and country follow the master contact's country.
        auto* c = controllerOf<SignUpFormController>(QStringLiteral("signUpFormView"));
        QVERIFY(c);
        FormModel* form = c->form();
        QCOMPARE(c->isIndia(), iso == QLatin1String("IN"));
        QCOMPARE(form->kind(QStringLiteral("businessState")), stateKind);
        QCOMPARE(form->value(QStringLiteral("businessCountry")).toString(), country);
        QQuickItem* stateInput = d->item(QStringLiteral("businessState"));
        QVERIFY(stateInput);
        if (stateKind == QLatin1String("dropdown")) {
            QCOMPARE(stateInput->property("count").toInt(), int(state->stateDropdown().size()));
            // The first entry is checked as well as the count, so a list of the right length with
            // the wrong contents or order would fail.
            QCOMPARE(form->options(QStringLiteral("businessState")).first().toMap().value("value"),
                QVariant(QStringLiteral("Andaman and Nicobar Islands")));
        } else {
            QVERIFY(stateInput->inherits("QQuickTextInput"));
        }
        fillClinic(form);
        if (country.isEmpty())
            QVERIFY(d->type(QStringLiteral("businessCountry"), QStringLiteral("United Kingdom")));
        QVERIFY(d->click(QStringLiteral("signUpButton")));

        QVERIFY(onRoute(QStringLiteral("/login")));
        QCOMPARE(service.requests(signUpPath).size(), 1);
        // The referral code is sent as an empty string although nobody typed one. The staff id and
        // the code come from the first answer, and the contact is the one typed on the first
        // screen.
        QCOMPARE(service.lastRequest(signUpPath)->bodyText(),
            QStringLiteral(R"({"staffId":"%1","businessName":"Sunrise Homeo Clinic","businessEmail":"care@sunrise.in",)"
                           R"("businessAddress":"12 Mall Road","businessState":"%2","businessCountry":"%3",)"
                           R"("referralCode":"","countryCode":"%4","regContact":"%5","otp":"%6"})")
                .arg(newStaffId, stateName, country.isEmpty() ? QStringLiteral("United Kingdom") : country,
                    callingCode, number, sentCode));
        QVERIFY(toastShown(QStringLiteral("Clinic registered, sign in to continue"), QStringLiteral("success")));
        // The new owner has no password yet: "Forgot Password?" stands out.
        QCOMPARE(d->router().arguments().value(QStringLiteral("signedUp")), QVariant(true));
        QCOMPARE(d->item(QStringLiteral("forgotPasswordButton"))->property("flat").toBool(), false);

        // The sign-up state is spent: the later screens lead back to sign-in.
        QVERIFY(state->otp().isEmpty());
        QVERIFY(state->staffId().isEmpty());
        // With the code and the id cleared, the valid contact arguments alone must not open the
        // code screen again.
        d->go(otpRoute, contact);
        QVERIFY(onRoute(QStringLiteral("/login")));
    }

    // ---- screen 1 ----

    void anInvalidContactSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("fieldMessage");
        QTest::newRow("short") << "98765" << "Invalid mobile phone number";
        QTest::newRow("Indian fixed line") << "1123456789" << "Invalid mobile phone number";
        // The "\b" stands for a press of Backspace: "9" is typed and then erased, so the field is
        // empty but edited and shows its message.
        QTest::newRow("typed, then emptied") << "9\b" << "This field is required";
    }
    void anInvalidContactSendsNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, fieldMessage);
        QVERIFY(openFirstScreen(QString()));
        for (const QChar ch : typed) {
            if (ch == QLatin1Char('\b'))
                d->key(Qt::Key_Backspace);
            else
                QVERIFY(d->type(QStringLiteral("signup-phone-field"), QString(ch)));
        }
        QTRY_COMPARE(d->item(QStringLiteral("signup-phone-field-error"))->property("text").toString(), fieldMessage);

        QVERIFY(d->click(QStringLiteral("sendOtpButton")));
        QVERIFY(toastShown(QStringLiteral("Invalid Contact"), QStringLiteral("error")));
        // Read right after the click, before the button returns to idle on its own. A bad contact
        // gives "fail" and a toast, while the incomplete clinic form leaves the button idle.
        QCOMPARE(state->buttonState(), QStringLiteral("fail"));
        QVERIFY(backToIdle());
        QCOMPARE(d->router().currentRoute(), initRoute);
        QVERIFY(service.requests().isEmpty());
        QVERIFY(state->staffId().isEmpty());
    }

    void aFailedCodeRequestKeepsTheScreen_data()
    {
        QTest::addColumn<Answer>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << Answer::json(message("NotAcceptableError: Contact already registered"), 406)
                                 << "Contact already registered";
        json::Json noId = codeAnswer();
        // The answer still carries a code. It must not be kept without the id, so the checks below
        // expect both to be empty.
        noId["data"].erase("_id");
        QTest::newRow("answer without an id") << Answer::json(noId) << "Something Went Wrong";
        json::Json nullCode = codeAnswer();
        nullCode["data"]["otp"] = nullptr;
        QTest::newRow("answer with a null code") << Answer::json(nullCode) << "Something Went Wrong";
    }
    void aFailedCodeRequestKeepsTheScreen()
    {
        QFETCH(Answer, answer);
        QFETCH(QString, toast);
        service.answer("POST", createOtpPath, answer);
        auto* c = openFirstScreen(QStringLiteral("9876543210"));
        QVERIFY(c);
        QVERIFY(d->click(QStringLiteral("sendOtpButton")));
        QVERIFY(d->waitFor([&] { return toastShown(toast, QStringLiteral("error")); }));
        // Waited for separately, since the toast alone does not show that the controller has
        // finished with the request.
        QVERIFY(d->waitFor([&] { return !c->isBusy(); }));
        QCOMPARE(state->buttonState(), QStringLiteral("fail"));
        QVERIFY(backToIdle());
        QCOMPARE(d->router().currentRoute(), initRoute);
        QVERIFY(state->otp().isEmpty());
        QVERIFY(state->staffId().isEmpty());
        // The number stays in the field, so the user can send it again without retyping.
        QCOMPARE(c->phoneInput()->number(), QStringLiteral("9876543210"));
    }

    void aSecondSendWhileOneRunsDoesNothing()
    {
        service.answer("POST", createOtpPath, Answer::json(codeAnswer()).after(std::chrono::milliseconds(300)));
        auto* c = openFirstScreen(QStringLiteral("9876543210"));
        QVERIFY(c);
        // Calling the controller directly tests its own guard against a second send, independently
        // of the input being disabled on the screen.
        c->saveFormData();
        QVERIFY(c->isBusy());
        QVERIFY(!d->item(QStringLiteral("signup-phone-field"))->isEnabled());
        c->saveFormData();
        QVERIFY(onRoute(otpRoute));
        QCOMPARE(service.requests(createOtpPath).size(), 1);
    }

    // ---- screen 2 ----

    void theCodeIsCheckedBeforeGoingOn_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("pressVerify");
        QTest::addColumn<QString>("toast");
        QTest::addColumn<QString>("buttonState");
        QTest::newRow("nothing typed") << "" << true << "Please enter OTP" << "idle";
        QTest::newRow("four digits") << "4829" << true << "Please enter complete OTP" << "idle";
        // No press is needed in this row, since the sixth digit submits. Only a complete but wrong
        // code leads to "fail" and a shake; too few digits give a toast and leave the button idle.
        QTest::newRow("wrong code, sixth digit") << "111111" << false << "Incorrect OTP code" << "fail";
    }
    void theCodeIsCheckedBeforeGoingOn()
    {
        QFETCH(QString, typed);
        QFETCH(bool, pressVerify);
        QFETCH(QString, toast);
        QFETCH(QString, buttonState);
        state->setOtp(sentCode);
        state->setStaffId(newStaffId);
        const QVariantMap contact{{"countryCode", "91"}, {"regContact", "9876543210"}};
        d->go(otpRoute, contact);
        auto* c = controllerOf<SignUpOtpController>(QStringLiteral("signUpOtpView"));
        QVERIFY(c);
        QSignalSpy shakes(c, &SignUpOtpController::shake);
        if (!typed.isEmpty())
            QVERIFY(d->type(QStringLiteral("otpField"), typed));
        if (pressVerify)
            QVERIFY(d->click(QStringLiteral("verifyButton")));
        QVERIFY(d->waitFor([&] { return toastShown(toast, QStringLiteral("error")); }));
        QCOMPARE(state->buttonState(), buttonState);
        QCOMPARE(shakes.size(), buttonState == QLatin1String("fail") ? 1 : 0);
        QCOMPARE(d->router().currentRoute(), otpRoute);

        // The user corrects the code and goes on, the master contact with them.
        QVERIFY(backToIdle());
        // Focus may have moved to the button, so it is put back before erasing. As many Backspaces
        // follow as digits were typed: 0, 4 or 6.
        d->waitForItem(QStringLiteral("otpField"))->forceActiveFocus();
        for (int i = 0; i < typed.size(); ++i)
            d->key(Qt::Key_Backspace);
        d->typeText(sentCode);
        QVERIFY(onRoute(formRoute));
        QVariantMap handedOn = contact;
        handedOn.insert(QStringLiteral("otp"), sentCode);
        // The code screen received two arguments and hands on three, with the checked code added.
        QCOMPARE(d->router().arguments(), handedOn);
        // The code is compared with the one in the global state, so neither a wrong nor a right
        // entry sends a request.
        QVERIFY(service.requests().isEmpty());
    }

    void laterScreensNeedASignUpUnderWay_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("code screen") << otpRoute;
        QTest::newRow("clinic form") << formRoute;
    }
    void laterScreensNeedASignUpUnderWay()
    {
        QFETCH(QString, route);
        // A code from an abandoned run is no sign-up without its id.
        state->setOtp(sentCode);
        // init() emptied the staff id and only the code was set again, so with valid arguments the
        // missing id alone must cause the way back.
        d->open(route, QVariantMap{{"countryCode", "91"}, {"regContact", "9876543210"}});
        QVERIFY(onRoute(QStringLiteral("/login")));
        QVERIFY(service.requests().isEmpty());
    }

    // ---- screen 3 ----

    void anIncompleteFormSendsNothing_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("emailMessage");
        QTest::newRow("e-mail left empty") << "" << "This field requires a valid email address.";
        QTest::newRow("e-mail without domain") << "care@" << "This field requires a valid email address.";
        QTest::newRow("e-mail without dot") << "care@sunrise" << "This field requires a valid email address.";
    }
    void anIncompleteFormSendsNothing()
    {
        QFETCH(QString, email);
        QFETCH(QString, emailMessage);
        auto* c = openFormDirectly();
        QVERIFY(c);
        fillClinic(c->form(), false);
        if (!email.isEmpty())
            QVERIFY(d->type(QStringLiteral("businessEmail"), email));
        QVERIFY(d->click(QStringLiteral("signUpButton")));
        QCOMPARE(c->form()->error(QStringLiteral("businessEmail")), emailMessage);
        QCOMPARE(d->item(QStringLiteral("businessEmailError"))->property("text").toString(), emailMessage);
        // The form's own check stops the sign-up before it starts, so the button never leaves
        // idle.
        QCOMPARE(state->buttonState(), QStringLiteral("idle"));
        QCOMPARE(d->router().currentRoute(), formRoute);
        QVERIFY(service.requests().isEmpty());
    }

    void emptyRequiredFieldsAreNamed()
    {
        // A calling code outside India leaves the country empty; with "91" it would be preset and
        // show no message.
        auto* c = openFormDirectly(QStringLiteral("44"));
        QVERIFY(c);
        QVERIFY(d->click(QStringLiteral("signUpButton")));
        // The e-mail is left out because its message for an empty field differs from that of the
        // others.
        for (const char* name : {"businessName", "businessAddress", "businessState", "businessCountry"})
            QCOMPARE(c->form()->error(QString::fromLatin1(name)), QStringLiteral("This field cannot be empty."));
        // The referral code is optional, so leaving it empty is no error.
        QVERIFY(c->form()->error(QStringLiteral("referralCode")).isEmpty());
        // Reached without the form's own check, the save refuses as well.
        c->saveFormData();
        QVERIFY(toastShown(QStringLiteral("Please fill all required fields correctly"), QStringLiteral("error")));
        QVERIFY(service.requests().isEmpty());
    }

    void aRefusedSignUpKeepsTheEntriesAndTheState()
    {
        service.answer(
            "POST", signUpPath, Answer::json(message("NotAcceptableError: Clinic email already in use"), 406));
        auto* c = openFormDirectly();
        QVERIFY(c);
        fillClinic(c->form());
        QVERIFY(d->click(QStringLiteral("signUpButton")));
        QVERIFY(d->waitFor([&] {
            return toastShown(QStringLiteral("Failed to create account. Please try again."), QStringLiteral("error"));
        }));
        // A refusal shows two toasts: the service's own reason without its error name, and the
        // form's general message awaited above.
        QVERIFY(toastShown(QStringLiteral("Clinic email already in use"), QStringLiteral("error")));
        QCOMPARE(state->buttonState(), QStringLiteral("fail"));
        QVERIFY(!c->isBusy());
        QVERIFY(backToIdle());
        QCOMPARE(d->router().currentRoute(), formRoute);
        // The staff id survives a refusal, so the user can correct the form and submit again
        // without asking for a new code.
        QCOMPARE(state->staffId(), newStaffId);
        QCOMPARE(c->form()->value(QStringLiteral("businessName")).toString(), QStringLiteral("Sunrise Homeo Clinic"));
    }

    void aSecondSignUpWhileOneRunsDoesNothing()
    {
        service.answer("POST", signUpPath, Answer::json(message("Done")).after(std::chrono::milliseconds(300)));
        auto* c = openFormDirectly();
        QVERIFY(c);
        fillClinic(c->form());
        c->signUp();
        QVERIFY(c->isBusy());
        c->signUp();
        // Both ways into the save are tried while the first request is open, and each must do
        // nothing. The 300 ms delay of the answer keeps that request open meanwhile.
        c->saveFormData();
        QVERIFY(onRoute(QStringLiteral("/login")));
        QCOMPARE(service.requests(signUpPath).size(), 1);
    }
};

#include "TestMain.h"
// The test class lives in this .cpp file, so its moc output is included after it.
QUELVO_TEST_MAIN(TstSignUp)
#include "tst_signup.moc"
