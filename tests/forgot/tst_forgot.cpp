// The three screens of resetting a forgotten password, on the application's
// real route table, against the stand-in service over HTTP: the exact request
// bodies, the sign-up state they hand on, and what each screen refuses.
#include "AppFixture.h"
#include "modules/_auth/forgetForm/ForgetFormController.h"
#include "modules/_auth/forgetInit/ForgetInitController.h"
#include "lockedFiles/formModel.h"
#include "modules/_auth/forgetOtp/ForgetOtpController.h"

#include <QSignalSpy>

namespace {

json::Json body(std::string_view text)
{
    return json::parse(text);
}

// Compared as text with the router's current route, so these must match the application's route
// table exactly.
const QString initRoute = QStringLiteral("/login/forget-init");
const QString otpRoute = QStringLiteral("/login/forget-init/forget-otp");
const QString formRoute = QStringLiteral("/login/forget-init/forget-otp/forget-form");
// The same id that the whole-flow answer carries, so tests that skip the first screen start with
// the same value.
const QString staffId = QStringLiteral("66a1b2c3d4e5f60718293a4b");

// Every toast shown while it lives, oldest first, as "kind: text".
class ToastLog {
public:
    explicit ToastLog(ToastCenter& toasts)
    {
        // ToastLog is no QObject, so the guard serves as the connection's context: when it is
        // destroyed the connection ends, and the lambda can no longer write to a dead log.
        QObject::connect(&toasts, &ToastCenter::shown, &m_guard,
            [this](int, const QString& text, const QString& kind) { shown << kind + QStringLiteral(": ") + text; });
    }
    QStringList shown;

private:
    // Declared after the list, so it is destroyed first and the connection is gone before the list
    // is.
    QObject m_guard;
};

} // namespace

// Each test gets its own program, storage and toast log, while one service runs for the whole
// class and is reset in between. Tests either walk through the screens from the first one, or set
// the state a requested code leaves behind and go straight to a later screen.
class TstForgot : public QObject {
    Q_OBJECT

    QTemporaryDir dir;
    StandInService service;
    std::unique_ptr<ScreenDriver> d;
    std::unique_ptr<ToastLog> toasts;

    // Looked up at each call, so no pointer is carried over from one test's program to the next.
    GlobalStateController* state() { return GlobalStateController::find(); }

    static QString apiPath(const QString& path)
    {
        // Built from the current settings at the time of the call, so the path follows the segment
        // the running program uses.
        return QStringLiteral("/") + AppSettings::current().v2Segment + QStringLiteral("/_api/") + path;
    }

    // Waits for the view, then reads its "controller" property. The result is null when the view
    // does not appear or its controller is of another type.
    template <class C>
    C* controllerOf(const QString& view)
    {
        QQuickItem* item = d->waitForItem(view);
        return item ? qobject_cast<C*>(item->property("controller").value<QObject*>()) : nullptr;
    }

    // An absent label and an empty one both give an empty text, so comparing with "" means that no
    // message is shown, not that the label exists.
    QString fieldError(const QString& name)
    {
        QQuickItem* label = d->item(name);
        return label ? label->property("text").toString() : QString();
    }

    // As if a code had been requested on the first screen.
    void codeRequested(const QString& otp)
    {
        // Both values are set because an answered request leaves both. With neither of them, the
        // later screens send the user to sign-in.
        state()->setOtp(otp);
        state()->setStaffId(staffId);
    }

    // Without a code the "otp" key is left out instead of being set empty, because the whole-flow
    // test compares this map with the router's arguments as a whole.
    static QVariantMap phoneArguments(const QString& otp = {})
    {
        QVariantMap args{{"countryCode", "91"}, {"regContact", "9876543210"}};
        if (!otp.isEmpty())
            args.insert("otp", otp);
        return args;
    }

    void fillFirstScreen(const QString& phone, const QString& staffContact)
    {
        QVERIFY(d->type("forget-phone-field", phone));
        QVERIFY(d->type("staffContact", staffContact));
    }

