// The clinic schedule, schedule manager and patient series screens on the
// real program: the calendar's list and save bodies (a new year, an edited
// day, a year that cannot be worked out), the week of the owner chosen (a
// late answer for another owner dropped), the manager's checks and update,
// and the series list, counters and range.
#include "V2Screens.h"

#include "dataModels/biz_info.h"
#include "dynamicFiles/scheduleManager/ScheduleManagerController.h"
#include "lockedFiles/formModel.h"
#include "modules/_master/clinicSchedule/ClinicScheduleController.h"
#include "modules/_master/patientSeries/PatientSeriesController.h"

#include <QCoro/QCoroTask>

using namespace v2screens;
using namespace std::chrono_literals;

namespace {

const QString schedulePage = QStringLiteral("/v2-dashboard/master-clinic-schedule");
// The manager's route lies below the schedule's, so both have to change together.
const QString managerPage = schedulePage + QStringLiteral("/schedule-manager");
const QString seriesPage = QStringLiteral("/v2-dashboard/master-patient-series");
const std::string me = "65e0aa11bb22cc33dd44ef10";      // Dr. Meera Kapoor, 15 minutes per slot
const std::string arjun = "65e0aa11bb22cc33dd44ef30";   // Dr. Arjun Sethi, 20 minutes per slot
// This id is only used to choose the clinic among the owners. Its schedule is kept under the empty
// key below, because a request for the clinic's week carries no staffId.
const std::string clinic = "65e0aa11bb22cc33dd44ed00";

Json window(const char* start, const char* end, bool enabled = true)
{
    return Json{{"startTime", start}, {"endTime", end}, {"isEnabled", enabled}};
}

// A week in which only Monday varies. With 2 it holds 09:30 - 13:30 switched on and 17:00 - 20:00
// switched off, with 1 just the first, with 0 none, so Monday's count tells the owners apart on
// the screen.
Json scheduleOf(const std::string& id, int mondayWindows)
{
    Json s{{"_id", id}, {"valueType", "PRESCRIBER"}};
    Json monday = Json::array();
    for (int i = 0; i < mondayWindows; ++i)
        monday.push_back(window(i == 0 ? "09:30" : "17:00", i == 0 ? "13:30" : "20:00", i == 0));
    s["monday"] = monday;
    // The other days are present as empty lists and are not left out, so their cards can show a
    // count of 0.
    for (const char* d : {"tuesday", "wednesday", "thursday", "friday", "saturday", "sunday"})
        s[d] = Json::array();
    return s;
}

// The year is 2026 whatever the date. A form that shows 2099 must therefore have taken it from
// entryDate.
Json day(const char* id, const std::string& date, const char* status)
{
    return Json{{"_id", id}, {"entryDate", date}, {"entryYear", 2026}, {"entryStatus", status}, {"status", 1}};
}

} // namespace

// The members below are read by the handler when a request arrives, not when it is installed. A
// test can thus change an answer halfway, as failedYearOpensNoForm does, or slow one down, as
// staleWeekDropped does.
class TstV2Calendar : public QObject {
    Q_OBJECT
    Session s;
    // What the stand-in answers, per test.
    Json latestCalendar = nullptr;          // "general/getOne" of BizCalendar
    // Refuses only the question for the latest calendar entry; the calendar list goes on being
    // answered.
    bool yearFails = false;
    std::map<std::string, Json> schedules;  // by staff id; "" the clinic's
    std::map<std::string, int> delays;      // ms before a schedule answer, by staff id
    // Empty unless a test fills it before opening the series screen.
    Json counterDocs = Json::array();

