// The v1 masters on the real program against the sample masters: the list
// and save bodies of each master, the staff password and access-right rules,
// the calendar's year pattern, rich text kept as it was stored, and a walk
// through the templates screen with a failed save.
#include "AppFixture.h"
#include "MastersStandIn.h"

#include "dynamicFiles/globalStateController.h"
#include "framework/ToastCenter.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/masterListController.h"
#include "richtext/Delta.h"
#include "v1/dynamicFiles/commonArea/CommonAreaController.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/chronicSeries/ChronicSeriesController.h"
#include "v1/modules/clipboardManager/ClipboardManagerController.h"
#include "v1/modules/generalNotes/GeneralNotesController.h"
#include "v1/modules/loginControls/LoginControlsController.h"
#include "v1/modules/materiaMedica/MateriaMedicaController.h"
#include "v1/modules/medicinePatient/MedicinePatientController.h"
#include "v1/modules/packPayments/PackPaymentsController.h"

#include <QTextDocument>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {
// Reads an expected body from a literal. The tests compare by passing both sides through
// json::write, so spacing in the literal is free. The order of keys is not, because Json keeps the
// order in which they were written: levelRights relies on "home" coming before "cabin".
Json parsed(const char* text)
{
    return json::parse(QByteArray(text));
}
// The raw string keeps the backslash and the n as two characters, so this is the escaped text of a
// document and holds no real line feed. Comparisons with a stored noteBody or materiaRemarks
// depend on that difference.
const QString emptyDoc = QStringLiteral(R"([{"insert":"\n"}])");
} // namespace

class TstV1Masters : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<MastersStandIn> s;
    // Stays null until startSignedIn. The helpers below dereference it unchecked, so they may be
    // called only after that.
    std::unique_ptr<ScreenDriver> d;
    // Texts of the messages shown since the program started, in order. Tests look for a text with
    // contains, so one that expects the same message twice must clear the list or count the
    // matches.
    QStringList toasts;

    // Dereferences the result of the look-up, so the program must be running and must have
    // registered its global controller.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    // Null as long as the locator holds no C. Look the controller up again after a change of route
    // instead of keeping an old pointer.
    template <class C>
    C* controller() { return d->host().locator().find<C>(); }
    // Finds the open form through the key in the global state, afresh on each call, so the result
    // follows the form now on screen. It is null before the state exists or while no form has that
    // key, which is why the waits test it before calling count().
    FormModel* form()
    {
        auto* state = GlobalStateController::find();
        return state ? FormModel::byKey(state->formKey()) : nullptr;
    }
    QString route() { return d->router().currentRoute(); }
    // Waits for the exact route. Arriving says nothing about lists or fields being loaded, so
    // callers wait for those separately.
    bool reach(const QString& location, int timeoutMs = ScreenDriver::waitLimitMs)
    {
        return d->waitFor([&] { return route() == location; }, timeoutMs);
    }
    bool visible(const QString& name)
    {
        QQuickItem* item = d->item(name);
        return item && item->isVisible();
    }

    void startSignedIn()
    {
        // The sign-in is set up in the service before the program launches, because the start-up
        // run has to end on the home page and not at a login.
        s->v1.signIn();
        d = std::make_unique<ScreenDriver>([](AppHost& h) { AppStartup::runMainApp(h, false); }, AppStartup::firstRoute);
        QVERIFY(d->isRunning());
        // Connected before the wait for the home page, so messages shown during that wait are
        // collected too.
        connect(&d->host().toasts(), &ToastCenter::shown, this,
            [this](int, const QString& text, const QString&) { toasts << text; });
        // The whole start-up happens within this wait, so it has its own limit of 20 seconds in
        // place of the usual one.
        QVERIFY(reach(QStringLiteral("/dashboard/home-page"), 20000));
    }
    // Opens a master and waits for its first lists.
    template <class C>
    C* openMaster(const QString& location, int listsExpected = 1)
    {
        // Counted before the route changes, so that only requests caused by this visit satisfy the
        // wait. With 3 earlier requests and 2 lists expected, the wait ends at 5 or more.
        const int before = s->count(QStringLiteral("common/getAll"));
        d->go(location);
        if (!d->waitFor([&] { return controller<C>() != nullptr; }))
            return nullptr;
        C* c = controller<C>();
        // Both conditions are needed. The loading flags may still be false before the first
        // request goes out, and the request count rises before the rows have arrived.
        if (!d->waitFor([&] {
                return s->count(QStringLiteral("common/getAll")) >= before + listsExpected && !c->isLoadingTab1()
                    && !c->isLoadingTab2();
            }))
            return nullptr;
        d->settle();
        return c;
    }
    // The form page's save, as a person presses it.
    bool pressSave()
    {
        // True means only that the button was clicked. A form that fails its checks sends nothing,
        // so callers go on to wait for a request count, a message or a field error.
        if (!d->waitForItem(QStringLiteral("formSaveButton")))
            return false;
        d->settle();
        return d->click(QStringLiteral("formSaveButton"));
    }
    // Needs at least one recorded request to the path, since last() may not be called on an empty
    // list. Callers wait for the count first.
    Json lastBody(const QString& path) { return s->bodies(path).last(); }
    // The list controller of a master's screen, once its route has made it.
    MasterListController* masterAt(const QString& location)
    {
        using Find = MasterListController* (*)(Locator&);
        // The locator finds by type at compile time, while the tests choose a screen by its route
        // at run time. Each row joins the two with a lambda that captures nothing and so converts
        // to a plain function pointer. A new master needs a row here before openForm can open it.
        static const QHash<QString, Find> finds{
            {QStringLiteral("/dashboard/clipboard-manager"), [](Locator& l) -> MasterListController* { return l.find<v1::ClipboardManagerController>(); }},
            {QStringLiteral("/dashboard/general-notes"), [](Locator& l) -> MasterListController* { return l.find<v1::GeneralNotesController>(); }},
            {QStringLiteral("/dashboard/materia-medica"), [](Locator& l) -> MasterListController* { return l.find<v1::MateriaMedicaController>(); }},
            {QStringLiteral("/dashboard/chronic-series"), [](Locator& l) -> MasterListController* { return l.find<v1::ChronicSeriesController>(); }},
            {QStringLiteral("/dashboard/medicine-patient"), [](Locator& l) -> MasterListController* { return l.find<v1::MedicinePatientController>(); }},
            {QStringLiteral("/dashboard/login-controls"), [](Locator& l) -> MasterListController* { return l.find<v1::LoginControlsController>(); }},
            {QStringLiteral("/dashboard/pack-payments"), [](Locator& l) -> MasterListController* { return l.find<v1::PackPaymentsController>(); }},
        };
        // An unlisted location yields a null function pointer and so a null controller. In
        // openForm that shows as a wait that runs out.
        const Find find = finds.value(location);
        return find ? find(d->host().locator()) : nullptr;
    }

