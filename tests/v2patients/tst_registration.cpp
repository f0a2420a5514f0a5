// The patient registration form on the real program: the bodies of a new
// patient and of an edit, the WhatsApp copy rules, the phone messages, the
// birth date and its age, the type-ahead requests and what follows a
// registration (template copy, booking manager); and the card's "Copied: "
// snack bar.
#include "V2Screens.h"

#include "dataModels/biz_info.h"
#include "lockedFiles/basicApiProvider.h"
#include "ScreenGeometry.h"
#include "ShortAnswerLimit.h"
#include "lockedFiles/storageHelper.h"
#include "modules/allPatients/AllPatientsController.h"
#include "phone/PhoneInput.h"

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QGuiApplication>

using namespace v2screens;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");

// The fixture's record with its id replaced. A fixture that is a list gives its first entry. The
// expected values of the edit tests, such as "Asha Verma" and "BC-1024", come from this record.
Json patient(const QString& id = QStringLiteral("p1"))
{
    Json p = testsupport::readFixture(QStringLiteral("v2/patient.json"));
    if (p.is_array())
        p = p.at(0);
    p["_id"] = id.toStdString();
    return p;
}

// The list answer with a single, final page: hasNextPage is false and nextPage is null.
Json page(Json docs)
{
    return Json{{"message", "Patient Info"}, {"data", {{"docs", std::move(docs)}, {"hasNextPage", false}, {"nextPage", nullptr}}}};
}

// Keeps the order in which the keys stand in the object, so comparing the result with a list
// checks the order of a body as well as its contents.
QStringList keysOf(const Json& j)
{
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// Compact JSON text, used to compare nested objects including the order of their keys.
QString dump(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// at() throws on a missing key and get() on a value that is not a string, so a number sent where
// text is expected does not pass unnoticed.
QString text(const Json& j, const char* key)
{
    return QString::fromStdString(j.at(key).get<std::string>());
}

} // namespace

// One object serves all tests, so s and listed live on from test to test. cleanup() stops the
// session, while a test that changes listed puts it back itself.
class TstRegistration : public QObject {
    Q_OBJECT
    Session s;
    // The patients the register answers with. The handler reads it at each request, so a test sets
    // its own before openRegister().
    Json listed = Json::array({patient()});

    AllPatientsController* reg() { return AllPatientsController::to(); }
    // The same form model serves a new patient and an edit. The tests read and set values through
    // it, and type or click where the way of entering matters.
    FormModel* form() { return reg()->form(); }

    // The register with the clinic's lists, business record and balance.
    void openRegister(qint64 balance = 250, const Json& records = {})
    {
        // Answers just the patient list. Other requests get nullopt here and fall to the answers
        // scripted by path.
        s.service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            if (r.path.endsWith(QStringLiteral("general/getAll")) && r.json().value("useModel", Json("")) == "Patient")
                return StandInService::Answer::json(page(listed));
            return std::nullopt;
        });
        // Null records mean the fixture. A test that needs another staff list passes its own copy,
        // as the one with a single prescriber does.
        Json initial = records.is_null() ? testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")) : records;
        s.script(QStringLiteral("customize/initialRecords"), Answer::json(initial));
        Json business = businessAnswer();
        business["data"]["smsLimit"] = balance; // the balance the state reads with the business record
        s.script(QStringLiteral("general/getOne"), Answer::json(business));
        // Blocks until the coroutine has finished, so the clinic's lists are loaded before the
        // dashboard opens. The answers scripted above must be in place by then.
        QCoro::waitFor(gs().fetchRecords());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        // The business record and the balance are also set directly once the dashboard shows, so
        // the form starts from the values this helper was called with.
        gs().setBizInfo(bizInfoFromMap(json::write(businessAnswer().at("data"))));
        gs().setWhatsAppBalance(balance);
        s.d->go(registerRoute);
        QVERIFY(s.reach(registerRoute));
        // The row count is checked as well as the loading flag, because the tests then open
        // patients by their row.
        QVERIFY(s.d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && reg()->tab1Data()->count() == int(listed.size()); }));
    }

    // Waits for the field favourName and not just for the route, so the fields are there before a
    // test types into them.
    void openNew()
    {
        QVERIFY(s.d->click(QStringLiteral("addPatientButton")));
        QVERIFY(s.reach(formRoute));
        QVERIFY(s.d->waitForItem(QStringLiteral("favourName")));
    }

    // Fills what a new patient needs, as the user would.
    void fillNew()
    {
        QVERIFY(s.d->type(QStringLiteral("name"), QStringLiteral("Gurleen Kaur")));
        // Tab goes on to the relation ("S/O"); typing there fills the favour name.
        s.d->key(Qt::Key_Tab);
        // The relation is found as the leading part of the favour name field. It must have the
        // focus after Tab, or the text typed next would land somewhere else.
        QQuickItem* relation = s.d->item(QStringLiteral("favourNameLeading"));
        QVERIFY(relation && relation->hasActiveFocus());
        s.d->typeText(QStringLiteral("Harbhajan Singh"));
        QCOMPARE(form()->value(QStringLiteral("favourName")).toString(), QStringLiteral("Harbhajan Singh"));
        // These fields are set in the model directly, as how they are typed is not the point here.
        // The place names go into tehsilHelp and districtHelp and leave in the body as tehsil and
        // district.
        form()->setValue(QStringLiteral("dob"), QStringLiteral("1990-05-17"));
        form()->setValue(QStringLiteral("prescriber"), QStringLiteral("65e0aa11bb22cc33dd44ef30"));
        form()->setValue(QStringLiteral("tehsilHelp"), QStringLiteral("Kharar"));
        form()->setValue(QStringLiteral("districtHelp"), QStringLiteral("Mohali"));
        // Setting the contact also fills the WhatsApp number, as long as none has been entered
        // separately. Tests that want it empty or different set it after this call.
        reg()->contactPhone()->setNumber(QStringLiteral("9814012345"));
    }

    // The body last sent to the path, or null JSON if none was, in which case the at() calls on it
    // throw.
    Json saved(const QString& path, const QByteArray& method = "POST")
    {
        const QList<Json> b = s.bodies(path);
        Q_UNUSED(method)
        return b.isEmpty() ? Json() : b.last();
    }