    void serve()
    {
        // Answers what depends on the body or on the members of this class, and returns nullopt
        // for the rest, such as the saves, which have fixed scripted answers further down.
        s.service->setHandler([this](const StandInService::Request& r) -> std::optional<Answer> {
            // A request without a body is read as an empty object, because value() throws on
            // anything that is not an object.
            const Json body = r.body.isEmpty() ? Json::object() : r.json();
            const std::string model = body.value("useModel", std::string());
            if (r.path.endsWith(QLatin1String("general/getOne")) && model == "BizCalendar") {
                if (yearFails)
                    return refused();
                return Answer::json(Json{{"message", "ok"}, {"data", latestCalendar}});
            }
            if (r.path.endsWith(QLatin1String("general/getAll")) && model == "BizCalendar") {
                // One entry for today and one far ahead, so both belong to a list that starts
                // today. 4 January 2099 is a Sunday, which the edit test expects as a label.
                const std::string today = DateTimeHandler::todayDate().toStdString();
                return Answer::json(Json{{"message", "ok"},
                    {"data", {{"docs", Json::array({day("c1", today, "WORKING"), day("c2", "2099-01-04", "OFF")})}, {"hasNextPage", false}}}});
            }
            if (r.path.endsWith(QLatin1String("general/getAll")) && model == "Series") {
                // The series screen sends two kinds of request to this path. The counters are
                // asked for with an object, {"$in":[...]}, the list with a plain text.
                if (json::member(body.at("useWhere"), "valueType")->is_object())
                    return Answer::json(Json{{"message", "ok"}, {"data", {{"docs", counterDocs}, {"hasNextPage", false}}}});
                // One series in use at 412 and one waiting: the row texts and the single edit
                // button depend on this pair.
                Json docs = Json::array({
                    Json{{"_id", "s1"}, {"valueType", "ALPHANUMERIC_RESET"}, {"useSeries", "SHC-A"}, {"limitFrom", 1},
                        {"limitTill", 999}, {"currentlyAt", 412}, {"seriesStatus", "CURRENT"}, {"status", 1}},
                    Json{{"_id", "s2"}, {"valueType", "ALPHANUMERIC_RESET"}, {"useSeries", "SHC-B"}, {"limitFrom", 1},
                        {"limitTill", 999}, {"currentlyAt", 0}, {"seriesStatus", "NEXT"}, {"status", 1}}});
                return Answer::json(Json{{"message", "ok"}, {"data", {{"docs", docs}, {"hasNextPage", false}}}});
            }
            if (r.path.endsWith(QLatin1String("customize/getSchedule"))) {
                // No staffId gives the empty key, which is the clinic's schedule.
                const std::string owner = body.value("staffId", std::string());
                auto it = schedules.find(owner);
                // An owner without an entry gets null as data, which is a good answer without a
                // schedule and not an error.
                Answer a = Answer::json(Json{{"message", "ok"}, {"data", it == schedules.end() ? Json(nullptr) : it->second}});
                if (auto d = delays.find(owner); d != delays.end())
                    a = a.after(std::chrono::milliseconds(d->second));
                return a;
            }
            return std::nullopt;
        });
        // The messages of these answers are what the tests later look for among the toasts. The
        // update is bound to PUT.
        s.script(QStringLiteral("customize/saveCalendar"), Answer::json(Json{{"message", "Calendar saved"}}));
        s.script(QStringLiteral("general/insertOne"), Answer::json(Json{{"message", "Saved successfully"}}));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Updated successfully"}}), "PUT");
        s.script(QStringLiteral("customize/initialRecords"),
            Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json"))));
    }

    // The clinic's business record and master lists, as after the start-up load.
    bool loadState()
    {
        const Json business = businessAnswer().at("data");
        gs().setBizInfo(bizInfoFromMap(json::write(business)));
        // Blocks until the coroutine is done while events still run, so the request it makes can
        // be answered.
        QCoro::waitFor(gs().fetchRecords());
        // Both prescribers have to be there, as the owner chips and the slot lengths of 15 and 20
        // minutes depend on them.
        return gs().prescriberBar().size() == 2;
    }

    // Goes to the screen by way of the dashboard, waits until neither tab is loading and returns
    // its controller. The result is null if the app bar, the route or the controller does not
    // come, so each test checks it first.
    template <class C>
    C* open(const QString& route, const QVariantMap& arguments = {})
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        if (!s.d->waitForItem(QStringLiteral("customAppBar")))
            return nullptr;
        s.d->go(route, arguments);
        if (!s.reach(route))
            return nullptr;
        C* c = nullptr;
        s.d->waitFor([&] {
            // Looked up again on every round, since the controller may appear only after the route
            // has changed.
            c = s.d->host().locator().find<C>();
            return c && !c->isLoadingTab1() && !c->isLoadingTab2();
        }, 10000);
        return c;
    }

    // The form is found by the key kept in the shared state. Ask again after each form is opened,
    // as a pointer from before belongs to the earlier form.
    FormModel* openForm() { return FormModel::byKey(gs().formKey()); }