    void clearField(const QString& name)
    {
        // Typing an empty text changes nothing but brings the keyboard to the field, so that
        // select-all and Backspace act there. The field keeps the focus, and tests go on with
        // typeText without naming it again.
        QVERIFY(d->type(name, QString()));
        d->key(Qt::Key_A, Qt::ControlModifier);
        d->key(Qt::Key_Backspace);
    }

private slots:
    void initTestCase() { QVERIFY(service.start()); }

    void init()
    {
        // Storage is opened before the program starts. The service address can be set afterwards,
        // since no test has sent a request by then.
        QVERIFY(fixture::openStorage(dir));
        d = fixture::start(false, {}, QStringLiteral("/login"));
        QVERIFY(d->isRunning());
        AppSettings settings = AppSettings::current();
        settings.serviceHost = service.baseUrl().toString();
        AppSettings::override(settings);
        // Tests compare the exact number of requests, so each one must begin from an empty record.
        service.reset();
        // The log needs the running host, so it comes last. Toasts shown during the start are not
        // in it, which lets tests compare the whole list.
        toasts = std::make_unique<ToastLog>(d->host().toasts());
    }

    void cleanup()
    {
        // Warnings are checked while the program is still there to ask. After that the log goes
        // before the program it listens to, and storage is closed last.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        toasts.reset();
        d.reset();
        StorageHelper::close();
    }

    void wholeFlowSendsExactBodiesAndEndsOnSignIn()
    {
        // The service may hand the code as a number: it is kept as its text.
        service.answer("POST", apiPath("auth/createForgotOtp"),
            StandInService::Answer::json(body(
                R"({"message":"OTP Sent","data":{"otp":482913,"_id":"66a1b2c3d4e5f60718293a4b"}})")));
        service.answer("POST", apiPath("auth/saveForgotPassword"),
            StandInService::Answer::json(body(R"({"message":"Password updated","data":null})")));

        d->go(initRoute);
        fillFirstScreen("9876543210", "9123456780");
        QVERIFY(d->click("sendOtpButton"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == otpRoute; }));

        const auto first = service.lastRequest(apiPath("auth/createForgotOtp"));
        QVERIFY(first);
        // Bodies are compared as text, so the order of the keys counts as well as their values.
        QCOMPARE(first->bodyText(),
            QStringLiteral(R"({"skipMiddleWare":true,"countryCode":"91","regContact":"9876543210","staffContact":"9123456780"})"));
        // Nobody is signed in during this flow, so the request must carry no authorization header.
        QVERIFY(!first->header("authorization"));
        QCOMPARE(state()->otp(), QStringLiteral("482913"));
        QCOMPARE(state()->staffId(), staffId);
        // Only the phone travels as route arguments. The code and the id are handed on through the
        // global state.
        QCOMPARE(d->router().arguments(), phoneArguments());
        QVERIFY(d->waitFor([&] { return toasts->shown.contains("success: OTP Send on WhatsApp"); }));
        QCOMPARE(state()->buttonState(), QStringLiteral("idle"));