private slots:
    void init()
    {
        // Runs before each test function and before each data row. The storage folder and the
        // service are new every time, so tests can compare request counts with fixed numbers such
        // as 1.
        toasts.clear();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(fixture::openStorage(*dir));
        s = std::make_unique<MastersStandIn>();
        QVERIFY(s->start());
    }

    void cleanup()
    {
        // The warnings belong to the driver, so they are copied before it is destroyed. The driver
        // is null when a test stopped before starting the program.
        const QStringList warnings = d ? d->warnings() : QStringList();
        // The order matters: the program goes first because it may still use the service and the
        // storage, then the service, and the storage is closed before its temporary folder is
        // deleted. The check of the warnings comes last, because a failing QVERIFY2 returns at
        // once and would skip the rest of the clean-up.
        d.reset();
        s.reset();
        AppSettings::reset();
        StorageHelper::close();
        dir.reset();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // Opens a master's form (NEW without an id) and waits for its fields.
    MasterListController* openForm(const QString& location, int tab, const QString& id = {})
    {
        d->go(location);
        MasterListController* c = nullptr;
        // The controller is looked up on every poll, so the pointer that ends the wait is the
        // current one. At least one row must have arrived in the tab, because an edit takes its
        // record from the loaded rows.
        if (!d->waitFor([&] {
                c = masterAt(location);
                return c && !c->isLoadingTab1() && !c->isLoadingTab2() && c->tabData(tab)->count() > 0;
            }))
            return nullptr;
        c->prepareInputForm(id.isEmpty() ? QStringLiteral("NEW") : QStringLiteral("EDIT"), tab, id);
        // The route changes first and the fields may follow later, so both are awaited. Without
        // the second wait a caller could set values on a form that has no fields yet.
        if (!reach(QStringLiteral("/dashboard/common-area")) || !d->waitFor([&] { return form() && form()->count() > 0; }))
            return nullptr;
        d->settle();
        return c;
    }
    // Gives the id of the first sample document whose text field `key` equals `value`, or an empty
    // string when there is none. An empty id handed to openForm opens a new record instead of an
    // edit, so the value must exist in the sample data. Qt Test runs only slots without
    // parameters, so this helper and openForm are not taken for tests.
    QString idOf(const QString& model, const char* key, const char* value)
    {
        for (const Json& doc : s->masters.documents(model))
            if (doc.value(key, std::string()) == value)
                return json::toQString(doc.at("_id").get<std::string>());
        return {};
    }

    // ---- staff logins: passwords and the removal of logins ----

    void staffPasswordRules()
    {
        startSignedIn();
        QVERIFY(openForm(QStringLiteral("/dashboard/login-controls"), 0));
        // Changing the password and removing logins are choices for an existing member only, so a
        // new member's form must not have these fields at all.
        QVERIFY(!form()->has(QStringLiteral("enablePassword")));
        QVERIFY(!form()->has(QStringLiteral("removeLogin")));
        form()->setValue(QStringLiteral("accessLevel"), QStringLiteral("65a1f0c2e4b0a1b2c3d4a002"));
        form()->setValue(QStringLiteral("staffName"), QStringLiteral("Harpreet Gill"));
        form()->setValue(QStringLiteral("staffContact"), QStringLiteral("9814098140"));
        // A new login needs a password of at least 6 characters.
        for (const char* weak : {"", "abc12"}) {
            // Tries no password and one of 5 characters, one short of the limit. The settle after
            // the click gives a wrongly sent request time to be counted before the count is
            // compared with 0.
            form()->setValue(QStringLiteral("staffPassword"), QString::fromLatin1(weak));
            QVERIFY(pressSave());
            d->settle();
            QCOMPARE(s->count(QStringLiteral("common/insertOne")), 0);
            QCOMPARE(form()->error(QStringLiteral("staffPassword")),
                QStringLiteral("Value must have a length greater than or equal to 6."));
        }
        // Exactly 6 characters, the shortest password that passes.
        form()->setValue(QStringLiteral("staffPassword"), QStringLiteral("abc123"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/insertOne")) == 1; }));
        const Json sent = lastBody(QStringLiteral("common/insertOne"));
        // profileImage was never set and is still sent, as empty text, and it comes first because
        // the body follows the form's order of fields.
        QCOMPARE(json::write(sent.at("useData")),
            json::write(parsed(R"({"profileImage":"","accessLevel":"65a1f0c2e4b0a1b2c3d4a002","staffName":"Harpreet Gill","staffContact":"9814098140","staffPassword":"abc123"})")));
        QCOMPARE(sent.at("useForPassword").get<std::string>(), std::string("staffPassword"));
        QVERIFY(reach(QStringLiteral("/dashboard/login-controls")));
        // The stored password never comes back to a screen.
        for (const Json& doc : s->masters.documents(QStringLiteral("AdminStaff")))
            QVERIFY(!doc.contains("staffPassword"));

        // Another member: no password unless asked; logins removed.
        const QString other = QStringLiteral("65a1f0c2e4b0a1b2c3d4b002");
        // openForm returns the base type. The cast gives null both for a failed opening and for a
        // controller of another kind, so the one check below covers both.
        auto* c = qobject_cast<v1::LoginControlsController*>(openForm(QStringLiteral("/dashboard/login-controls"), 0, other));
        QVERIFY(c);
        QVERIFY(!c->showPasswordField());
        QVERIFY(form()->value(QStringLiteral("staffPassword")).toString().isEmpty());
        QVERIFY(controller<v1::CommonAreaController>()->showsDelete());
        form()->setValue(QStringLiteral("removeLogin"), true);
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
        Json update = lastBody(QStringLiteral("common/updateOne"));
        QVERIFY(!update.at("useData").contains("staffPassword"));
        // The removeLogin tick is sent as an empty loginToken list, which clears the stored
        // logins.
        QCOMPARE(json::write(update.at("useData").at("loginToken")), std::string("[]"));
        QCOMPARE(update.at("useUpdateWhere").get<std::string>(), other.toStdString());
        QVERIFY(reach(QStringLiteral("/dashboard/login-controls")));

        // Ticking "Change Password" asks for a new one.
        c = qobject_cast<v1::LoginControlsController*>(openForm(QStringLiteral("/dashboard/login-controls"), 0, other));
        QVERIFY(c);
        form()->setValue(QStringLiteral("enablePassword"), true);
        QVERIFY(c->showPasswordField());
        QVERIFY(pressSave());
        d->settle();
        // The count is still 1 from the save before: with "enablePassword" ticked, the empty
        // password holds the form back.
        QCOMPARE(s->count(QStringLiteral("common/updateOne")), 1);
        form()->setValue(QStringLiteral("staffPassword"), QStringLiteral("new-secret"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 2; }));
        update = lastBody(QStringLiteral("common/updateOne"));
        QCOMPARE(update.at("useData").at("staffPassword").get<std::string>(), std::string("new-secret"));
        // removeLogin was ticked on the earlier form only. This form was opened anew, so its save
        // must leave the member's logins alone.
        QVERIFY(!update.at("useData").contains("loginToken"));
        QVERIFY(reach(QStringLiteral("/dashboard/login-controls")));

        // One's own login: no removal of logins; an administrator: no delete.
        QVERIFY(openForm(QStringLiteral("/dashboard/login-controls"), 0, V1StandIn::staffId));
        QVERIFY(!form()->has(QStringLiteral("removeLogin")));
        QVERIFY(!controller<v1::CommonAreaController>()->showsDelete());
    }

    // ---- access levels: the rights in force ----

    void levelRights()
    {
        startSignedIn();
        const QString pharmacy = idOf(QStringLiteral("AccessLevel"), "accessName", "Pharmacy");
        d->go(QStringLiteral("/dashboard/login-controls"));
        v1::LoginControlsController* c = nullptr;
        // The rows come from the second tab, so its count is awaited as well as the page flag. The
        // sample holds four access levels.
        QVERIFY(d->waitFor([&] {
            c = controller<v1::LoginControlsController>();
            return c && !c->isPageLoading() && c->tab2Data()->count() == 4;
        }));
        // Pharmacy holds no activity rights: add, edit and delete count as
        // granted, so they show ticked and an untouched save keeps them.
        c->initControlsForm(pharmacy, QStringLiteral("EDIT_CONTROLS"));
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        // Seven fields, one for each activity right in the body expected below.
        QVERIFY(d->waitFor([&] { return form() && form()->count() == 7; }));
        QCOMPARE(controller<v1::CommonAreaController>()->pageTitle(), QStringLiteral("Edit Activity Access Controls"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
        Json body = lastBody(QStringLiteral("common/updateOne"));
        // The three data rights default to true and the other four to false. All seven are sent
        // even though nothing was changed, so the defaults become stored values with this save.
        QCOMPARE(json::write(body.at("useData")),
            json::write(parsed(R"({"activityControls":{"add_data":true,"edit_data":true,"delete_data":true,"edit_file_number":false,"allow_patient_deletion":false,"allow_prescription":false,"allow_prescription_edit":false}})")));
        QCOMPARE(body.at("skipMiddleWare"), Json(true));
        QCOMPARE(body.at("useUpdateWhere").get<std::string>(), pharmacy.toStdString());
        QVERIFY(reach(QStringLiteral("/dashboard/login-controls")));

        // Page rights: every key, the stored value or the entry's default.
        QVERIFY(d->waitFor([&] {
            c = controller<v1::LoginControlsController>();
            return c && !c->isPageLoading() && c->tab2Data()->count() == 4;
        }));
        c->initControlsForm(pharmacy, QStringLiteral("PAGE_EDIT_CONTROLS"));
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        // One field for each page right. The wait for the exact number also makes sure that the
        // seven fields of the earlier form are gone.
        QVERIFY(d->waitFor([&] { return form() && form()->count() == 18; }));
        form()->setValue(QStringLiteral("loginControls"), false);
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 2; }));
        const Json pages = lastBody(QStringLiteral("common/updateOne")).at("useData").at("pageControls");
        QCOMPARE(pages.size(), size_t(18));
        // Only loginControls was switched off by this test. The other four were already off when
        // the form opened, and the save must not turn them on.
        for (const char* off : {"registerEnquiry", "clinicPayment", "cabin", "master", "loginControls"})
            QCOMPARE(pages.at(off), Json(false));
        QCOMPARE(pages.at("home"), Json(true));
        // Shows that the keys go out in the form's order: sorted by name, "cabin" would come
        // first.
        QCOMPARE(pages.begin().key(), std::string("home"));
        QVERIFY(reach(QStringLiteral("/dashboard/login-controls")));
        // The administrator level offers no menu.
        QVERIFY(d->waitForItem(QStringLiteral("levelMenu_1")));
        // Looked for only after the second level's menu has appeared. Before the rows are drawn, a
        // missing item would prove nothing.
        QVERIFY(!d->item(QStringLiteral("levelMenu_0")));
    }

    // A member without the edit right gets "Limited Access!" and no form.
    void refusedRight()
    {
        // Changed before the program starts, so that the rights it receives at start-up already
        // lack the edit right.
        s->v1.activityControls()["edit_data"] = false;
        startSignedIn();
        d->go(QStringLiteral("/dashboard/medicine-patient"));
        QVERIFY(d->waitForItem(QStringLiteral("valueEdit_0")));
        QVERIFY(d->click(QStringLiteral("valueEdit_0")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Limited Access!")); }));
        // The settle leaves time for a form that should not open. Without it the route could be
        // compared before a change had taken effect.
        d->settle();
        QCOMPARE(route(), QStringLiteral("/dashboard/medicine-patient"));
    }

    // ---- calendar: a year from the weekly pattern, one day changed ----

    void calendarPattern()
    {
        startSignedIn();
        // The year after the latest one the clinic keeps.
        qint64 latest = 0;
        // Entries without an entryYear count as 0 and never win. The check below then fails if no
        // entry has a year, since the next year could not be worked out. With 2030 as the latest,
        // the form must offer "2031".
        for (const Json& entry : s->masters.documents(QStringLiteral("ClinicCalendar")))
            latest = std::max<qint64>(latest, entry.value("entryYear", qint64(0)));
        QVERIFY(latest > 0);
        const QString year = QString::number(latest + 1);
        QVERIFY(openForm(QStringLiteral("/dashboard/pack-payments"), 0));
        // The form finds its year by asking for one calendar record, sorted by entryYear downwards
        // so that the latest comes first. It arrives as the form opens, so this is the last body
        // sent to the path.
        const Json lookUp = lastBody(QStringLiteral("common/getOne"));
        QCOMPARE(json::write(lookUp), json::write(parsed(R"({"useModel":"ClinicCalendar","useWhere":{},"useSort":{"entryYear":-1}})")));
        QCOMPARE(form()->value(QStringLiteral("entryYear")).toString(), year);
        // Every weekday must be chosen.
        QVERIFY(pressSave());
        d->settle();
        QCOMPARE(form()->error(QStringLiteral("Monday")), QStringLiteral("This field cannot be empty."));
        const QStringList days = v1::PackPaymentsController::weekdays();
        // Three different kinds are used, so a body that mixed up the days or sent one kind for
        // all of them would not match: Sunday is off, Saturday is a half day and the other five
        // are full.
        for (const QString& day : days)
            form()->setValue(day, day == QLatin1String("Sunday") ? "OFF" : day == QLatin1String("Saturday") ? "HALF" : "FULL");
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("custom/saveCalendar")) == 1; }));
        const Json saved = lastBody(QStringLiteral("custom/saveCalendar"));
        QCOMPARE(json::write(saved), json::write(json::parse(QStringLiteral(
            R"({"entryYear":"%1","Monday":"FULL","Tuesday":"FULL","Wednesday":"FULL","Thursday":"FULL","Friday":"FULL","Saturday":"HALF","Sunday":"OFF"})").arg(year).toUtf8())));
        QVERIFY(reach(QStringLiteral("/dashboard/pack-payments")));
        // The year after the one just made is offered next.
        QVERIFY(openForm(QStringLiteral("/dashboard/pack-payments"), 0));
        QCOMPARE(form()->value(QStringLiteral("entryYear")).toString(), QString::number(year.toInt() + 1));
        // Leaves the form without saving, so the custom/saveCalendar count stays at 1 for the last
        // step of this test.
        d->router().back();
        QVERIFY(reach(QStringLiteral("/dashboard/pack-payments")));

        // One day: only its kind changes.
        auto* c = controller<v1::PackPaymentsController>();
        // The assignment inside the condition takes the current controller on each poll. The rows
        // must be there before the first one is asked for its id.
        QVERIFY(d->waitFor([&] { return (c = controller<v1::PackPaymentsController>()) && c->tab1Data()->count() > 0 && !c->isLoadingTab1(); }));
        const QString dayId = c->tab1Data()->value(0, QStringLiteral("id")).toString();
        QVERIFY(openForm(QStringLiteral("/dashboard/pack-payments"), 0, dayId));
        // Every English weekday name ends in "day", so this checks that the label names a weekday
        // without depending on the date on which the test runs.
        QVERIFY(form()->label(QStringLiteral("entryStatus")).endsWith(QStringLiteral("day")));
        form()->setValue(QStringLiteral("entryStatus"), QStringLiteral("OFF"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
        QCOMPARE(json::write(lastBody(QStringLiteral("common/updateOne"))),
            json::write(json::parse(QStringLiteral(R"({"useModel":"ClinicCalendar","useWhere":{},"useMessage":"Calendar Info","useData":{"entryStatus":"OFF"},"useUpdateWhere":"%1"})").arg(dayId).toUtf8())));
        QVERIFY(reach(QStringLiteral("/dashboard/pack-payments")));

        // A failed year look-up: the form opens without a year and sends nothing.
        s->failNext(QStringLiteral("common/getOne"), Answer::json(Json{{"message", "NotAcceptableError: Busy"}}, 406));
        // The prepared failure is for the next request only, which is the year look-up made while
        // this form opens. The form must still appear.
        QVERIFY(openForm(QStringLiteral("/dashboard/pack-payments"), 0));
        QVERIFY(form()->value(QStringLiteral("entryYear")).toString().isEmpty());
        for (const QString& day : days)
            form()->setValue(day, "FULL");
        QVERIFY(pressSave());
        // All weekdays are filled in, so the missing year is the only thing that can stop this
        // save. The count below is still 1 from the first year saved, and the saving flag must be
        // down again so that the person can retry.
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Calendar year not found, try again")); }));
        QCOMPARE(s->count(QStringLiteral("custom/saveCalendar")), 1);
        QVERIFY(!gc().isSaving());
        QCOMPARE(route(), QStringLiteral("/dashboard/common-area"));
    }

    // ---- chronic series: the end check of a new series ----

    void seriesEndCheck()
    {
        startSignedIn();
        QVERIFY(openForm(QStringLiteral("/dashboard/chronic-series"), 0));
        QVERIFY(!controller<v1::CommonAreaController>()->showsDelete());
        form()->setValue(QStringLiteral("useSeries"), QStringLiteral("C"));
        // Start and end are equal at first, which the check refuses, so 101 is the smallest end
        // that passes for a start of 100.
        form()->setValue(QStringLiteral("limitFrom"), QStringLiteral("100"));
        form()->setValue(QStringLiteral("limitTill"), QStringLiteral("100"));
        QVERIFY(pressSave());
        d->settle();
        QCOMPARE(form()->error(QStringLiteral("limitTill")), QStringLiteral("Limit from cannot less than or equal to till."));
        QCOMPARE(s->count(QStringLiteral("common/insertOne")), 0);
        form()->setValue(QStringLiteral("limitTill"), QStringLiteral("101"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/insertOne")) == 1; }));
        QVERIFY(reach(QStringLiteral("/dashboard/chronic-series")));
        // Only the "NEXT" series can be edited, and without the end check.
        QVERIFY(d->waitForItem(QStringLiteral("seriesState_0")));
        // Sorted by state: COMPLETED, CURRENT, NEXT, PENDING.
        QVERIFY(d->waitForItem(QStringLiteral("seriesEdit_2")));
        // The indexes follow the sort by state, so index 2 is the "NEXT" series. Its edit button
        // was awaited above, so the rows have been drawn by the time the absence of the others is
        // tested.
        QVERIFY(!d->item(QStringLiteral("seriesEdit_0")) && !d->item(QStringLiteral("seriesEdit_1")));
        QVERIFY(!d->item(QStringLiteral("seriesEdit_3")));
        QCOMPARE(d->item(QStringLiteral("seriesState_1"))->property("text").toString(), QStringLiteral("Active @ 1192"));
        const QString next = idOf(QStringLiteral("ChronicSeries"), "seriesStatus", "NEXT");
        QVERIFY(openForm(QStringLiteral("/dashboard/chronic-series"), 0, next));
        form()->setValue(QStringLiteral("limitTill"), QStringLiteral("10"));
        QVERIFY(pressSave());
        // The request itself is the proof: a refused form sends nothing and the count would stay
        // at 0.
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
    }

    // ---- rich text ----

    void richTextKept()
    {
        startSignedIn();
        // A new note saved untouched stores the empty document.
        QVERIFY(openForm(QStringLiteral("/dashboard/general-notes"), 0));
        form()->setValue(QStringLiteral("noteTitle"), QStringLiteral("Parking"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/insertOne")) == 1; }));
        const Json inserted = lastBody(QStringLiteral("common/insertOne")).at("useData");
        QCOMPARE(json::toQString(inserted.at("noteBody").get<std::string>()), emptyDoc);
        // Counted with the backslash and the n as two characters. A real line feed in their place
        // would give 16.
        QCOMPARE(emptyDoc.size(), 17);
        QVERIFY(reach(QStringLiteral("/dashboard/general-notes")));

        // A note stored as plain text opens as that text and is saved back
        // with it, as a document.
        const QString plain = idOf(QStringLiteral("GeneralNote"), "noteTitle", "Old Reception Note");
        QVERIFY(openForm(QStringLiteral("/dashboard/general-notes"), 0, plain));
        // Only a part of the text is looked for in the editor, which shows the opening in plain
        // form. The full sentence is checked in the saved body below.
        QVERIFY(gc().noteEditorController()->toPlainText().contains(QStringLiteral("previous reports")));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
        const QString body = json::toQString(lastBody(QStringLiteral("common/updateOne")).at("useData").at("noteBody").get<std::string>());
        QVERIFY(richtext::isDelta(body));
        QVERIFY(body.contains(QStringLiteral("Collect the previous reports before the first consultation.")));
        QVERIFY(reach(QStringLiteral("/dashboard/general-notes")));

        // A Delta note round-trips unchanged when untouched.
        const QString delta = idOf(QStringLiteral("GeneralNote"), "noteTitle", "Medicine Suppliers");
        // The stored text is read before the save, because afterwards the sample document could
        // already hold what the program sent.
        QString stored;
        for (const Json& doc : s->masters.documents(QStringLiteral("GeneralNote")))
            if (doc.value("noteTitle", std::string()) == "Medicine Suppliers")
                stored = json::toQString(doc.at("noteBody").get<std::string>());
        QVERIFY(openForm(QStringLiteral("/dashboard/general-notes"), 0, delta));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 2; }));
        // Compared as text and not as parsed JSON, so even a change of spacing or key order within
        // the document would fail.
        QCOMPARE(json::toQString(lastBody(QStringLiteral("common/updateOne")).at("useData").at("noteBody").get<std::string>()), stored);
    }

    // Follows which medicine a save goes to: none while nothing is chosen, the edited row at
    // first, and then whichever medicine is picked in the form. The remarks in the editor have to
    // change along with it.
    void materiaMedica()
    {
        startSignedIn();
        // Nothing chosen: nothing sent.
        QVERIFY(openForm(QStringLiteral("/dashboard/materia-medica"), 0));
        QVERIFY(!controller<v1::CommonAreaController>()->showsDelete());
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Medicine Not Selected")); }));
        QCOMPARE(s->count(QStringLiteral("common/updateOne")), 0);
        // A save that is given up must lower the flag as well, although no answer from the service
        // will come to do it.
        QVERIFY(!gc().isSaving());
        d->router().back();

        // Editing a row shows its remarks; choosing another medicine moves
        // the save to that one.
        const QString arnica = idOf(QStringLiteral("MedicineInfo"), "valueName", "Arnica Montana");
        const QString calcarea = idOf(QStringLiteral("MedicineInfo"), "valueName", "Calcarea Carbonica");
        auto* c = qobject_cast<v1::MateriaMedicaController*>(openForm(QStringLiteral("/dashboard/materia-medica"), 0, arnica));
        QVERIFY(c);
        QCOMPARE(c->formEditReference(), arnica);
        QVERIFY(gc().noteEditorController()->toPlainText().contains(QStringLiteral("Bruised")));
        // Calcarea has no remarks and is not among the listed rows: the
        // service's record is asked for.
        const int lookUps = s->count(QStringLiteral("common/getOne"));
        // The reference is compared straight after the value is set, with no wait, so the save
        // target must change at once and not only when the look-up answers.
        form()->setValue(QStringLiteral("cabinMedicineHelper"), calcarea);
        QCOMPARE(c->formEditReference(), calcarea);
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/getOne")) == lookUps + 1; }));
        d->settle();
        // The editor must have dropped Arnica's text. Otherwise the save below would store those
        // remarks under Calcarea.
        QVERIFY(gc().noteEditorController()->toPlainText().trimmed().isEmpty());
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/updateOne")) == 1; }));
        const Json body = lastBody(QStringLiteral("common/updateOne"));
        QCOMPARE(body.at("useUpdateWhere").get<std::string>(), calcarea.toStdString());
        QCOMPARE(body.at("skipMiddleWare"), Json(true));
        // Only the remarks are sent, so the medicine's name, type and other values are not part of
        // the update.
        QCOMPARE(json::write(body.at("useData")), json::write(Json{{"materiaRemarks", emptyDoc.toStdString()}}));
        QCOMPARE(body.at("useModel").get<std::string>(), std::string("MedicineInfo"));
        // Saved with the stored empty document, it is listed from now on.
        QVERIFY(reach(QStringLiteral("/dashboard/materia-medica")));
        // The list leaves out remarks that are null or equal to a document with a real line feed.
        // The text just saved has a backslash and an n there instead, so it is a different string
        // and passes the filter.
        QVERIFY(d->waitFor([&] {
            auto* m = controller<v1::MateriaMedicaController>();
            return m && !m->isLoadingTab1() && !m->recordById(0, calcarea).isEmpty();
        }));
    }

    // ---- a walk: templates, with a failed save and a mark ----

    void templatesWalk()
    {
        startSignedIn();
        d->go(QStringLiteral("/dashboard/clipboard-manager"));
        QVERIFY(d->waitForItem(QStringLiteral("templateRow_0")));
        QVERIFY(d->waitForItem(QStringLiteral("addNewButton")));
        QVERIFY(d->click(QStringLiteral("addNewButton")));
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        QVERIFY(d->waitForItem(QStringLiteral("clipTitle")));
        QCOMPARE(controller<v1::CommonAreaController>()->pageTitle(), QStringLiteral("New Clipboard Info"));
        QVERIFY(d->waitForItem(QStringLiteral("placeholder_8")));
        // Typed into the fields on screen, where the other tests set values on the form model, so
        // this walk also covers the way from the text items to the form.
        QVERIFY(d->type(QStringLiteral("clipTitle"), QStringLiteral("Fee Reminder")));
        QVERIFY(d->type(QStringLiteral("clipBody"), QStringLiteral("Dear [PATIENT_FULL_NAME], your fee is due.")));
        // The service refuses: the message shows, the form stays with its values.
        s->failNext(QStringLiteral("common/insertOne"), Answer::json(Json{{"message", "NotAcceptableError: Title already used"}}, 406));
        QVERIFY(pressSave());
        // The service's answer begins with "NotAcceptableError: ". The message shown comes without
        // that prefix.
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Title already used")); }));
        // Waits for the saving flag to fall, so that the second press is made on a form that is
        // ready to save again.
        QVERIFY(d->waitFor([&] { return !gc().isSaving(); }));
        QCOMPARE(route(), QStringLiteral("/dashboard/common-area"));
        QCOMPARE(form()->value(QStringLiteral("clipTitle")).toString(), QStringLiteral("Fee Reminder"));
        // Saved again: back on the list with the new row.
        QVERIFY(pressSave());
        QVERIFY(reach(QStringLiteral("/dashboard/clipboard-manager")));
        QVERIFY(d->waitFor([&] {
            // Looks through all drawn rows, since the place of the new row depends on the sort by
            // title.
            for (QQuickItem* i : d->items(QStringLiteral("rowTitle")))
                if (i->property("text").toString() == QLatin1String("Fee Reminder"))
                    return true;
            return false;
        }));
        // The refused request counts too, so two saves were sent and just one was stored.
        QCOMPARE(s->count(QStringLiteral("common/insertOne")), 2);

        // A mark: sent, then the list reloads with the marks as stored.
        auto* c = controller<v1::ClipboardManagerController>();
        const QString welcome = idOf(QStringLiteral("Clipboard"), "clipTitle", "Address And Timings");
        const int lists = s->count(QStringLiteral("common/getAll"));
        // The menu's label "Register" is turned into the field name isUseOnRegister in the body
        // below.
        c->rowMenuChosen(welcome, QStringLiteral("Register"));
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("custom/markClipboard")) == 1; }));
        QCOMPARE(json::write(lastBody(QStringLiteral("custom/markClipboard"))),
            json::write(json::parse(QStringLiteral(R"({"clipId":"%1","markType":"isUseOnRegister","skipMiddleWare":true})").arg(welcome).toUtf8())));
        // Exactly one reload is expected, and the flag must be down before the stored mark is read
        // from the rows.
        QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/getAll")) == lists + 1 && !c->isLoadingTab1(); }));
        QCOMPARE(c->recordById(0, welcome).value(QStringLiteral("isUseOnRegister")).toBool(), true);
    }

    // ---- list bodies ----

    void listBodies_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("body");
        // ISO text such as 2030-03-09 puts year, month and day in that order, so comparing it as
        // text with $gte also compares it as a date.
        const QString today = QDate::currentDate().toString(Qt::ISODate);
        QTest::newRow("templates") << "/dashboard/clipboard-manager" << "Clipboard"
            << R"({"useModel":"Clipboard","useWhere":{"$and":[{"status":1}]},"useSort":"clipTitle","useLimit":50,"usePage":1,"useMessage":"Clipboard Info"})";
        QTest::newRow("notes") << "/dashboard/general-notes" << "GeneralNote"
            << R"({"useModel":"GeneralNote","useWhere":{"$and":[{"status":1}]},"useSort":"noteTitle","useLimit":50,"usePage":1,"useMessage":"Note Info"})";
        // After the C++ escapes the JSON holds a single \n, which parses to a real line feed. The
        // first $ne therefore names the 16-character form of the empty document and not the
        // 17-character text of emptyDoc.
        QTest::newRow("materia medica") << "/dashboard/materia-medica" << "MedicineInfo"
            << "{\"useModel\":\"MedicineInfo\",\"useWhere\":{\"$and\":[{\"valueType\":\"CABIN MEDICINE\"},"
               "{\"materiaRemarks\":{\"$ne\":\"[{\\\"insert\\\":\\\"\\n\\\"}]\"}},{\"materiaRemarks\":{\"$ne\":null}},"
               "{\"status\":1}]},\"useSort\":\"valueName\",\"useLimit\":50,\"usePage\":1,\"useMessage\":\"Materia Info\"}";
        QTest::newRow("chronic series") << "/dashboard/chronic-series" << "ChronicSeries"
            << R"({"useModel":"ChronicSeries","useWhere":{"status":1},"useSort":"seriesStatus","useLimit":1000,"usePage":1,"useMessage":"Chronic Series"})";
        // This screen fills two tabs from two models. Each has its own row here, and the model
        // column tells their requests apart.
        QTest::newRow("medicine values") << "/dashboard/medicine-patient" << "MedicineInfo"
            << R"({"useModel":"MedicineInfo","useWhere":{"$and":[{"valueType":"CABIN MEDICINE"},{"status":1}]},"useSort":"valueName","useLimit":100,"usePage":1,"useMessage":"Medicine Info"})";
        QTest::newRow("patient categories") << "/dashboard/medicine-patient" << "PatientCategory"
            << R"({"useModel":"PatientCategory","useWhere":{"$and":[{"status":1}]},"useSort":"categoryName","useLimit":1000,"usePage":1,"useMessage":"Patient Category"})";
        QTest::newRow("staff") << "/dashboard/login-controls" << "AdminStaff"
            << R"({"useModel":"AdminStaff","useWhere":{"$and":[{"status":1}]},"useSort":"staffName","useLimit":1000,"usePage":1,"useMessage":"Staff Info"})";
        // Unlike the other lists, this one takes each level whose status is not 0, where the
        // others ask for status 1.
        QTest::newRow("access levels") << "/dashboard/login-controls" << "AccessLevel"
            << R"({"useModel":"AccessLevel","useWhere":{"$and":[{"status":{"$ne":0}}]},"useSort":"accessName","useLimit":1000,"usePage":1,"useMessage":"Access Level"})";
        QTest::newRow("calendar") << "/dashboard/pack-payments" << "ClinicCalendar"
            << QStringLiteral(R"({"useModel":"ClinicCalendar","useWhere":{"$and":[{"entryDate":{"$gte":"%1"}},{"status":1}]},"useSort":"entryDate","useLimit":100,"usePage":1,"useMessage":"Calendar Info"})").arg(today);
        QTest::newRow("payment methods") << "/dashboard/pack-payments" << "PaymentMethod"
            << R"({"useModel":"PaymentMethod","useWhere":{"$and":[{"status":1}]},"useSort":"methodName","useLimit":1000,"usePage":1,"useMessage":"Payment Method"})";
    }

    // Checks the first request that a screen makes for one model, as it goes out on opening with
    // no search or filter chosen. Later reloads are not looked at.
    void listBodies()
    {
        QFETCH(QString, location);
        QFETCH(QString, model);
        QFETCH(QString, body);
        startSignedIn();
        d->go(location);
        // Filtered by model because several lists share the one path. Without the filter, first()
        // could return the body of the other tab or of another list.
        QVERIFY(d->waitFor([&] { return !s->bodies(QStringLiteral("common/getAll"), model).isEmpty(); }));
        QCOMPARE(json::write(s->bodies(QStringLiteral("common/getAll"), model).first()), json::write(json::parse(body.toUtf8())));
        // The rows arrive (no row is left behind a placeholder).
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("rowTitle")) != nullptr; }));
    }

    // Search and filters: literal, case-insensitive text; the value type first.
    void searchAndFilter()
    {
        startSignedIn();
        // Two lists are expected, one for each tab. Waiting for both keeps a late first load from
        // being mistaken for one of the reloads below.
        auto* c = openMaster<v1::MedicinePatientController>(QStringLiteral("/dashboard/medicine-patient"), 2);
        QVERIFY(c);
        // Each reload starts once the rows of the last one are drawn.
        auto drawn = [&] {
            // The fixed pause of 200 ms between the two settles gives delayed drawing time to
            // begin, which a single settle might not wait for.
            d->settle();
            QTest::qWait(200);
            d->settle();
        };
        drawn();
        c->chooseValueType(QStringLiteral("SACHIT POSOLOGY"));
        QCOMPARE(c->tab1Title(), QStringLiteral("Medicine Info @ SACHIT POSOLOGY"));
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(c->tab1Data()->count(), 2);
        drawn();
        c->searchChanged(0, QStringLiteral("bd"));
        c->resetThenFetchNewData(0);
        // The row count is part of the condition: before the reload the list holds 2 rows, so a
        // flag that has not yet been raised cannot end the wait too early.
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1() && c->tab1Data()->count() == 1; }));
        // The parts of $and come in a fixed order: value type, search, status. The search matches
        // either the name or the abbreviation, and the i option ignores case.
        QCOMPARE(json::write(lastBody(QStringLiteral("common/getAll")).at("useWhere")),
            json::write(parsed(R"({"$and":[{"valueType":"SACHIT POSOLOGY"},{"$or":[{"valueName":{"$regex":"bd","$options":"i"}},{"cabinDataAbbreviation":{"$regex":"bd","$options":"i"}}]},{"status":1}]})")));
        // Characters of a pattern are sent escaped and match only themselves.
        drawn();
        // An open bracket has a meaning in a regular expression, so it must be sent with a
        // backslash before it.
        c->searchChanged(0, QStringLiteral("1-(b"));
        c->resetThenFetchNewData(0);
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1(); }));
        QCOMPARE(c->tab1Data()->count(), 0);
        // The pattern is 1-\(b, and JSON text doubles the backslash, so the raw string searched
        // for has two.
        QVERIFY(json::write(lastBody(QStringLiteral("common/getAll"))).find(R"(1-\\(b)") != std::string::npos);
        // The filter lasts for the run.
        QCOMPARE(gc().medicinePatientValueType(), QStringLiteral("SACHIT POSOLOGY"));
    }

    // ---- save bodies ----

    void saveBodies_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("editId"); // empty: a new record
        QTest::addColumn<QVariantMap>("values");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("useData");
        // Whether the save must be followed by one more common/getMultipleAll request. When false,
        // the test checks that none is sent.
        QTest::addColumn<bool>("sharedReload");

        QTest::newRow("new template") << "/dashboard/clipboard-manager" << 0 << QString()
            << QVariantMap{{"clipTitle", "Diet Advice"}, {"clipBody", "Dear [PATIENT_FULL_NAME], no coffee."}}
            << "common/insertOne" << "POST"
            << R"({"clipTitle":"Diet Advice","clipBody":"Dear [PATIENT_FULL_NAME], no coffee."})" << true;
        QTest::newRow("new medicine value") << "/dashboard/medicine-patient" << 0 << QString()
            << QVariantMap{{"valueType", "CABIN MEDICINE"}, {"valueName", "Thuja"}, {"cabinDataAbbreviation", "Thu"}}
            << "common/insertOne" << "POST"
            << R"({"valueType":"CABIN MEDICINE","valueName":"Thuja","cabinDataAbbreviation":"Thu","cabinDataHindi":"","cabinDataPunjabi":"","cabinDataEnglish":""})"
            << true;
        // Four values are set and three are left alone, so the expected body also fixes the form's
        // defaults: a full day ends at 20:00, and a half day runs from 09:00 to 16:00.
        QTest::newRow("new category") << "/dashboard/medicine-patient" << 1 << QString()
            << QVariantMap{{"categoryName", "Children"}, {"fullDayLimit", "25"}, {"fullDayStart", "09:05"}, {"halfDayLimit", "12"}}
            << "common/insertOne" << "POST"
            << R"({"categoryName":"Children","fullDayLimit":"25","fullDayStart":"09:05","fullDayEnd":"20:00","halfDayLimit":"12","halfDayStart":"09:00","halfDayEnd":"16:00"})"
            << true;
        QTest::newRow("new series") << "/dashboard/chronic-series" << 0 << QString()
            << QVariantMap{{"useSeries", "C"}, {"limitFrom", "10000"}, {"limitTill", "14999"}}
            << "common/insertOne" << "POST" << R"({"useSeries":"C","limitFrom":"10000","limitTill":"14999"})" << false;
        QTest::newRow("new payment method") << "/dashboard/pack-payments" << 1 << QString()
            << QVariantMap{{"methodName", "Cheque"}, {"remarks", "Post-dated not taken"}}
            << "common/insertOne" << "POST" << R"({"methodName":"Cheque","remarks":"Post-dated not taken"})" << true;
        // This id must be among the loaded access levels, as the test checks before it opens the
        // edit form.
        QTest::newRow("renamed level") << "/dashboard/login-controls" << 1 << "65a1f0c2e4b0a1b2c3d4a002"
            << QVariantMap{{"accessName", "Front Desk"}}
            << "common/updateOne" << "PUT" << R"({"accessName":"Front Desk"})" << false;
        // Only the name is set. The activity rights are added by the program, with the same
        // defaults that levelRights sees for a level that stores none.
        QTest::newRow("new level") << "/dashboard/login-controls" << 1 << QString()
            << QVariantMap{{"accessName", "Dispensary"}}
            << "common/insertOne" << "POST"
            << R"({"activityControls":{"add_data":true,"edit_data":true,"delete_data":true,"edit_file_number":false,"allow_patient_deletion":false,"allow_prescription":false,"allow_prescription_edit":false},"accessName":"Dispensary"})"
            << false;
    }

    // One save per row, from the opened list to the return to it. It repeats the steps of openForm
    // because it also needs the list's controller to read its query before the save.
    void saveBodies()
    {
        QFETCH(QString, location);
        QFETCH(int, tab);
        QFETCH(QString, editId);
        QFETCH(QVariantMap, values);
        QFETCH(QString, path);
        QFETCH(QString, method);
        QFETCH(QString, useData);
        QFETCH(bool, sharedReload);
        startSignedIn();
        d->go(location);
        MasterListController* c = nullptr;
        QVERIFY(d->waitFor([&] {
            c = masterAt(location);
            return c != nullptr;
        }));
        QVERIFY(d->waitFor([&] { return !c->isLoadingTab1() && !c->isLoadingTab2() && c->tabData(tab)->count() > 0; }));
        QString id = editId;
        // Checked first, so that a missing sample record fails here and not later as an
        // unexplained form.
        if (!id.isEmpty())
            QVERIFY(!c->recordById(tab, id).isEmpty());
        c->prepareInputForm(id.isEmpty() ? QStringLiteral("NEW") : QStringLiteral("EDIT"), tab, id);
        QVERIFY(reach(QStringLiteral("/dashboard/common-area")));
        QVERIFY(d->waitFor([&] { return form() != nullptr && form()->count() > 0; }));
        // The map runs through its keys in alphabetical order, so clipBody is set before
        // clipTitle. The expected body has clipTitle first, which shows that the form decides the
        // order. A value that the form refuses is reported by its key.
        for (auto it = values.begin(); it != values.end(); ++it)
            QVERIFY2(form()->setValue(it.key(), it.value()), qPrintable(it.key()));
        // Taken before the save, because returning to the list may start a new query. Each key of
        // it must come back unchanged in the save body.
        const Json template_ = c->fetchTab(tab);
        const int reloads = s->count(QStringLiteral("common/getMultipleAll"));
        QVERIFY(pressSave());
        QVERIFY(d->waitFor([&] { return s->count(path) == 1; }));
        Json body = lastBody(path);
        QCOMPARE(s->methods(path).last(), method);
        QCOMPARE(json::write(body.at("useData")), json::write(json::parse(useData.toUtf8())));
        // The rest of the body is the list's last query.
        for (auto it = template_.begin(); it != template_.end(); ++it)
            QCOMPARE(json::write(body.at(it.key())), json::write(it.value()));
        // Only an edit names the record it changes, so the key must be absent for a new one.
        QCOMPARE(body.contains("useUpdateWhere"), !id.isEmpty());
        if (!id.isEmpty())
            QCOMPARE(body.at("useUpdateWhere").get<std::string>(), id.toStdString());
        // Back on the list, on the saved tab, with the service's message.
        QVERIFY(reach(location));
        // The message may appear after the route has changed, so it is awaited and not read
        // straight away.
        QVERIFY(d->waitFor([&] { return !toasts.isEmpty(); }));
        QVERIFY2(toasts.join(u'|').contains(QStringLiteral("successfully")), qPrintable(toasts.join(u'|')));
        // The counts are compared with the one taken before the save, since start-up may already
        // have used this path. One more is awaited for a shared master. For the others a settle
        // gives an unwanted request time to show up before the count is compared.
        if (sharedReload)
            QVERIFY(d->waitFor([&] { return s->count(QStringLiteral("common/getMultipleAll")) == reloads + 1; }));
        else {
            d->settle();
            QCOMPARE(s->count(QStringLiteral("common/getMultipleAll")), reloads);
        }
    }
};

#include "TestMain.h"
// The test class has Q_OBJECT and is defined in a .cpp file, so its moc output has to be included
// here, after the full definition of the class.
QUELVO_TEST_MAIN(TstV1Masters)
#include "tst_v1_masters.moc"