    // The text on one day's card, or an empty one while the card is missing, so a retrying
    // comparison can be started before the week is drawn.
    QString dayCount(const QString& dayName)
    {
        QQuickItem* card = s.d->item(QStringLiteral("dayCard_") + dayName);
        if (!card)
            return {};
        // The loop returns at its first turn: it takes the first label and copes with there being
        // none.
        for (QQuickItem* label : card->findChildren<QQuickItem*>(QStringLiteral("dayCount")))
            return label->property("text").toString();
        return {};
    }

private slots:
    // Runs before every test and data row. The order counts: the answers are reset first, then the
    // session starts, then the handler is installed in its service, and only then is the state
    // loaded, as that already sends a request.
    void init()
    {
        latestCalendar = nullptr;
        yearFails = false;
        // Monday has 2 windows for the signed-in prescriber, 1 for the other and 0 for the clinic,
        // so a count names its owner.
        schedules = {{me, scheduleOf("sch-meera", 2)}, {arjun, scheduleOf("sch-arjun", 1)}, {"", scheduleOf("sch-clinic", 0)}};
        delays.clear();
        counterDocs = Json::array();
        QVERIFY(s.start());
        serve();
        QVERIFY(loadState());
    }

    // Any warning collected during the test fails it here, even when its own checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    void calendarListBody()
    {
        auto* c = open<ClinicScheduleController>(schedulePage);
        QVERIFY(c);
        QTRY_COMPARE(c->tab1Data()->count(), 2);
        const Json sent = s.bodies(QStringLiteral("general/getAll")).first();
        // The list starts today, takes active entries only and asks for the first page of 100.
        const Json want{{"useModel", "BizCalendar"}, {"useSort", "entryDate"}, {"useMessage", "Calendar Info"},
            {"useWhere", {{"entryDate", {{"$gte", DateTimeHandler::todayDate().toStdString()}}}, {"status", 1}}},
            {"useLimit", 100}, {"usePage", 1}};
        // Compared twice on purpose. The texts of useWhere must agree down to the order of keys;
        // the whole body is then compared as nlohmann::json, which sorts keys, so the order of the
        // outer ones is free.
        QCOMPARE(QString::fromStdString(sent.at("useWhere").dump()), QString::fromStdString(want.at("useWhere").dump()));
        QCOMPARE(nlohmann::json::parse(sent.dump()), nlohmann::json::parse(want.dump()));
        QVERIFY(s.visible(QStringLiteral("addNewButton")));
    }

    // "Add New" offers the year after the latest entry's (this year without
    // a calendar) and sends the weekly pattern with it.
    void newCalendarYear_data()
    {
        // The first column is the JSON text the service gives as the latest entry, where "null"
        // means there is no calendar at all.
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("year");
        const QString thisYear = QString::number(QDate::currentDate().year());
        QTest::newRow("no calendar yet") << "null" << thisYear;
        QTest::newRow("latest 2026") << R"({"_id":"c9","entryDate":"2026-12-31","entryYear":2026,"entryStatus":"OFF"})" << "2027";
        // The year arrives as a text here and the entry has status 0. It still counts as the
        // latest, so 2031 is offered.
        QTest::newRow("latest year as text") << R"({"_id":"c9","entryDate":"2030-12-31","entryYear":"2030","entryStatus":"WORKING","status":0})" << "2031";
    }