        // The sixth digit checks the code by itself.
        QVERIFY(d->type("otpField", "482913"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == formRoute; }));

        QVERIFY(d->type("resetPasswordNew", "s3cret!"));
        QVERIFY(d->type("resetPasswordConfirm", "s3cret!"));
        QVERIFY(d->click("setPasswordButton"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QStringLiteral("/login"); }));

        QCOMPARE(service.requests(apiPath("auth/saveForgotPassword")).size(), 1);
        const auto second = service.lastRequest(apiPath("auth/saveForgotPassword"));
        // This body joins values from every step: the id from the first answer, the phone from the
        // first screen, the code and the two passwords. The three literals join without a gap into
        // one JSON text.
        QCOMPARE(second->bodyText(),
            QStringLiteral(R"({"skipMiddleWare":true,"staffId":"66a1b2c3d4e5f60718293a4b",)"
                           R"("resetPasswordNew":"s3cret!","resetPasswordConfirm":"s3cret!",)"
                           R"("countryCode":"91","regContact":"9876543210","otp":"482913"})"));
        QVERIFY(!second->header("authorization"));
        QVERIFY(toasts->shown.contains("success: Password updated"));
        // A saved password ends the flow, so the code and the id are dropped and cannot serve a
        // second reset.
        QVERIFY(state()->otp().isEmpty());
        QVERIFY(state()->staffId().isEmpty());
        // Two requests for three screens: the code screen compares the digits with the stored code
        // and asks the service nothing.
        QCOMPARE(service.requests().size(), 2);
    }

    void backArrowReturnsToSignIn()
    {
        d->go(initRoute);
        QVERIFY(d->item("authFooter") == nullptr); // the first screen has no footer
        QVERIFY(d->click("authBackButton"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QStringLiteral("/login"); }));
        // Going back leaves a single entry, so the first screen is removed and sign-in is not
        // added a second time.
        QCOMPARE(d->router().history(), QStringList{"/login"});
    }

    void invalidMasterContactSendsNothingAndAllowsRetry()
    {
        // A good answer is ready from the start, so an empty request list below can only mean that
        // the form held the request back.
        service.answer("POST", apiPath("auth/createForgotOtp"),
            StandInService::Answer::json(body(R"({"data":{"otp":"111222","_id":"abc"}})")));
        d->go(initRoute);
        fillFirstScreen("12345", "9123456780");
        QCOMPARE(fieldError("forget-phone-field-error"), QStringLiteral("Invalid mobile phone number"));

        QVERIFY(d->click("sendOtpButton"));
        QCOMPARE(toasts->shown, QStringList{"error: Invalid Master Contact"});
        QCOMPARE(state()->buttonState(), QStringLiteral("fail"));
        QVERIFY(service.requests().isEmpty());
        // The failed state ends by itself after a while, so the check polls for it. Only then is
        // the button tried again.
        QTRY_COMPARE(state()->buttonState(), QStringLiteral("idle"));
        QCOMPARE(d->router().currentRoute(), initRoute);

        clearField("forget-phone-field");
        // An emptied field gets a different message from one with too few digits.
        QCOMPARE(fieldError("forget-phone-field-error"), QStringLiteral("Master contact is required"));
        d->typeText("9876543210");
        QVERIFY(d->click("sendOtpButton"));
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == otpRoute; }));
        // One request in all: the retry was sent and the first press was not.
        QCOMPARE(service.requests().size(), 1);
    }

    void userContactMessages()
    {
        d->go(initRoute);
        QVERIFY(d->type("forget-phone-field", "9876543210"));
        // Untouched and empty: the message shows on submit, nothing is sent.
        QVERIFY(d->click("sendOtpButton"));
        QCOMPARE(fieldError("staffContactError"), QStringLiteral("Value must be numeric."));
        // A missing user contact leaves the button idle, whereas an invalid master contact puts it
        // into "fail".
        QCOMPARE(state()->buttonState(), QStringLiteral("idle"));

        // Six is the shortest length accepted: five digits give the length message and six give
        // none. An empty field gets the numeric message, not one about length.
        const QList<std::pair<QString, QString>> cases{
            {"12345", "Value must have a length greater than or equal to 6."},
            {"123456", ""},
            {"", "Value must be numeric."},
        };
        for (const auto& [typed, message] : cases) {
            clearField("staffContact");
            d->typeText(typed);
            QCOMPARE(fieldError("staffContactError"), message);
        }
        // Letters do not go in.
        d->typeText("ab1");
        // The last case left the field empty, so the form's value is just what got through: of
        // "ab1" only the digit.
        QCOMPARE(controllerOf<ForgetInitController>("forgetInitView")->form()->value("staffContact").toString(),
            QStringLiteral("1"));
        QVERIFY(service.requests().isEmpty());
    }

    void incompleteAnswerFailsWithAMessage()
    {
        // Without an id the next screens could not tell that a code was sent.
        service.answer("POST", apiPath("auth/createForgotOtp"),
            StandInService::Answer::json(body(R"({"message":"ok","data":{"otp":"123456"}})")));
        d->go(initRoute);
        fillFirstScreen("9876543210", "9123456780");
        QVERIFY(d->click("sendOtpButton"));
        QVERIFY(d->waitFor([&] { return toasts->shown.contains("error: Something Went Wrong"); }));
        QCOMPARE(d->router().currentRoute(), initRoute);
        // An answer without an id counts as a failure even though its status and message are fine,
        // and the screen stays where it is.
        QCOMPARE(state()->buttonState(), QStringLiteral("fail"));
        QVERIFY(state()->staffId().isEmpty());
    }

    void shortOrWrongCodeStays()
    {
        codeRequested("123456");
        d->go(otpRoute, phoneArguments());
        // Entering the screen shows a toast of its own. It is awaited and cleared so that the
        // lists compared below hold only the refusals.
        QVERIFY(d->waitFor([&] { return !toasts->shown.isEmpty(); }));
        toasts->shown.clear();

        // No digits, then five: the button state does not change.
        QVERIFY(d->click("verifyOtpButton"));
        QVERIFY(d->type("otpField", "12345"));
        QVERIFY(d->click("verifyOtpButton"));
        // The list is compared whole, so each of the two presses must give exactly one toast.
        QCOMPARE(toasts->shown, QStringList({"error: Please enter complete OTP", "error: Please enter complete OTP"}));
        QCOMPARE(state()->buttonState(), QStringLiteral("idle"));
        toasts->shown.clear();

        // A wrong sixth digit: the boxes shake and the screen stays.
        QQuickItem* boxes = d->item("otpFieldBox0")->parentItem();
        QSignalSpy moved(boxes, &QQuickItem::xChanged);
        // Added to the five digits already there this makes 123459, which differs from the
        // expected 123456 in the last place. No press is needed for the check.
        QVERIFY(d->type("otpField", "9"));
        QCOMPARE(toasts->shown, QStringList{"error: Incorrect Code"});
        QCOMPARE(state()->buttonState(), QStringLiteral("fail"));
        // The shake may have begun before this line, so moves already counted are accepted;
        // otherwise it waits up to a second for one.
        QVERIFY(moved.count() > 0 || moved.wait(1000));
        d->settle();
        QCOMPARE(d->router().currentRoute(), otpRoute);
        QVERIFY(service.requests().isEmpty());
    }

    void flowScreensNeedARequestedCode_data()
    {
        QTest::addColumn<QString>("route");
        QTest::newRow("code") << otpRoute;
        QTest::newRow("new password") << formRoute;
    }

    void flowScreensNeedARequestedCode()
    {
        QFETCH(QString, route);
        // Opened with neither stored state nor arguments, as if the route had been entered
        // directly.
        d->open(route);
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QStringLiteral("/login"); }));
        // Settling first gives a late toast time to appear, so the empty list shows that the
        // redirect is silent.
        d->settle();
        QCOMPARE(toasts->shown, QStringList());
    }

    void passwordMessagesFollowTheNewPassword()
    {
        codeRequested("123456");
        d->go(formRoute, phoneArguments("123456"));
        auto* controller = controllerOf<ForgetFormController>("forgetFormView");
        QVERIFY(controller);

        // Nothing typed: "Set New Password" shows both required messages.
        QVERIFY(d->click("setPasswordButton"));
        QCOMPARE(fieldError("resetPasswordNewError"), QStringLiteral("Password is required"));
        QCOMPARE(fieldError("resetPasswordConfirmError"), QStringLiteral("Please confirm password"));

        // Five characters are one short of the minimum. The "f" typed next makes six and clears
        // the message.
        QVERIFY(d->type("resetPasswordNew", "abcde"));
        QCOMPARE(fieldError("resetPasswordNewError"), QStringLiteral("Password must be at least 6 characters"));
        d->typeText("f");
        QCOMPARE(fieldError("resetPasswordNewError"), QString());

        QVERIFY(d->type("resetPasswordConfirm", "abcdeg"));
        QCOMPARE(fieldError("resetPasswordConfirmError"), QStringLiteral("Passwords do not match"));
        // Changing the new password checks the confirmation again.
        QVERIFY(d->type("resetPasswordNew", QString()));
        d->key(Qt::Key_Backspace);
        d->typeText("g");
        QCOMPARE(controller->newPassword(), QStringLiteral("abcdeg"));
        QCOMPARE(fieldError("resetPasswordConfirmError"), QString());
        d->typeText("h");
        QCOMPARE(fieldError("resetPasswordConfirmError"), QStringLiteral("Passwords do not match"));

        QVERIFY(d->click("setPasswordButton"));
        controller->saveFormData(); // the action itself checks the form too
        // One toast for two attempts: the press shows only the field messages, and the direct call
        // adds this toast. Its kind is "success" although the form was refused.
        QCOMPARE(toasts->shown, QStringList{"success: Please check form fields"});
        QVERIFY(service.requests().isEmpty());
    }

    void eyeShowsAndHidesBothFields()
    {
        codeRequested("123456");
        d->go(formRoute, phoneArguments("123456"));
        auto echo = [&](const char* name) { return d->item(name)->property("echoMode").toInt(); };
        // These are the values of TextInput's echo modes: Password is 2 and Normal is 0.
        const int hidden = 2;
        const int shown = 0;
        QCOMPARE(echo("resetPasswordNew"), hidden);
        QCOMPARE(echo("resetPasswordConfirm"), hidden);
        QVERIFY(d->click("resetPasswordConfirmReveal"));
        QCOMPARE(echo("resetPasswordNew"), shown);
        QCOMPARE(echo("resetPasswordConfirm"), shown);
        // The second press is on the other field's eye and hides both again, so the two eyes
        // switch one shared setting.
        QVERIFY(d->click("resetPasswordNewReveal"));
        QCOMPARE(echo("resetPasswordNew"), hidden);
        QCOMPARE(echo("resetPasswordConfirm"), hidden);
    }

    void refusedPasswordKeepsTheEntries()
    {
        service.answer("POST", apiPath("auth/saveForgotPassword"),
            StandInService::Answer::json(body(R"({"message":"NotAcceptableError: Staff not found"})"), 406));
        codeRequested("123456");
        d->go(formRoute, phoneArguments("123456"));
        QVERIFY(d->type("resetPasswordNew", "abcdef"));
        QVERIFY(d->type("resetPasswordConfirm", "abcdef"));
        QVERIFY(d->click("setPasswordButton"));
        QVERIFY(d->waitFor([&] { return toasts->shown.size() == 2; }));
        // The first toast is the service's message without its leading "NotAcceptableError: ", and
        // the second is the screen's own. Their order is checked too.
        QCOMPARE(toasts->shown,
            QStringList({"error: Staff not found", "error: Failed to save password. Please try again."}));
        QCOMPARE(d->router().currentRoute(), formRoute);
        QCOMPARE(state()->buttonState(), QStringLiteral("fail"));
        // The id survives a refusal, so the user can press again without asking for a new code.
        QCOMPARE(state()->staffId(), staffId);
        QCOMPARE(d->item("resetPasswordConfirm")->property("text").toString(), QStringLiteral("abcdef"));
    }

    void secondPressWhileRunningSendsOnce()
    {
        using namespace std::chrono_literals;
        // The delay keeps the first request open while the second submit arrives. Each controller
        // must ignore a submit while its own request is running.
        service.answer("POST", apiPath("auth/createForgotOtp"),
            StandInService::Answer::json(body(R"({"data":{"otp":"123456","_id":"abc"}})")).after(300ms));
        service.answer("POST", apiPath("auth/saveForgotPassword"),
            StandInService::Answer::json(body(R"({"message":"done"})")).after(300ms));

        d->go(initRoute);
        fillFirstScreen("9876543210", "9123456780");
        auto* first = controllerOf<ForgetInitController>("forgetInitView");
        // Both calls come in the same turn of the event loop, so no answer can arrive between
        // them.
        first->submit();
        first->submit();
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == otpRoute; }));
        QCOMPARE(service.requests(apiPath("auth/createForgotOtp")).size(), 1);

        // The code screen is skipped: the first answer has already stored the code and the id, and
        // the arguments give the form the rest.
        d->go(formRoute, phoneArguments("123456"));
        QVERIFY(d->type("resetPasswordNew", "abcdef"));
        QVERIFY(d->type("resetPasswordConfirm", "abcdef"));
        auto* last = controllerOf<ForgetFormController>("forgetFormView");
        last->submit();
        last->submit();
        QVERIFY(d->waitFor([&] { return d->router().currentRoute() == QStringLiteral("/login"); }));
        // The count is read after the route has changed, when the save has finished, so a second
        // request sent alongside the first would be in it.
        QCOMPARE(service.requests(apiPath("auth/saveForgotPassword")).size(), 1);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstForgot)
#include "tst_forgot.moc"