private slots:
    // The clipboard is cleared after each test, so a template text copied in one cannot satisfy
    // the check of another.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
        QGuiApplication::clipboard()->clear();
    }

    // A new patient: the body in the order of the save's steps, then the
    // register, the toast, the register template on the clipboard and the
    // booking manager with the saved patient.
    void newPatientBody()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        // No birth date is entered yet, so the label carries no age.
        QCOMPARE(form()->label(QStringLiteral("dob")), QStringLiteral("Date Of Birth"));
        QCOMPARE(form()->value(QStringLiteral("address")).toString(), QStringLiteral("Mohali, Punjab, India - 160062"));
        QCOMPARE(form()->value(QStringLiteral("patientType")).toString(), QStringLiteral("65e0aa11bb22cc33dd44ee01"));
        QCOMPARE(form()->value(QStringLiteral("prescriber")), QVariant()); // two prescribers: none chosen
        QVERIFY(form()->has(QStringLiteral("registrationType")));
        // The file number is locked for a new patient at first; choosing "OLD" as registration
        // type opens it, as a test further down shows.
        QVERIFY(!form()->isEnabled(QStringLiteral("regNo")));
        fillNew();
        // Moves away from the preset type. The body must follow with the series, type name and
        // prefix of this one, all three checked below.
        form()->setValue(QStringLiteral("patientType"), QStringLiteral("65e0aa11bb22cc33dd44ee03"));
        // The tag is chosen in the cell's list, as the user does.
        QVERIFY(s.d->click(QStringLiteral("tagsOpener")));
        QVERIFY(s.d->waitForItem(QStringLiteral("tagsChoice_65e0aa11bb22cc33dd44ee91")));
        QVERIFY(s.d->click(QStringLiteral("tagsChoice_65e0aa11bb22cc33dd44ee91")));
        QCOMPARE(reg()->formTags(), QStringList{QStringLiteral("65e0aa11bb22cc33dd44ee91")});
        // Closes the list of tags, which would otherwise still be open when the save button is
        // clicked.
        s.d->key(Qt::Key_Escape);
        form()->setValue(QStringLiteral("email"), QStringLiteral("gurleen@example.in"));

        // The answer gives the patient a file number the form never held. Finding NRI-7 in the
        // booking manager's arguments shows that the record from the answer is handed on and not
        // the form's values.
        Json savedPatient = patient(QStringLiteral("p9"));
        savedPatient["regNo"] = "NRI-7";
        savedPatient["name"] = "Gurleen Kaur";
        s.script(QStringLiteral("customize/newPatient"), Answer::json(Json{{"message", "Patient registered"}, {"data", savedPatient}}));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/newPatient")).isEmpty(); }));
        const Json body = saved(QStringLiteral("customize/newPatient"));
        // The keys are compared as an ordered list. The first ones follow the form's fields; those
        // from "personalInfo" on are put together by the save.
        QCOMPARE(keysOf(body),
            (QStringList{"skipMiddleWare", "profileImage", "name", "favourName", "dob", "prescriber", "whatsappOnRegister",
                "giveAppointment", "registrationType", "regNo", "patientType", "address", "courierAddress", "personalInfo",
                "appointDate", "appointTime", "checkIn", "contact", "whatsapp", "favourOf", "tags", "relatives",
                "patientSeries", "patientTypeName", "alphaContinuous"}));
        QCOMPARE(dump(body.at("skipMiddleWare")), QStringLiteral("true"));
        QCOMPARE(text(body, "profileImage"), QString());
        QCOMPARE(text(body, "dob"), QStringLiteral("1990-05-17"));
        QCOMPARE(dump(body.at("whatsappOnRegister")), QStringLiteral("true")); // the clinic's setting, with balance
        // The loose fields are gathered in one object. What was not filled in goes out with its
        // preset, such as "NOT KNOWN", or as an empty text for the occupation.
        QCOMPARE(dump(body.at("personalInfo")), dump(Json({{"email", "gurleen@example.in"}, {"tehsil", "Kharar"}, {"district", "Mohali"}, {"occupation", ""},
                     {"bloodGp", "NOT KNOWN"}, {"marital", "NOT KNOWN"}, {"preferredLanguage", "HINDI"}})));
        QCOMPARE(text(body, "appointDate"), DateTimeHandler::todayDate());
        QCOMPARE(dump(body.at("contact")), dump(Json({{"countryCode", "91"}, {"number", "9814012345"}})));
        // No WhatsApp number was typed: this is the contact, copied while the form was being
        // filled.
        QCOMPARE(dump(body.at("whatsapp")), dump(Json({{"countryCode", "91"}, {"number", "9814012345"}})));
        QCOMPARE(text(body, "favourOf"), QStringLiteral("S/O"));
        QCOMPARE(dump(body.at("tags")), dump(Json::array({"65e0aa11bb22cc33dd44ee91"})));
        QCOMPARE(dump(body.at("relatives")), QStringLiteral("[]"));
        QCOMPARE(text(body, "patientSeries"), QStringLiteral("ALPHANUMERIC_CONTINUOUS"));
        QCOMPARE(text(body, "patientTypeName"), QStringLiteral("NRI"));
        QCOMPARE(text(body, "alphaContinuous"), QStringLiteral("NRI"));

        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Patient registered")); }));
        // The toast comes first, then the register, and from there the booking manager opens by
        // itself because "Give Appointment" was left on.
        const QVariantMap args = s.argumentsOnReaching(registerRoute + QStringLiteral("/booking-manager"));
        QCOMPARE(args.value("callBack").toString(), registerRoute + "?tab=0");
        QCOMPARE(args.value("initiator").toString(), QStringLiteral("/all-patients"));
        QCOMPARE(args.value("bookedVia").toString(), QStringLiteral("RECEPTION"));
        QCOMPARE(args.value("checkInNow").toBool(), true);
        QCOMPARE(args.value("appointmentId").toString(), QStringLiteral("0"));
        QCOMPARE(args.value("useProfileData").toMap().value("regNo").toString(), QStringLiteral("NRI-7"));
        // The fixture's register template names no placeholder of the list.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Dear {name}, your file number is {regNo}."));
        QVERIFY(!gs().isSaving());
    }

    // Left empty, the WhatsApp number goes out as the contact's calling code
    // and an empty number; without "Give Appointment" the register stays.
    void newPatientWithoutWhatsApp()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        fillNew();
        // Emptied after fillNew(), which had filled it with the copy of the contact. The contact
        // keeps its number, so the save still passes.
        reg()->whatsappPhone()->setNumber(QString());
        form()->setValue(QStringLiteral("giveAppointment"), false);
        s.script(QStringLiteral("customize/newPatient"), Answer::json(Json{{"message", "Patient registered"}, {"data", patient("p9")}}));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        const Json body = saved(QStringLiteral("customize/newPatient"));
        QCOMPARE(dump(body.at("whatsapp")), dump(Json({{"countryCode", "91"}, {"number", ""}})));
        // With no number to write to, the message after registration is off, although the clinic's
        // setting and the balance allow it.
        QCOMPARE(dump(body.at("whatsappOnRegister")), QStringLiteral("false"));
        // Leaves time for the booking manager to open in case it still would; the route must not
        // have moved by then.
        QTest::qWait(700);
        QCOMPARE(s.route(), registerRoute);
    }

    // A registration whose save fails on the way stays typed under the
    // failure page; back on it, one more save sends it once.
    void failedSaveKeepsTheRegistration_data()
    {
        // Three ways for the save to fail: an error status, no answer within the limit, and a
        // connection closed without one. All must end on the same page with the same form behind
        // it.
        QTest::addColumn<Answer>("failure");
        QTest::newRow("server error") << Answer::json(Json{{"message", "Database unavailable"}}, 500);
        QTest::newRow("no answer") << Answer::stalled();
        QTest::newRow("connection closed") << Answer::dropped();
    }
    void failedSaveKeepsTheRegistration()
    {
        QFETCH(Answer, failure);
        QVERIFY(s.start());
        openRegister();
        openNew();
        fillNew();
        // A failed check in a helper returns from that helper alone, so the test has to ask and
        // stop by itself.
        if (QTest::currentTestFailed())
            return; // the form never opened: nothing below has a form to act on
        form()->setValue(QStringLiteral("giveAppointment"), false);
        s.script(QStringLiteral("customize/newPatient"), failure);
        // The answers for one path are used in the order they were scripted: the first save gets
        // the failure, the retry gets the registered patient.
        s.script(QStringLiteral("customize/newPatient"), Answer::json(Json{{"message", "Patient registered"}, {"data", patient("p9")}}));
        ShortAnswerLimit limit; // only the failing save waits a short time
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.d->waitFor([&] { return s.route() == QLatin1String("/network-issue"); }));
        // The retry needs the saving flag down; while it is up, a press on the save button sends
        // nothing.
        QVERIFY(s.d->waitFor([&] { return !gs().isSaving(); }));
        limit.lift(); // the retry and the pages after it get the run's own limits
        QVERIFY(s.d->click(QStringLiteral("networkIssueBack")));
        QVERIFY(s.reach(formRoute));
        // Checks one value of each kind of entry: typed, typed through the relation, set in the
        // model, and the phone number, which has an object of its own.
        QCOMPARE(form()->value(QStringLiteral("name")).toString(), QStringLiteral("Gurleen Kaur"));
        QCOMPARE(form()->value(QStringLiteral("favourName")).toString(), QStringLiteral("Harbhajan Singh"));
        QCOMPARE(form()->value(QStringLiteral("districtHelp")).toString(), QStringLiteral("Mohali"));
        QCOMPARE(reg()->contactPhone()->number(), QStringLiteral("9814012345"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        // The result of this click is left unchecked on purpose, since the form may already be
        // closing.
        s.d->click(QStringLiteral("formSaveButton")); // a second press while it runs sends nothing more
        QVERIFY(s.reach(registerRoute));
        const QList<Json> sent = s.bodies(QStringLiteral("customize/newPatient"));
        // Two in all: the failed save and one retry. A third would mean that the second press got
        // through.
        QCOMPARE(sent.size(), 2);
    }

    // An edit: the update of the patient record with the billing keys.
    void editBody()
    {
        QVERIFY(s.start());
        openRegister();
        reg()->editPatient(0);
        QVERIFY(s.reach(formRoute));
        QCOMPARE(form()->value(QStringLiteral("name")).toString(), QStringLiteral("Asha Verma"));
        // Registration type and register message belong to a new patient; an edit has neither
        // field.
        QVERIFY(!form()->has(QStringLiteral("registrationType")));
        QVERIFY(!form()->has(QStringLiteral("whatsappOnRegister")));
        QVERIFY(form()->isEnabled(QStringLiteral("regNo"))); // the administrator may edit file numbers
        QCOMPARE(reg()->favourOf(), QStringLiteral("W/O"));
        QCOMPARE(reg()->formTags(), (QStringList{"65e0aa11bb22cc33dd44ee90", "65e0aa11bb22cc33dd44ee91"}));
        // A stored WhatsApp number counts as entered by the user, so a change of the contact does
        // not overwrite it.
        QCOMPARE(reg()->whatsappEnteredSeparately(), true);
        QCOMPARE(form()->extra(QStringLiteral("whatsapp"), QStringLiteral("actionTip")).toString(),
            QStringLiteral("VERIFIED: Active WhatsApp Number"));
        // Compared up to the years only, because the age behind it depends on the day of the run.
        QVERIFY(form()->label(QStringLiteral("dob")).startsWith(QStringLiteral("Date Of Birth [Age : Years: ")));
        // The new price must turn up twice in the update, as "dayPrice" and as "billing.dayPrice".
        // The discount is left alone and keeps the record's value.
        form()->setValue(QStringLiteral("dayPrice"), QStringLiteral("15"));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Patient Info updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        const Json body = saved(QStringLiteral("general/updateOne"));
        QCOMPARE(keysOf(body), (QStringList{"useModel", "useUpdateWhere", "useData"}));
        QCOMPARE(text(body, "useModel"), QStringLiteral("Patient"));
        QCOMPARE(text(body, "useUpdateWhere"), QStringLiteral("p1"));
        const Json data = body.at("useData");
        // Compared with the body of a new patient, the keys for registration, series and patient
        // type are gone, and the two billing keys close the list.
        QCOMPARE(keysOf(data),
            (QStringList{"profileImage", "name", "favourName", "dob", "prescriber", "dayPrice", "discount", "regNo", "address",
                "courierAddress", "personalInfo", "appointDate", "appointTime", "checkIn", "contact", "whatsapp", "favourOf",
                "tags", "relatives", "billing.dayPrice", "billing.discount"}));
        QCOMPARE(text(data, "profileImage"), QStringLiteral("1710312345678.jpeg"));
        QCOMPARE(text(data, "dob"), QStringLiteral("1986-04-12"));
        QCOMPARE(text(data, "regNo"), QStringLiteral("BC-1024"));
        // The dotted names are single flat keys, not paths into a nested object, and their values
        // are texts.
        QCOMPARE(text(data, "billing.dayPrice"), QStringLiteral("15"));
        QCOMPARE(text(data, "billing.discount"), QStringLiteral("10.0"));
        QCOMPARE(dump(data.at("relatives")), QStringLiteral("[]"));
        QCOMPARE(dump(data.at("whatsapp")), dump(Json({{"countryCode", "91"}, {"number", "9876543210"}})));
        QCOMPARE(dump(data.at("tags")), dump(Json::array({"65e0aa11bb22cc33dd44ee90", "65e0aa11bb22cc33dd44ee91"})));
        QVERIFY(s.toasts.contains(QStringLiteral("Patient Info updated")));
    }

    // A day price of -1: no "Medicine Day Charges" field and no billing.dayPrice.
    void editWithoutDayPrice()
    {
        QVERIFY(s.start());
        // One changed record covers two cases: the day price of -1 that hides its field, and a
        // WhatsApp status of "BLOCKED" that changes the tip and colour of the icon.
        Json p = patient();
        p["billing"]["dayPrice"] = -1;
        p["whatsapp"]["status"] = "BLOCKED";
        // Has to be set before openRegister(), which waits for as many rows as listed holds.
        listed = Json::array({p});
        openRegister();
        reg()->editPatient(0);
        QVERIFY(s.reach(formRoute));
        QVERIFY(!form()->has(QStringLiteral("dayPrice")));
        QCOMPARE(form()->extra(QStringLiteral("whatsapp"), QStringLiteral("actionTip")).toString(),
            QStringLiteral("FAILED: Number not on WhatsApp"));
        QCOMPARE(form()->extra(QStringLiteral("whatsapp"), QStringLiteral("actionColor")).toString(), QStringLiteral("red"));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Patient Info updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        const Json data = saved(QStringLiteral("general/updateOne")).at("useData");
        // Both forms of the key must be missing. Had -1 been sent, the update would have carried a
        // value that no field of the form showed.
        QVERIFY(!data.contains("billing.dayPrice"));
        QVERIFY(!data.contains("dayPrice"));
        // Put back for the tests that follow, since the object is shared between them.
        listed = Json::array({patient()});
    }

    // The contact is copied into the WhatsApp field until a WhatsApp number
    // of its own is typed; the copy itself runs no rule.
    void whatsAppCopyRules()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        PhoneInput* contact = reg()->contactPhone();
        PhoneInput* whatsApp = reg()->whatsappPhone();
        // The contact is set first, with the WhatsApp field still untouched, so the copy takes
        // place.
        contact->setNumber(QStringLiteral("9814012345"));
        QCOMPARE(whatsApp->number(), QStringLiteral("9814012345"));
        QCOMPARE(reg()->whatsappTargetText(), QStringLiteral("to +91 9814012345"));
        QCOMPARE(reg()->whatsappEnteredSeparately(), false); // the copy is not a user change
        QVERIFY(reg()->registerMessageAllowed());
        QCOMPARE(form()->label(QStringLiteral("whatsappOnRegister")), QStringLiteral("WhatsApp File Details to +91 9814012345"));
        QCOMPARE(form()->value(QStringLiteral("whatsappOnRegister")), QVariant(true));

        // A number set in the WhatsApp field itself ends the copying. From here on the two numbers
        // go separate ways, and the target text follows the WhatsApp one.
        whatsApp->setNumber(QStringLiteral("9988776655"));
        QCOMPARE(reg()->whatsappEnteredSeparately(), true);
        QCOMPARE(reg()->whatsappTargetText(), QStringLiteral("to +91 9988776655"));
        // The contact changes once more; the WhatsApp number and the target must stay on
        // 9988776655.
        contact->setNumber(QStringLiteral("9814000000"));
        QCOMPARE(whatsApp->number(), QStringLiteral("9988776655"));
        QCOMPARE(reg()->whatsappTargetText(), QStringLiteral("to +91 9988776655"));

        // Five digits are no valid number, so there is no target to name. The register message is
        // then switched off and its field disabled, not merely refused at the save.
        whatsApp->setNumber(QStringLiteral("12345"));
        QCOMPARE(reg()->whatsappTargetText(), QString());
        QVERIFY(!reg()->registerMessageAllowed());
        QCOMPARE(form()->value(QStringLiteral("whatsappOnRegister")), QVariant(false));
        QVERIFY(!form()->isEnabled(QStringLiteral("whatsappOnRegister")));
    }

    // No WhatsApp balance: the register message stays off and says why.
    void lowBalance()
    {
        QVERIFY(s.start());
        openRegister(0);
        // Loading of the business record must be over before the balance is set, or a late answer
        // could replace the value.
        QVERIFY(s.d->waitFor([] { return !gs().isLoadingBusiness(); }));
        gs().setWhatsAppBalance(0);
        openNew();
        QCOMPARE(form()->extra(QStringLiteral("whatsappOnRegister"), QStringLiteral("subtitle")).toString(),
            QStringLiteral("Low WhatsApp Balance"));
        // A valid number normally allows the message. Here it must not, because the balance is
        // zero.
        reg()->contactPhone()->setNumber(QStringLiteral("9814012345"));
        QVERIFY(!reg()->registerMessageAllowed());
        QVERIFY(!form()->isEnabled(QStringLiteral("whatsappOnRegister")));
        QCOMPARE(form()->value(QStringLiteral("whatsappOnRegister")), QVariant(false));
    }

    // Phone and birth-date messages stop the save; nothing is sent.
    void invalidFormSendsNothing_data()
    {
        // Each row gives the contact, the WhatsApp number and the birth date to enter, the field
        // that must carry an error, and its exact message.
        QTest::addColumn<QString>("contact");
        QTest::addColumn<QString>("whatsApp");
        QTest::addColumn<QString>("dob");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("message");
        QTest::newRow("no contact") << "" << "" << "1990-05-17" << "contact" << "Required phone number";
        // Ten digits like a mobile number, so the length alone does not let it through: the kind
        // of number is checked too.
        QTest::newRow("fixed line contact") << "1722212345" << "" << "1990-05-17" << "contact" << "Invalid mobile phone number";
        // The contact is valid here, so the error has to appear under the WhatsApp field. An empty
        // WhatsApp number is no error, as the last row relies on.
        QTest::newRow("short WhatsApp") << "9814012345" << "98140" << "1990-05-17" << "whatsapp" << "Invalid mobile phone number";
        QTest::newRow("no birth date") << "9814012345" << "" << "" << "dob" << "This field cannot be empty.";
    }

    void invalidFormSendsNothing()
    {
        QFETCH(QString, contact);
        QFETCH(QString, whatsApp);
        QFETCH(QString, dob);
        QFETCH(QString, field);
        QFETCH(QString, message);
        QVERIFY(s.start());
        openRegister();
        openNew();
        fillNew();
        if (QTest::currentTestFailed())
            return; // the form never opened: nothing below has a form to act on
        // The contact goes first: setting it can copy it into the WhatsApp field, and the row's
        // own WhatsApp value must have the last word.
        reg()->contactPhone()->setNumber(contact);
        reg()->whatsappPhone()->setNumber(whatsApp);
        form()->setValue(QStringLiteral("dob"), dob);
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.d->waitFor([&] { return form()->error(field) == message; }));
        // The message may show before a request would have been recorded, so a moment passes
        // before the list is found empty.
        QTest::qWait(100);
        QVERIFY(s.bodies(QStringLiteral("customize/newPatient")).isEmpty());
        QCOMPARE(s.route(), formRoute);
        QVERIFY(!gs().isSaving());
    }

    // The birth date shows the age in its label; the manual age 30 gives
    // 1 January thirty years back.
    void birthDateAndManualAge()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        // Going back 40 years and 2 months fixes those two parts of the age. The days are left out
        // of the comparison because addMonths() clamps to the month's end: on 30 April it gives
        // the last day of February, which leaves a day or two over.
        const QDate birth = QDate::currentDate().addYears(-40).addMonths(-2);
        form()->setValue(QStringLiteral("dob"), birth.toString(QStringLiteral("yyyy-MM-dd")));
        QVERIFY(reg()->birthDateLabel().startsWith(QStringLiteral("Date Of Birth [Age : Years: 40, Months: 2, Days: ")));
        QCOMPARE(form()->label(QStringLiteral("dob")), reg()->birthDateLabel());

        QVERIFY(s.d->click(QStringLiteral("dobAction")));
        QVERIFY(s.d->waitForItem(QStringLiteral("manualAge")));
        QVERIFY(s.d->type(QStringLiteral("manualAge"), QStringLiteral("30")));
        QVERIFY(s.d->click(QStringLiteral("manualAgeUpdate")));
        // Only the year is counted back, and day and month become 1 January: age 30 entered in
        // 2025 gives 1995-01-01.
        const QDate expected(QDate::currentDate().year() - 30, 1, 1);
        QVERIFY(s.d->waitFor([&] { return form()->value(QStringLiteral("dob")).toString() == expected.toString(QStringLiteral("yyyy-MM-dd")); }));
        QVERIFY(reg()->birthDateLabel().startsWith(QStringLiteral("Date Of Birth [Age : Years: ")));
    }

    // On a short window a drop-down near the bottom opens its list inside the
    // workspace's content, below the top bar, and Escape closes it again.
    void dropDownListStaysBelowTheTopBar()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        // The window is made short with the form already open, so the drop-down then has little
        // room below it.
        s.d->window()->resize(1024, 700);
        QVERIFY(s.d->waitFor([&] { return s.d->window()->height() == 700; }));
        QQuickItem* blood = s.d->waitForItem(QStringLiteral("bloodGp"));
        QVERIFY(blood);
        QVERIFY(s.d->click(blood));
        auto* list = blood->property("popup").value<QObject*>();
        QVERIFY(list);
        QVERIFY(s.d->waitFor([&] { return list->property("opened").toBool(); }));
        QQuickItem* bar = s.d->item(QStringLiteral("customAppBar"));
        QVERIFY(bar);
        // The parent of the content is the popup's own item, so the measured box includes the
        // padding around the list.
        auto* listItem = list->property("contentItem").value<QQuickItem*>()->parentItem();
        const qreal barBottom = bar->mapToScene(QPointF(0, bar->height())).y();
        // Both edges are taken in scene coordinates, since the list and the top bar do not share a
        // parent.
        const QRectF shown = listItem->mapRectToScene(QRectF(0, 0, listItem->width(), listItem->height()));
        QVERIFY2(shown.top() >= barBottom, qPrintable(QStringLiteral("list top %1, bar bottom %2").arg(shown.top()).arg(barBottom)));
        QVERIFY(shown.bottom() <= s.d->window()->height());
        s.d->key(Qt::Key_Escape);
        QVERIFY(s.d->waitFor([&] { return !list->property("visible").toBool(); }));
        // Closing the list gives the focus back to the drop-down, so the keyboard goes on from the
        // same field.
        QVERIFY(blood->hasActiveFocus());
    }

    // At 1024 wide, beside the side menu, both phone fields of the form
    // (the WhatsApp one with its status icon) show a ten-digit number whole.
    void phoneNumbersShowWholeAt1024()
    {
        QVERIFY(s.start());
        s.d->window()->resize(1024, 700);
        QVERIFY(s.d->waitFor([&] { return s.d->window()->width() == 1024; }));
        openRegister();
        openNew();
        // The side menu takes part of the width; if it were hidden the fields would be wider and
        // the check would prove less.
        QVERIFY(s.d->item(QStringLiteral("inlineSideBar"))->isVisible());
        for (const QString& name : {QStringLiteral("contact"), QStringLiteral("whatsapp")}) {
            QQuickItem* number = s.d->waitForItem(name);
            // Waits for the layout to settle. On failure the message names the field and its
            // width, with 0 if it was not found.
            QVERIFY2(s.d->waitFor([&] { return showsTenDigits(number); }),
                qPrintable(name + QStringLiteral(": %1 wide").arg(number ? number->width() : 0)));
        }
    }

    // "OLD" enables the file number, "NEW" disables it again and the typed
    // number still goes out; one prescriber is chosen for a new patient.
    void registrationTypeAndSinglePrescriber()
    {
        QVERIFY(s.start());
        Json records = testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json"));
        // A reference into records, so the erase changes the object that is passed to
        // openRegister() below.
        Json& staff = records["data"]["bizStaff"];
        staff.erase(staff.begin() + 2); // only one prescriber left
        openRegister(250, records);
        openNew();
        // Chosen by the form itself, whereas with two prescribers the field starts without a
        // value.
        QCOMPARE(form()->value(QStringLiteral("prescriber")).toString(), QStringLiteral("65e0aa11bb22cc33dd44ef10"));
        // The type must be "OLD" before typing, as the file number is disabled until then.
        form()->setValue(QStringLiteral("registrationType"), QStringLiteral("OLD"));
        QVERIFY(form()->isEnabled(QStringLiteral("regNo")));
        QVERIFY(s.d->type(QStringLiteral("regNo"), QStringLiteral("OLD-55")));
        // Disabling the field keeps its value. The body checked at the end still has "OLD-55",
        // although the type is back to "NEW".
        form()->setValue(QStringLiteral("registrationType"), QStringLiteral("NEW"));
        QVERIFY(!form()->isEnabled(QStringLiteral("regNo")));
        fillNew();
        s.script(QStringLiteral("customize/newPatient"), Answer::json(Json{{"message", "Patient registered"}, {"data", patient("p9")}}));
        form()->setValue(QStringLiteral("giveAppointment"), false);
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        QCOMPARE(text(saved(QStringLiteral("customize/newPatient")), "regNo"), QStringLiteral("OLD-55"));
    }

    // Type-ahead: nothing below three letters, then the escaped lower-case text.
    void typeAheadRequests()
    {
        QVERIFY(s.start());
        openRegister();
        openNew();
        s.script(QStringLiteral("general/typeData"),
            Answer::json(Json{{"message", "Type Data"}, {"data", {{"docs", Json::array({Json{{"value", "Kharar"}}})}}}}));
        QVERIFY(s.d->type(QStringLiteral("tehsilHelp"), QStringLiteral("Kh")));
        QTest::qWait(100);
        QVERIFY(s.bodies(QStringLiteral("general/typeData")).isEmpty());
        QVERIFY(s.d->type(QStringLiteral("tehsilHelp"), QStringLiteral("a.")));
        // Typing goes on behind the "Kh" already there. "Kha" is the third letter and sends the
        // first request, "Kha." the second.
        QVERIFY(s.d->waitFor([&] { return s.bodies(QStringLiteral("general/typeData")).size() == 2; }));
        // The text is sent in lower case with the dot escaped. In the JSON text the backslash is
        // itself doubled, so the pattern the server reads is kha\. with one.
        QCOMPARE(QString::fromStdString(s.bodies(QStringLiteral("general/typeData")).last().dump()),
            QStringLiteral(R"({"useWhere":{"type":"TEHSIL","value":{"$regex":"kha\\.","$options":"i"}},"useMessage":"Type Data"})"));
        // The suggestions are the "value" texts of the answer's docs, put on the field for the
        // list to show.
        QVERIFY(s.d->waitFor([&] { return form()->extra(QStringLiteral("tehsilHelp"), QStringLiteral("suggestions")).toStringList() == QStringList{"Kharar"}; }));
    }

    // The card's template button: the filled text on the clipboard, then the
    // "Copied: " snack bar.
    void copiedSnackBar()
    {
        QVERIFY(s.start());
        openRegister();
        // Uses row 0 and the template at position 1. The clipboard holds the template's text,
        // while the snack bar shows its title, "Diet".
        reg()->copyPatientTemplate(0, 1);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Avoid coffee, mint and raw onion during the course."));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("copiedSnackbar")); }));
        QCOMPARE(s.d->item(QStringLiteral("copiedSnackbarText"))->property("text").toString(), QStringLiteral("Copied: Diet"));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstRegistration)
#include "tst_registration.moc"