    void newCalendarYear()
    {
        QFETCH(QString, latest);
        QFETCH(QString, year);
        latestCalendar = Json::parse(latest.toStdString());
        auto* c = open<ClinicScheduleController>(schedulePage);
        QVERIFY(c);
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QCOMPARE(s.bodies(QStringLiteral("general/getOne")).size() >= 1, true);
        Json asked;
        // Other models may use the same path, so the last body for the calendar is picked out.
        for (const Json& b : s.bodies(QStringLiteral("general/getOne")))
            if (b.value("useModel", std::string()) == "BizCalendar")
                asked = b;
        // No condition at all: the highest year is found by sorting downwards alone.
        QCOMPARE(QString::fromStdString(asked.dump()),
            QStringLiteral(R"({"useModel":"BizCalendar","useWhere":{},"useSort":{"entryYear":-1}})"));
        FormModel* f = openForm();
        QVERIFY(f);
        QCOMPARE(f->value("entryYear").toString(), year);
        // The year is shown but locked, because it follows from the calendar and is not the user's
        // choice.
        QVERIFY(!f->isEnabled("entryYear"));
        // The order of the fields is also the order of the keys in the saved body below.
        QCOMPARE(f->names(), (QStringList{"entryYear", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"}));
        // Every weekday must be chosen.
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        s.d->settle();
        QCOMPARE(f->error("Sunday"), QStringLiteral("This field cannot be empty."));
        QVERIFY(s.service->requests(api + "customize/saveCalendar").isEmpty());
        for (const char* d : {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"})
            f->setValue(d, "WORKING");
        f->setValue("Sunday", "OFF");
        // Counted before the save, because the master lists must be loaded once more after it.
        const int loads = s.bodies(QStringLiteral("customize/initialRecords")).size();
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QTRY_COMPARE(s.bodies(QStringLiteral("customize/saveCalendar")).size(), 1);
        // The year goes out as a text, just as the form holds it.
        QCOMPARE(QString::fromStdString(s.bodies(QStringLiteral("customize/saveCalendar")).first().dump()),
            QStringLiteral(R"({"entryYear":"%1","Monday":"WORKING","Tuesday":"WORKING","Wednesday":"WORKING","Thursday":"WORKING","Friday":"WORKING","Saturday":"WORKING","Sunday":"OFF"})").arg(year));
        QVERIFY(s.reach(schedulePage));
        QCOMPARE(s.d->router().arguments().value("tab").toInt(), 0);
        QTRY_VERIFY(s.toasts.contains("Calendar saved"));
        QTRY_VERIFY(s.bodies(QStringLiteral("customize/initialRecords")).size() > loads);
        // The saving mark has to be cleared again once the answer is in.
        QVERIFY(!gs().isSaving());
    }

    // A year that cannot be worked out opens no form, so no calendar goes
    // out without its year.
    void failedYearOpensNoForm()
    {
        yearFails = true;
        auto* c = open<ClinicScheduleController>(schedulePage);
        QVERIFY(c);
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        // This is the text of the refusal, shown to the user as it came.
        QTRY_VERIFY(s.toasts.contains("Not now"));
        // A form opened late would still be wrong, so the route is checked only after a pause
        // longer than a page change needs.
        QTest::qWait(700);
        QCOMPARE(s.route(), schedulePage);
        // An empty text stands for a year that is not known.
        QVERIFY(c->nextCalendarYear().isEmpty());
        QVERIFY(s.service->requests(api + "customize/saveCalendar").isEmpty());
        // Once the service answers, the form opens.
        yearFails = false;
        // The failed attempt leaves nothing behind: the same button on the same screen asks again
        // and gets 2026, so it offers 2027.
        latestCalendar = Json{{"_id", "c9"}, {"entryDate", "2026-12-31"}, {"entryYear", 2026}, {"entryStatus", "OFF"}};
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QCOMPARE(openForm()->value("entryYear").toString(), QStringLiteral("2027"));
    }

    // An edited day sends only its status; the date shown stays here.
    void editedDaySendsOnlyItsStatus()
    {
        auto* c = open<ClinicScheduleController>(schedulePage);
        QVERIFY(c);
        QTRY_COMPARE(c->tab1Data()->count(), 2);
        // The form is opened through the controller with the entry's id, and the id has to come
        // back in the save as useUpdateWhere.
        c->prepareInputForm("EDIT", 0, "c2");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        QCOMPARE(f->names(), (QStringList{"entryYear", "entryStatus"}));
        // The year field holds the whole date when editing, for the reader only. It must be
        // missing from the body sent below.
        QCOMPARE(f->value("entryYear").toString(), QStringLiteral("04-Jan-2099"));
        // The status field is labelled with the weekday of the date.
        QCOMPARE(f->label("entryStatus"), QStringLiteral("Sunday"));
        QCOMPARE(f->value("entryStatus").toString(), QStringLiteral("OFF"));
        QVERIFY(!s.visible(QStringLiteral("formDeleteButton")));
        f->setValue("entryStatus", "WORKING");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QTRY_COMPARE(s.service->requests(api + "general/updateOne").size(), 1);
        const auto request = s.service->requests(api + "general/updateOne").first();
        QCOMPARE(request.method, QByteArray("PUT"));
        // useWhere stays empty, as the entry is named by useUpdateWhere alone. useData holds the
        // status and nothing of the date.
        QCOMPARE(QString::fromStdString(request.json().dump()),
            QStringLiteral(R"({"useModel":"BizCalendar","useWhere":{},"useMessage":"Calendar Info","useData":{"entryStatus":"WORKING"},"useUpdateWhere":"c2"})"));
        QVERIFY(s.reach(schedulePage));
        QTRY_VERIFY(s.toasts.contains("Updated successfully"));
    }

    // A prescriber's week is the own one; anyone else starts on the clinic's.
    // Every window counts, switched off or not.
    void weekOfTheOwner_data()
    {
        QTest::addColumn<bool>("prescriber");
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("monday");
        // The prescriber's request names the type and the own id. The other row sends no staffId
        // at all, which the handler reads as the clinic.
        QTest::newRow("prescriber") << true << QString::fromStdString("{\"valueType\":\"PRESCRIBER\",\"staffId\":\"" + me + "\"}")
                                    << "2 schedule(s)";
        QTest::newRow("reception") << false << R"({"valueType":"CLINIC"})" << "0 schedule(s)";
    }

    void weekOfTheOwner()
    {
        QFETCH(bool, prescriber);
        QFETCH(QString, body);
        QFETCH(QString, monday);
        // Set before the screen opens, because the first owner is decided on opening.
        gs().setIsPrescriber(prescriber);
        auto* c = open<ClinicScheduleController>(schedulePage, {{"tab", "1"}});
        QVERIFY(c);
        // The tab came as the text "1" and has to be understood as the number.
        QCOMPARE(c->selectedTab(), 1);
        QCOMPARE(QString::fromStdString(s.bodies(QStringLiteral("customize/getSchedule")).first().dump()), body);
        QTRY_COMPARE(dayCount("Monday"), monday);
        QCOMPARE(dayCount("Sunday"), QStringLiteral("0 schedule(s)"));
        QVERIFY(s.d->item(QStringLiteral("ownerChip_") + QString::fromStdString(clinic)));
        // Adding belongs to the calendar tab and must not show over the week.
        QVERIFY(!s.visible(QStringLiteral("addNewButton")));
        // Desktop widths scroll the chips both ways; two prescribers make the forward arrow.
        s.d->settle();
        QCOMPARE(s.d->item(QStringLiteral("ownersBack"))->width(), 40.0);
        QCOMPARE(s.d->item(QStringLiteral("ownerChips"))->x(), 44.0);
        QCOMPARE(s.d->item(QStringLiteral("ownersForward"))->width(), 40.0);
    }

    // A late answer for an owner no longer chosen is dropped.
    void staleWeekDropped()
    {
        auto* c = open<ClinicScheduleController>(schedulePage, {{"tab", "1"}});
        QVERIFY(c);
        QTRY_COMPARE(dayCount("Monday"), QStringLiteral("2 schedule(s)"));
        // Only the second prescriber's answer is held back, by 800 ms. The clinic's week, asked
        // for later, therefore arrives earlier.
        delays[arjun] = 800;
        QVERIFY(s.d->click(QStringLiteral("ownerChip_") + QString::fromStdString(arjun)));
        // Clicked without waiting for the first choice, so both requests are under way together.
        QVERIFY(s.d->click(QStringLiteral("ownerChip_") + QString::fromStdString(clinic)));
        QTRY_VERIFY(!c->isLoadingTab2());
        // The clinic's week counts as loaded although the other answer is still to come; the
        // choice passed over must not keep the tab loading.
        QCOMPARE(c->loadedSchedule()->id, QStringLiteral("sch-clinic"));
        QVERIFY(s.d->waitForAnswers()); // the late week has come and been dropped
        // The own week, the other prescriber's and the clinic's: the request for the owner passed
        // over was really sent, so its answer did have something to overwrite.
        QCOMPARE(s.bodies(QStringLiteral("customize/getSchedule")).size(), 3);
        QCOMPARE(c->selectedOwner(), QString::fromStdString(clinic));
        // The same check as before the late answer, now with it in. The id proves the schedule,
        // the count below proves the card.
        QCOMPARE(c->loadedSchedule()->id, QStringLiteral("sch-clinic"));
        QCOMPARE(dayCount("Monday"), QStringLiteral("0 schedule(s)"));
    }

    // The main road of the manager: the day's windows (a copy), a row added,
    // saved sorted under the day's key, back on the week, which reloads.
    void managerSavesTheDay()
    {
        auto* c = open<ClinicScheduleController>(schedulePage, {{"tab", "1"}});
        QVERIFY(c);
        QTRY_COMPARE(dayCount("Monday"), QStringLiteral("2 schedule(s)"));
        QVERIFY(s.d->click(QStringLiteral("dayCard_Monday")));
        QVERIFY(s.reach(managerPage));
        // The route can be reached a moment before the controller exists, so the lookup is retried
        // before its result is used.
        QTRY_VERIFY(s.d->host().locator().find<ScheduleManagerController>());
        auto* m = s.d->host().locator().find<ScheduleManagerController>();
        QTRY_VERIFY(!m->isLoading());
        QCOMPARE(m->pageTitle(), QStringLiteral("Monday Schedule"));
        QCOMPARE(m->rowCount(), 2);
        FormModel* f = m->form();
        // Field names are made of the prefix, the row's index and the day. The index stays tied to
        // the row, whatever order the times have.
        QCOMPARE(f->value("startTime_0_Monday").toString(), QStringLiteral("09:30"));
        QCOMPARE(f->value("isEnabled_1_Monday").toBool(), false);
        // A new row comes first in time: it goes out first.
        QVERIFY(s.d->click(QStringLiteral("addWindowButton")));
        QCOMPARE(m->rowCount(), 3);
        // A row added by hand starts switched on.
        QCOMPARE(f->value("isEnabled_2_Monday").toBool(), true);
        // 07:00 - 08:30 is 90 minutes, six slots of 15, and ends before the first window, so none
        // of the checks refuses it.
        f->setValue("startTime_2_Monday", "07:00");
        f->setValue("endTime_2_Monday", "08:30");
        // The loaded schedule is not changed by the manager.
        QCOMPARE(c->loadedSchedule()->monday.size(), 2);
        // Counted before saving, to see afterwards that the week was asked for again.
        const int loads = s.bodies(QStringLiteral("customize/getSchedule")).size();
        QVERIFY(s.d->click(QStringLiteral("scheduleSaveButton")));
        QTRY_COMPARE(s.service->requests(api + "general/updateOne").size(), 1);
        const auto request = s.service->requests(api + "general/updateOne").first();
        QCOMPARE(request.method, QByteArray("PUT"));
        // Only Monday is sent, under its lower case key, and the other days stay out of the
        // update. The row added last comes first because windows are sorted by start time, and the
        // one switched off is sent as well.
        QCOMPARE(QString::fromStdString(request.json().dump()),
            QStringLiteral(R"({"useModel":"Schedule","useWhere":{},"useMessage":"Schedule","useData":{"monday":[{"startTime":"07:00","endTime":"08:30","isEnabled":true},{"startTime":"09:30","endTime":"13:30","isEnabled":true},{"startTime":"17:00","endTime":"20:00","isEnabled":false}]},"useUpdateWhere":"sch-meera"})"));
        QVERIFY(s.reach(schedulePage));
        QCOMPARE(s.d->router().arguments().value("tab").toString(), QStringLiteral("1"));
        QTRY_VERIFY(s.toasts.contains("Updated successfully"));
        QTRY_VERIFY(s.bodies(QStringLiteral("customize/getSchedule")).size() > loads);
        QVERIFY(!gs().isSaving());
    }

    // What the manager refuses before sending anything.
    void managerRefusals_data()
    {
        // The rows are a flat list of start and end texts, so two windows take four entries.
        QTest::addColumn<QString>("owner");
        QTest::addColumn<QString>("scheduleId");
        QTest::addColumn<QStringList>("rows"); // start, end pairs
        QTest::addColumn<QString>("toast");
        QTest::newRow("no rows") << QString::fromStdString(me) << "sch-meera" << QStringList{} << "Schedule Data Empty.";
        // 70 minutes leave 10 when divided by 15.
        QTest::newRow("own 15 minutes") << QString::fromStdString(me) << "sch-meera" << QStringList{"09:00", "10:10"}
                                        << "Diff between 09:00 - 10:10 should be divisible by 15.";
        // Another prescriber's windows are divided by that prescriber's slot.
        QTest::newRow("Arjun's 20 minutes") << QString::fromStdString(arjun) << "sch-arjun" << QStringList{"09:00", "09:45"}
                                            << "Diff between 09:00 - 09:45 should be divisible by 20.";
        // 40 minutes would fit slots of 20 but not of 15, while the 45 minutes in the row before
        // fit 15 but not 20. Each row is thus refused only under the slot length it names.
        QTest::newRow("the clinic's: the user's 15") << QString::fromStdString(clinic) << "sch-clinic" << QStringList{"09:00", "09:40"}
                                                     << "Diff between 09:00 - 09:40 should be divisible by 15.";
        // 90 and 60 minutes both divide by 15, so only the half hour shared from 10:00 to 10:30
        // can be the reason.
        QTest::newRow("overlap") << QString::fromStdString(me) << "sch-meera" << QStringList{"09:00", "10:30", "10:00", "11:00"}
                                 << "Overlapping Slots Found.";
        // The window itself is in order. It is refused because without a schedule id there is
        // nothing to update.
        QTest::newRow("no schedule loaded") << QString::fromStdString(me) << "" << QStringList{"09:00", "10:00"}
                                            << "This schedule could not be loaded: go back and open the day again.";
    }

    void managerRefusals()
    {
        QFETCH(QString, owner);
        QFETCH(QString, scheduleId);
        QFETCH(QStringList, rows);
        QFETCH(QString, toast);
        auto* c = open<ClinicScheduleController>(schedulePage, {{"tab", "1"}});
        QVERIFY(c);
        // The arguments passed to the manager name no owner, so the slot length has to follow from
        // the owner chosen here.
        c->selectOwner(owner);
        QTRY_VERIFY(!c->isLoadingTab2());
        // The manager is opened directly with an empty day, so the rows added below are the only
        // ones.
        QVariantMap args{{"callBack", schedulePage + "?tab=1"}, {"scheduleDay", "Friday"}, {"scheduleId", scheduleId},
            {"scheduleList", QVariantList{}}, {"initiator", "/master-clinic-schedule"}};
        s.d->go(managerPage, args);
        QVERIFY(s.reach(managerPage));
        ScheduleManagerController* m = nullptr;
        QTRY_VERIFY((m = s.d->host().locator().find<ScheduleManagerController>()) && !m->isLoading());
        // Steps through the pairs: i = 0 fills row 0 and i = 2 fills row 1. The bound i + 1 keeps
        // an empty list from adding any row.
        for (int i = 0; i + 1 < rows.size(); i += 2) {
            m->addRow();
            m->form()->setValue(ScheduleManagerController::fieldName("startTime_", i / 2, "Friday"), rows[i]);
            m->form()->setValue(ScheduleManagerController::fieldName("endTime_", i / 2, "Friday"), rows[i + 1]);
        }
        QVERIFY(s.d->click(QStringLiteral("scheduleSaveButton")));
        // On failure the toasts that did appear are printed.
        QTRY_VERIFY2(s.toasts.contains(toast), qPrintable(s.toasts.join(" | ")));
        // The message alone does not prove that nothing was sent, so a request gets a moment to
        // turn up before the check.
        QTest::qWait(100);
        QVERIFY(s.service->requests(api + "general/updateOne").isEmpty());
        QCOMPARE(s.route(), managerPage);
        // A refusal must release the saving mark too, as the next save follows at once.
        QVERIFY(!gs().isSaving());
        // An empty time shows the field's message and sends nothing.
        m->addRow();
        QVERIFY(s.d->click(QStringLiteral("scheduleSaveButton")));
        s.d->settle();
        // The row just added is the last one: index 0 where the data had no windows, index 2 after
        // the two overlapping ones.
        QCOMPARE(m->form()->error(ScheduleManagerController::fieldName("startTime_", m->rowCount() - 1, "Friday")),
            QStringLiteral("This field cannot be empty."));
        QVERIFY(s.service->requests(api + "general/updateOne").isEmpty());
        // The back arrow returns to the week without saving.
        QVERIFY(s.d->click(QStringLiteral("scheduleBackButton")));
        QVERIFY(s.reach(schedulePage));
    }

    void seriesListAndCounters()
    {
        // Only the online and temporary counters are in the answer: both are
        // taken, the numeric one keeps its value.
        counterDocs = Json::array({
            Json{{"_id", "o1"}, {"valueType", "ONLINE_ALPHA_CONTINUOUS"}, {"useSeries", "ONL-"}, {"limitFrom", 1},
                {"limitTill", 0}, {"currentlyAt", 184}, {"seriesStatus", "CURRENT"}, {"status", 1}},
            Json{{"_id", "t1"}, {"valueType", "TEMPORARY"}, {"useSeries", "TMP-"}, {"limitFrom", 1},
                {"limitTill", 0}, {"currentlyAt", 56}, {"seriesStatus", "CURRENT"}, {"status", 1}}});
        auto* c = open<PatientSeriesController>(seriesPage);
        QVERIFY(c);
        QTRY_COMPARE(c->tab1Data()->count(), 2);
        // The counters come with a request of their own, so they may arrive after the rows and are
        // waited for separately.
        QTRY_COMPARE(c->onlineCounter(), 184);
        QCOMPARE(c->temporaryCounter(), 56);
        // No numeric counter was in the answer, so it stays at its starting value and takes
        // nothing from the other two.
        QCOMPARE(c->numericCounter(), 0);
        Json counters;
        for (const Json& b : s.bodies(QStringLiteral("general/getAll")))
            if (json::member(b.at("useWhere"), "valueType")->is_object())
                counters = b;
        // The counters are asked for in one request, without sort, limit or page.
        QCOMPARE(QString::fromStdString(counters.dump()),
            QStringLiteral(R"({"useModel":"Series","useWhere":{"valueType":{"$in":["NUMERIC_CONTINUOUS","ONLINE_ALPHA_CONTINUOUS","TEMPORARY"]}}})"));
        // Only a NEXT series has the edit button.
        QTRY_COMPARE(s.d->items(QStringLiteral("seriesRow")).size(), 2);
        // Of the two series only s2 has the status NEXT, so one button is right.
        QCOMPARE(s.d->items(QStringLiteral("rowEditButton")).size(), 1);
        QStringList labels;
        for (QQuickItem* label : s.d->items(QStringLiteral("seriesStatus")))
            labels << label->property("text").toString();
        // Sorted because the order in which the items are found is not what is being checked. A
        // CURRENT series reads "Active" with its position, here 412.
        labels.sort();
        QCOMPARE(labels, (QStringList{"Active @ 412", "NEXT"}));
        // The search matches the prefix literally, any case.
        const int before = s.bodies(QStringLiteral("general/getAll")).size();
        // Setting the text sends nothing by itself; the call after it does. The dot has to be
        // escaped, or it would match any character after "shc-a".
        c->setSearchText(0, QStringLiteral("shc-a."));
        c->resetThenFetchNewData(0);
        QTRY_VERIFY(s.bodies(QStringLiteral("general/getAll")).size() > before);
        const Json sent = s.bodies(QStringLiteral("general/getAll")).last();
        const Json want = Json::parse(R"({"useModel":"Series","useSort":"useSeries","useMessage":"Alphanumeric Reset Series","useWhere":{"useSeries":{"$regex":"shc-a\\.","$options":"i"},"status":1,"valueType":"ALPHANUMERIC_RESET"},"useLimit":100,"usePage":1})");
        // As with the calendar list, the order of keys counts inside useWhere and is free outside
        // it.
        QCOMPARE(QString::fromStdString(sent.at("useWhere").dump()), QString::fromStdString(want.at("useWhere").dump()));
        QCOMPARE(nlohmann::json::parse(sent.dump()), nlohmann::json::parse(want.dump()));
    }

    // A new series must end above its start; an edited one is not held to it.
    void seriesRangeAndSaves()
    {
        auto* c = open<PatientSeriesController>(seriesPage);
        QVERIFY(c);
        QTRY_COMPARE(c->tab1Data()->count(), 2);
        // The list's own request is the base of a save: the insert below is expected to be this
        // body with useData added.
        const Json listTemplate = c->fetchTab(0);
        c->prepareInputForm("NEW", 0);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        FormModel* f = openForm();
        f->setValue("useSeries", "Camp-");
        f->setValue("limitFrom", "100");
        // Equal limits are the edge case: 100 to 100 is refused, and 101 below is the smallest end
        // that passes.
        f->setValue("limitTill", "100");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        s.d->settle();
        QCOMPARE(f->error("limitTill"), QStringLiteral("Limit from cannot less than or equal to till."));
        QVERIFY(s.service->requests(api + "general/insertOne").isEmpty());
        f->setValue("limitTill", "101");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QTRY_COMPARE(s.service->requests(api + "general/insertOne").size(), 1);
        Json expected = listTemplate;
        // The limits are sent as the texts typed into the form, not as numbers.
        expected["useData"] = Json{{"valueType", "ALPHANUMERIC_RESET"}, {"useSeries", "Camp-"}, {"limitFrom", "100"}, {"limitTill", "101"}};
        QCOMPARE(QString::fromStdString(s.bodies(QStringLiteral("general/insertOne")).first().dump()), QString::fromStdString(expected.dump()));
        QVERIFY(s.reach(seriesPage));
        // Counted after the insert is done, so the check at the end of the test concerns the edit
        // alone.
        const int loads = s.bodies(QStringLiteral("customize/initialRecords")).size();

        // Returning to the list may have made a new controller, so the pointer is fetched again
        // and not reused. It is assigned inside the retried condition, which also waits for both
        // rows.
        QTRY_VERIFY((c = s.d->host().locator().find<PatientSeriesController>()) && c->tab1Data()->count() == 2);
        c->prepareInputForm("EDIT", 0, "s2");
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        f = openForm();
        QCOMPARE(f->value("limitFrom").toString(), QStringLiteral("1"));
        // 500 to 400 would be refused for a new series. Here it has to go out as it is.
        f->setValue("limitFrom", "500");
        f->setValue("limitTill", "400");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QTRY_COMPARE(s.service->requests(api + "general/updateOne").size(), 1);
        const Json sent = s.bodies(QStringLiteral("general/updateOne")).first();
        QCOMPARE(QString::fromStdString(sent.at("useData").dump()),
            QStringLiteral(R"({"valueType":"ALPHANUMERIC_RESET","useSeries":"SHC-B","limitFrom":"500","limitTill":"400"})"));
        // The series is named here by its id, and useData carries only the fields.
        QCOMPARE(sent.at("useUpdateWhere").get<std::string>(), std::string("s2"));
        QVERIFY(s.reach(seriesPage));
        QTest::qWait(50);
        // Unlike a new calendar, an edited series does not load the master lists again.
        QCOMPARE(s.bodies(QStringLiteral("customize/initialRecords")).size(), loads);
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV2Calendar)
#include "tst_v2_calendar.moc"
