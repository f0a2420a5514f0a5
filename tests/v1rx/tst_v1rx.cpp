// The v1 cabin queue and prescription screens on the real program against
// the stand-in service: the queue's queries, rows and taps; the opening of a
// prescription (its requests, prefill, charges and texts); the save body with
// its key order and checks; the rubric search, media and chronic actions;
// and one walk from the queue through a prescription back to the queue.
#include "AppFixture.h"
#include "TestData.h"
#include "V1ScreenTest.h"

#include "launch/Launch.h"
#include "lockedFiles/basicApiProvider.h"
#include "ShortAnswerLimit.h"
#include "lockedFiles/formModel.h"
#include "lockedFiles/searchableDropDown.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/cabin/CabinController.h"
#include "v1/modules/memberProfile/MemberProfileController.h"
#include "v1/modules/prescription/PrescriptionController.h"

#include <QClipboard>
#include <algorithm>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

// The patient and visit ids that rxArgs passes by default. Expected request texts are built from
// them, and the queue rows that stand for this visit repeat the same id.
const QString memberId = QStringLiteral("65a1f0c2e4b0a1b2c3d51001");
const QString visitId = QStringLiteral("65f2b1c2d3e4f5a6b7c8d001");
const QString cabinRoute = QStringLiteral("/dashboard/cabin");
const QString rxRoute = QStringLiteral("/dashboard/prescription");
// A std::string because it is compared inside JSON values: as the cabin filter of the queue and as
// attendCabin when a prescription opens.
const std::string doctor = "65a1f0c2e4b0a1b2c3d4b001";

// With more left at false the answer says there is no next page and has no nextPage key. With true
// it names page 2 as the next one.
Json pageAnswer(const Json& docs, bool more = false)
{
    Json data{{"docs", docs}, {"hasNextPage", more}};
    if (more)
        data["nextPage"] = 2;
    return Json{{"message", "Info"}, {"data", data}};
}

// The local date as yyyy-MM-dd, the form in which the queue's queries and the save body carry it.
std::string today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }
// Counts back from today, so 30 gives the date thirty days ago.
std::string isoDaysAgo(int days)
{
    // Midday UTC: the same calendar day here and in the zones the tests run in.
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate).toStdString() + "T12:00:00.000Z";
}

// Reads the fixture anew on each call, so a test can change its copy without touching another's.
Json member() { return testsupport::readFixture(QStringLiteral("v1/member_info.json")).at(0); }

// A visit of today for the queue.
Json queued(const char* id, const char* entryType, const char* status, const char* checkIn, int token)
{
    Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    a["_id"] = id;
    // The patient goes in as a whole object, not an id, so a test can change one patient field of
    // one row, as queueRowsAndTaps does with whatsAppContact.
    a["patient"] = member();
    a["entryType"] = entryType;
    a["appStatus"] = status;
    a["appointDate"] = today() + "T00:00:00.000Z";
    a["checkIn"] = checkIn;
    // Both cabin times are blanked whatever the status, which is why a finished row made here
    // reads "Cabin : NA to NA".
    a["cabinIn"] = "";
    a["cabinOut"] = "";
    a["checkInNumber"] = token;
    return a;
}

// A finished visit of the patient, `daysAgo` days back, with `vialDays` of medicine.
Json finished(const char* id, int daysAgo, int vialDays)
{
    Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    a["_id"] = id;
    a["appointDate"] = isoDaysAgo(daysAgo);
    // The end of a course follows from daysAgo and vialDays together: a visit 30 days back with 15
    // days of medicine ended 15 days ago. The charge tests depend on this sum.
    a["vialDays"] = vialDays;
    return a;
}

} // namespace

// Each test sets the clinic's settings and the answers it needs, calls startSignedIn, and then
// drives the screens by route, click, typing or direct controller calls. It judges the result by
// three things: the request bodies the service received, the controller's state and the toasts
// shown. Settings and answers come before the start in nearly every test because the program reads
// them as it loads. init and cleanup wrap each test, so nothing is carried over on purpose from
// one to the next.
class TstV1Rx : public V1ScreenTest {
    Q_OBJECT
    QList<QUrl> opened;

public slots:
    // Called by name through QDesktopServices, so it has to be a slot. It records the link, and no
    // browser opens during the run.
    void openUrl(const QUrl& url) { opened << url; }

private:
    // Dereferences the result of find without a check, so call it only once the program runs and
    // its screens are reached.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    template <class C>
    C* page() { return d->host().locator().find<C>(); }
    // The queue's list requests (not the frame's notifications).
    QList<Json> queueBodies()
    {
        QList<Json> out;
        // Several parts of the program ask for Appointment lists, so the message text tells them
        // apart. The prescription's own history requests say "Timeline Info" and drop out here
        // too. The result keeps the order of listBodies, and tests take later requests by index.
        for (const Json& b : listBodies(QStringLiteral("Appointment")))
            if (b.value("useMessage", std::string()) == "Appointment Info")
                out.append(b);
        return out;
    }

    // The visit answer: complaints, the previous medicine visit, the last dose.
    Json visitAnswer(const Json& previous, const Json& dose = nullptr)
    {
        // The page reads this array by position: complaints and history first, then the previous
        // medicine visit, then the last dose. A null previous stands for a patient without an
        // earlier medicine visit.
        Json first{{"complaints", "Knee pain on stairs"}, {"history", "Hypothyroid since 2018"}};
        return Json{{"message", "Cabin Visit Updated"}, {"data", Json::array({first, previous, dose})}};
    }

    void startSignedIn()
    {
        // These are defaults. An entry a test puts into answers wins over them:
        // openingRequestsAndPrefill gets its previous visit although the default below sends null.
        // Returning nullopt means this function has no answer for the request.
        signInAndStart([this](const QString& path, const QString& model, const Json& body) -> std::optional<Answer> {
            if (path == QLatin1String("common/getOne") && model == QLatin1String("MemberInfo"))
                return Answer::json(Json{{"message", "Patient Info"}, {"data", member()}});
            // Lists asked for here are empty unless a test says otherwise, so by default a patient
            // has no earlier visits and no media.
            if (path == QLatin1String("common/getAll"))
                return Answer::json(pageAnswer(Json::array()));
            if (path == QLatin1String("custom/updateCabinVisit"))
                return Answer::json(visitAnswer(nullptr));
            if (path == QLatin1String("custom/searchRubrics"))
                return Answer::json(Json{{"message", "Rubrics Data"}, {"data", Json::array()}});
            return std::nullopt;
        });
    }

    // The callBack carries the tab to return to as a query, which the controller splits into a
    // route and its arguments. An empty appoint stands for a prescription opened without a queue
    // appointment, as the Direct and TOPD cases do.
    QVariantMap rxArgs(const QString& entryType = QStringLiteral("Cabin"), const QString& appoint = visitId)
    {
        return {{"callBack", cabinRoute + QStringLiteral("?tab=1")}, {"useProfileId", memberId},
            {"entryType", entryType}, {"appointId", appoint}};
    }
    v1::PrescriptionController* openRx(const QVariantMap& args)
    {
        // Goes through the queue first, so the prescription is opened on top of the page it will
        // return to. A null result means the route, the loading or the answers did not come in
        // time; callers check it before using the controller.
        d->go(cabinRoute);
        d->go(rxRoute, args);
        if (!reach(rxRoute))
            return nullptr;
        auto* c = page<v1::PrescriptionController>();
        // The three media requests are those for Before, After and Writing, so waiting for them
        // shows that the page has sent its last lists.
        if (!c || !d->waitFor([&] { return !c->isPageLoading() && c->tab3DayGroups().size() >= 0
                                           && bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberMedia")).size() >= 3; }))
            return nullptr;
        // The media lists asked for are answered and read, not only sent.
        if (!d->waitForAnswers())
            return nullptr;
        d->settle();
        return c;
    }

private slots:
    void initTestCase()
    {
        // Links of both schemes end in openUrl, so a test can count what the program tried to
        // open.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "openUrl");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "openUrl");
    }

    void cleanupTestCase()
    {
        // The handlers belong to the whole process and not to this object, so they are taken back
        // when the tests are done.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    void init()
    {
        // Links recorded by an earlier test would spoil the size checks on opened.
        opened.clear();
        QVERIFY(begin());
        // With profile links on, opening a prescription opens the patient's link. They are off by
        // default, and profileLinkAndTemplate turns them on again before it starts the program.
        v1->business["data"]["profileLink"] = false;
        // Makes the signed-in user a prescriber. queueRowsAndTaps replaces this value before the
        // start to test the other case.
        v1->activityControls() = Json{{"allow_prescription", true}};
    }

    void cleanup()
    {
        // A warning collected during the run fails the test even when its own checks passed, and
        // its text is printed with the failure.
        const QStringList warnings = end();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- the cabin queue ----

    void queueQueriesFollowTheCabinFilter()
    {
        startSignedIn();
        d->go(cabinRoute);
        QVERIFY(reach(cabinRoute));
        // One request for each of the three tabs. The next two waits expect 6 and 9, because
        // changing the filter asks for all three again.
        QVERIFY(d->waitFor([&] { return queueBodies().size() == 3; }));
        const std::string day = today();
        // The part shared by the first two tabs: visits of today that are checked in or in the
        // cabin. The third tab has CHECKOUT in its place.
        const std::string waiting = "{\"appointDate\":\"" + day
            + "\"},{\"$or\":[{\"appStatus\":\"CHECKIN\"},{\"appStatus\":\"CABIN\"}]},";
        // The three tabs ask together: their requests may arrive in any order.
        QList<Json> first = queueBodies();
        // Gives each query its tab number from its text: CHECKOUT is 2, an entry type of "case" is
        // 1 and what is left is 0. After sorting by it, first[0] to first[2] stand for the tabs
        // whatever order they arrived in.
        auto kind = [](const Json& b) {
            const std::string where = json::write(b.at("useWhere"));
            return where.find("CHECKOUT") != std::string::npos ? 2 : where.find("\"case\"") != std::string::npos ? 1 : 0;
        };
        std::sort(first.begin(), first.end(), [&](const Json& a, const Json& b) { return kind(a) < kind(b); });
        // Compares the written text, so the order of the keys is part of the check and not just
        // their values.
        QCOMPARE(json::write(first[0]), "{\"useModel\":\"Appointment\",\"useSort\":\"checkInNumber\",\"useMessage\":"
                                        "\"Appointment Info\",\"useWhere\":{\"$and\":[" + waiting
                + "{\"entryType\":\"en\"},{\"status\":1}]},\"useLimit\":1000,\"usePage\":1}");
        QCOMPARE(json::write(first[1].at("useWhere")), "{\"$and\":[" + waiting + "{\"entryType\":\"case\"},{\"status\":1}]}");
        QCOMPARE(json::write(first[2].at("useWhere")),
            "{\"$and\":[{\"appointDate\":\"" + day + "\"},{\"appStatus\":\"CHECKOUT\"},{\"status\":1}]}");
        QCOMPARE(first[2].at("useSort"), Json("cabinOut"));

        // A prescriber chosen: every tab has the cabin just before the status; "All" takes it away.
        auto* c = page<v1::CabinController>();
        c->cabinChosen(QString::fromStdString(doctor));
        QVERIFY(d->waitFor([&] { return queueBodies().size() == 6; }));
        // The second round of requests has indexes 3 to 5. Their order does not matter here, as
        // each must end in the same two conditions.
        for (int i = 3; i < 6; ++i) {
            const Json and_ = queueBodies()[i].at("useWhere").at("$and");
            QCOMPARE(and_.at(and_.size() - 2), Json({{"cabin", doctor}}));
            QCOMPARE(and_.back(), Json({{"status", 1}}));
        }
        QCOMPARE(gc().cabinPrescriberFilter(), QString::fromStdString(doctor));
        c->cabinChosen(QString());
        QVERIFY(d->waitFor([&] { return queueBodies().size() == 9; }));
        // The searched text ends in a quote, so it finds the key "cabin" but not the sort field
        // "cabinOut", which may be present in a request of the third tab.
        QVERIFY(json::write(queueBodies()[8]).find("cabin\"") == std::string::npos);
    }

    void queueRowsAndTaps()
    {
        // The four visits cover the forms a row can take: in the cabin with a token, waiting with
        // neither check-in time nor token, a case visit, and a finished one.
        Json inCabin = queued("65f2b1c2d3e4f5a6b7c8d001", "en", "CABIN", "09:52", 7);
        inCabin["patient"]["whatsAppContact"] = "";
        Json waiting = queued("65f2b1c2d3e4f5a6b7c8d002", "en", "CHECKIN", "", 0);
        Json caseVisit = queued("65f2b1c2d3e4f5a6b7c8d003", "case", "CHECKIN", "10:21", 9);
        Json done = queued("65f2b1c2d3e4f5a6b7c8d004", "en", "CHECKOUT", "09:30", 3);
        // The contact appears twice to show that each occurrence is replaced, and [UNKNOWN] shows
        // that a placeholder without a value stays as it is.
        v1->listDocs(5)[1]["clipBody"] = "[PATIENT_FULL_NAME] [PATIENT_CONTACT] [PATIENT_CONTACT] [UNKNOWN] [REGISTRATION_NUMBER]";
        answers.insert(QStringLiteral("common/getAll Appointment"), [&](const Json& b) {
            // The same request name serves all three tabs, so the query decides the answer. What
            // is neither CHECKOUT nor a case visit gets the two rows of the first tab.
            const std::string where = json::write(b.at("useWhere"));
            if (where.find("CHECKOUT") != std::string::npos)
                return Answer::json(pageAnswer(Json::array({done})));
            if (where.find("\"case\"") != std::string::npos)
                return Answer::json(pageAnswer(Json::array({caseVisit})));
            return Answer::json(pageAnswer(Json::array({inCabin, waiting})));
        });
        v1->activityControls() = Json{{"add_data", true}}; // not a prescriber
        startSignedIn();
        d->go(cabinRoute, {{"tab", QStringLiteral("2")}});
        QVERIFY(reach(cabinRoute));
        auto* c = page<v1::CabinController>();
        // The tab arrives as the text "2" in the route's arguments and selects the third tab.
        QCOMPARE(c->selectedTab(), 2);
        QVERIFY(d->waitFor([&] { return c->tab1Data()->count() == 2 && c->tab2Data()->count() == 1 && c->tab3Data()->count() == 1; }));
        // One, and not the four rows of all tabs together: the count is that of the selected tab.
        QCOMPARE(c->totalCount(), QStringLiteral("1"));

        const QVariantMap a = c->cabinRow(0, 0);
        QVERIFY(a.value("inCabin").toBool());
        QCOMPARE(a.value("token").toInt(), 7);
        QCOMPARE(a.value("whatsApp").toString(), QString());
        // The last part ends in the check-in time, 09:52 from the visit above. The row without one
        // ends in "/NA" further down.
        QCOMPARE(a.value("place").toString(), QStringLiteral(" Ludhiana | General | 10:15/09:52"));
        QCOMPARE(a.value("hasProfileLink").toBool(), false); // the clinic keeps no links
        const QVariantMap b = c->cabinRow(0, 1);
        QVERIFY(!b.value("inCabin").toBool());
        QVERIFY(b.value("place").toString().endsWith(QStringLiteral("/NA")));
        QCOMPARE(b.value("token").toInt(), 0);
        QVERIFY(c->cabinRow(1, 0).value("isCase").toBool());
        QCOMPARE(c->cabinRow(2, 0).value("cabinTimes").toString(), QStringLiteral("Cabin : NA to NA"));
        // Finds the template by its title, so the test does not depend on where the program keeps
        // it in its list. The value -1 means it was not found and stops the test below.
        int diet = -1;
        for (int i = 0; i < gc().clipboards().size(); ++i)
            if (gc().clipboards().at(i).clipTitle == QLatin1String("Diet advice"))
                diet = i;
        QVERIFY(diet >= 0);
        QCOMPARE(c->filledTemplate(0, 0, diet), QStringLiteral("Harpreet Singh Gill +919815012345 +919815012345 [UNKNOWN] B-437"));
        QVERIFY(d->waitForItem(QStringLiteral("templateButton2_0_1")));
        QVERIFY(d->item(QStringLiteral("tokenButton2_0")));

        // Not a prescriber: a waiting row opens nothing; a prescribed one opens the history.
        c->openVisit(0, 0);
        d->settle();
        QCOMPARE(route(), cabinRoute);
        c->openVisit(2, 0);
        QVERIFY(reach(cabinRoute + QStringLiteral("/member-profile")));
        // The profile is told which tab and which page it was opened from, so it can lead back
        // there.
        QCOMPARE(d->router().arguments().value("parentTab").toInt(), 2);
        QCOMPARE(d->router().arguments().value("parentBase").toString(), cabinRoute);
        QVERIFY(d->waitFor([&] { return page<v1::MemberProfileController>() && page<v1::MemberProfileController>()->memberId() == memberId; }));

        // A case visit opens its prescription as "Cabin Case", back to tab 1.
        const QVariantMap args = c->prescriptionArguments(1, 0);
        QCOMPARE(args.value("callBack").toString(), QStringLiteral("/dashboard/cabin?tab=1"));
        QCOMPARE(args.value("entryType").toString(), QStringLiteral("Cabin Case"));
        QCOMPARE(args.value("appointId").toString(), QStringLiteral("65f2b1c2d3e4f5a6b7c8d003"));
        QCOMPARE(args.value("useProfileId").toString(), memberId);
        QCOMPARE(c->prescriptionArguments(0, 1).value("entryType").toString(), QStringLiteral("Cabin"));
    }

    void queueWithoutTemplatesHasNoWhatsApp()
    {
        Json visit = queued("65f2b1c2d3e4f5a6b7c8d001", "en", "CHECKIN", "09:52", 7);
        // Ignores the query, so each tab lists the same visit. Only the row in the first tab is
        // looked at.
        answers.insert(QStringLiteral("common/getAll Appointment"),
            [&](const Json&) { return Answer::json(pageAnswer(Json::array({visit}))); });
        // Without templates the row shows neither the template buttons nor the WhatsApp button.
        v1->listDocs(5) = Json::array();
        startSignedIn();
        d->go(cabinRoute);
        QVERIFY(d->waitForItem(QStringLiteral("cabinRow0_0")));
        QVERIFY(!d->item(QStringLiteral("templateButtons0_0"))); // hidden
        QVERIFY(!d->item(QStringLiteral("openWhatsApp0_0")));
        // The link can still be built without the button. Its path has the digits of the number
        // without the leading plus sign.
        QCOMPARE(page<v1::CabinController>()->whatsAppUrlOf(0, 0).path(), QStringLiteral("/919815012345"));
    }

    // ---- opening a prescription ----

    void openingWithoutArgumentsGoesHome()
    {
        startSignedIn();
        d->go(rxRoute);
        QVERIFY(reach(QStringLiteral("/dashboard/home-page")));
        // The visit request names the attending doctor and the cabin time, so it must not go out
        // when there is no patient to open.
        QCOMPARE(bodies(QStringLiteral("custom/updateCabinVisit")).size(), 0);
    }

    void openingRequestsAndPrefill()
    {
        Json previous = finished("65a1f0c2e4b0a1b2c3d61001", 30, 15); // ended 15 days ago
        // The same visit serves as the previous medicine visit and as the last dose, so the
        // prefill and the dose card draw on known values.
        answers.insert(QStringLiteral("custom/updateCabinVisit"),
            [&](const Json&) { return Answer::json(visitAnswer(previous, previous)); });
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        QCOMPARE(c->returnRoute(), cabinRoute);
        // The callBack "/dashboard/cabin?tab=1" is taken apart: the route stands alone and the
        // query becomes an argument, still as text.
        QCOMPARE(c->returnArguments(), (QVariantMap{{"tab", QStringLiteral("1")}}));
        QCOMPARE(json::write(bodies(QStringLiteral("common/getOne"), QStringLiteral("MemberInfo")).first()),
            "{\"useModel\":\"MemberInfo\",\"useWhere\":{\"_id\":\"" + memberId.toStdString()
                + "\"},\"useMessage\":\"Patient Info\"}");
        const Json visit = bodies(QStringLiteral("custom/updateCabinVisit")).first();
        QCOMPARE(keysOf(visit), (QStringList{"patient", "entryType", "appointId", "attendCabin", "cabinIn", "isOldClinic"}));
        QCOMPARE(visit.at("entryType"), Json("Cabin"));
        QCOMPARE(visit.at("appointId"), Json(visitId.toStdString()));
        QCOMPARE(visit.at("attendCabin"), Json(doctor));
        // The time is that of the run, so only its HH:mm form can be checked.
        QVERIFY(QTime::fromString(json::toQString(visit.at("cabinIn").get<std::string>()), QStringLiteral("HH:mm")).isValid());
        QCOMPARE(visit.at("isOldClinic"), Json(false));

        // The four lists, the visit itself left out of the history.
        QList<Json> history;
        // Passing through the queue also asks for Appointment lists, so the history requests are
        // picked by their message.
        for (const Json& b : listBodies(QStringLiteral("Appointment")))
            if (b.value("useMessage", std::string()) == "Timeline Info")
                history.append(b);
        QCOMPARE(json::write(history.last()), "{\"useModel\":\"Appointment\",\"useSort\":{\"appointDate\":-1},\"useMessage\":"
                                              "\"Timeline Info\",\"useWhere\":{\"$and\":[{\"patient\":\"" + memberId.toStdString()
                + "\"},{\"_id\":{\"$ne\":\"" + visitId.toStdString() + "\"}},{\"status\":1},{\"appStatus\":\"CHECKOUT\"}]},"
                  "\"useLimit\":2000,\"usePage\":1}");
        QList<std::string> kinds;
        for (const Json& b : listBodies(QStringLiteral("MemberMedia"))) {
            // The media kind is the second condition of the query. The kinds are gathered here and
            // compared as a sorted list afterwards.
            kinds << b.at("useWhere").at("$and").at(1).at("entryType").get<std::string>();
            QCOMPARE(b.at("useLimit"), Json(500));
            QCOMPARE(b.at("useMessage"), Json("Media Info"));
        }
        // Sent at once on separate connections: they may reach the service in any order.
        std::sort(kinds.begin(), kinds.end());
        QCOMPARE(kinds, (QList<std::string>{"After", "Before", "Writing"}));

        // The prefill of the previous medicine visit and the charge of a basic chronic patient.
        FormModel* f = c->prescriptionForm();
        QCOMPARE(f->value("complaints").toString(), QStringLiteral("Knee pain on stairs"));
        QCOMPARE(c->historyText(), QStringLiteral("Hypothyroid since 2018"));
        QCOMPARE(f->value("sachitMedicine").toString(), QStringLiteral("Sac Lac"));
        QCOMPARE(f->value("noOfSachit").toString(), QStringLiteral("3"));
        QCOMPARE(f->value("vialMedicine").toString(), QStringLiteral("Rhus Tox"));
        QCOMPARE(f->value("vialDays").toString(), QStringLiteral("15"));
        QCOMPARE(f->value("vialRepeat").toString(), QString::fromStdString(previous["vialRepeat"]["_id"].get<std::string>()));
        // The previous visit has a cabin medicine too, but it is not carried into the form as the
        // vial and sachit are. The last dose is shown on its own card instead.
        QVERIFY(!f->value("cabinMedicine").isValid() || f->value("cabinMedicine").isNull());
        // The course ended 15 days ago and the patient is already registered as basic chronic, so
        // this is a general visit, with the 30.0 a day of that type.
        QCOMPARE(c->priceHead(), QStringLiteral("gen_visit_charges"));
        QCOMPARE(c->chargeTitle(), QStringLiteral("GENERAL VISIT"));
        QCOMPARE(f->value("dayPrice").toString(), QStringLiteral("30.0"));
        QCOMPARE(f->value("discount").toString(), QStringLiteral("10.0"));
        QCOMPARE(c->lastDoseCard().value("potency").toString(), QStringLiteral("200"));
        // No earlier visits listed: the template for a first prescription.
        QCOMPARE(c->patientInfoText(), QStringLiteral("Avoid coffee, mint and raw onion while on medicine."));
    }

    // What the doctor types while the visit's answer is on its way stays when
    // it comes; the fields left alone take the previous visit's.
    void typingBeforeTheVisitAnswerStays()
    {
        Json previous = finished("65a1f0c2e4b0a1b2c3d61001", 30, 15);
        // The answer waits until release is called with the same name, so the typing below is sure
        // to happen before it arrives.
        answers.insert(QStringLiteral("custom/updateCabinVisit"), [&](const Json&) {
            return Answer::json(visitAnswer(previous, previous)).heldUntil(QStringLiteral("visit"));
        });
        startSignedIn();
        d->go(cabinRoute);
        d->go(rxRoute, rxArgs());
        QVERIFY(reach(rxRoute));
        auto* c = page<v1::PrescriptionController>();
        QVERIFY(c);
        for (const auto& [name, text] : {std::pair{"complaints", "Fever at night"}, std::pair{"vialMedicine", "Nux Vomica"}}) {
            QQuickItem* field = d->waitForItem(QString::fromLatin1(name));
            QVERIFY(field);
            // Typing through the focused field, and not through setValue, makes these edits the
            // user's own, which is what the prefill has to respect.
            field->forceActiveFocus();
            d->typeText(QString::fromLatin1(text));
        }
        v1->service.release(QStringLiteral("visit"));
        FormModel* f = c->prescriptionForm();
        // The vial days were left alone, so their change to 15 shows that the answer has been
        // applied. Checked earlier, the typed fields would prove nothing.
        QVERIFY(d->waitFor([&] { return f->value("vialDays").toString() == QStringLiteral("15"); }));
        QCOMPARE(f->value("complaints").toString(), QStringLiteral("Fever at night"));
        QCOMPARE(c->complaintsText(), QStringLiteral("Fever at night"));
        QCOMPARE(f->value("vialMedicine").toString(), QStringLiteral("Nux Vomica"));
        QCOMPARE(f->value("sachitMedicine").toString(), QStringLiteral("Sac Lac"));
        QCOMPARE(c->historyText(), QStringLiteral("Hypothyroid since 2018"));
    }

    // The complaints lie under the first view at 1024x700: the form is drawn
    // without them, and they come in their place a frame later, typed into
    // and reached by Tab as before.
    void complaintsComeAfterTheFormIsDrawn()
    {
        startSignedIn();
        // Holds back the patient, so the page is still loading when the signal is connected below.
        // The key names no model and so stands for any getOne request.
        answers.insert(QStringLiteral("common/getOne"), [&](const Json&) {
            return Answer::json(Json{{"message", "Patient Info"}, {"data", member()}}).heldUntil(QStringLiteral("patient"));
        });
        d->go(cabinRoute);
        d->go(rxRoute, rxArgs());
        QVERIFY(reach(rxRoute));
        auto* c = page<v1::PrescriptionController>();
        QVERIFY(c && c->isPageLoading());
        // Both start at the value that fails the checks, so a signal that never comes cannot pass
        // the test.
        bool notesAtEnd = false;
        bool complaintsAtEnd = true;
        // Looks at the items inside the signal itself, at the moment loading ends. A look after
        // the wait could come a frame later, when the complaints are already there.
        const auto shown = connect(c, &v1::PrescriptionBaseController::isPageLoadingChanged, this, [&] {
            if (c->isPageLoading())
                return;
            notesAtEnd = d->item(QStringLiteral("visitDetails")) != nullptr;
            complaintsAtEnd = d->item(QStringLiteral("complaints")) != nullptr;
        });
        v1->service.release(QStringLiteral("patient"));
        QVERIFY(d->waitFor([&] { return !c->isPageLoading(); }));
        // The lambda writes to local variables of this test and must not run after it ends.
        disconnect(shown);
        QVERIFY(notesAtEnd);
        QVERIFY(!complaintsAtEnd);
        QVERIFY(d->waitForItem(QStringLiteral("complaints")));
        FormModel* f = c->prescriptionForm();
        QVERIFY(d->waitFor([&] { return f->value("complaints").toString() == QStringLiteral("Knee pain on stairs"); }));
        QQuickItem* notes = d->item(QStringLiteral("visitDetails"));
        QVERIFY(notes);
        // Starts from the field just before the complaints, so one Tab shows that the late field
        // took its proper place in the order.
        notes->forceActiveFocus();
        d->key(Qt::Key_Tab);
        QVERIFY(d->item(QStringLiteral("complaints"))->hasActiveFocus());
        // Moves the cursor behind the prefilled text, so that the typing adds to it.
        d->key(Qt::Key_End);
        d->typeText(QStringLiteral(", better"));
        QCOMPARE(f->value("complaints").toString(), QStringLiteral("Knee pain on stairs, better"));
    }

    void chargesFollowTheVisit_data()
    {
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<int>("daysAgo"); // the previous visit; -1: none
        QTest::addColumn<QString>("type");
        // The patient's own price per day. At -1 the rate of the patient type applies, while 0.0
        // counts as a real price and is kept, as the case-appointment row shows.
        QTest::addColumn<double>("ownDayPrice");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("dayPrice");
        // The sample clinic: acute 300/20.5 a day, re-activation after 15 days for 100; basic 500/30.
        QTest::newRow("acute, course ended 16 days ago") << "Cabin" << 31 << "ACUTE" << -1.0 << "ACUTE RE-ACTIVATION" << "100.0" << "20.5";
        // Exactly 15 days since the end is still within the limit and stays a general visit. This
        // row and the one above hold the two sides of that boundary.
        QTest::newRow("acute, course ended 15 days ago") << "Direct" << 30 << "ACUTE" << -1.0 << "GENERAL VISIT" << "50.0" << "20.5";
        // The course ended no longer ago than in the row above, yet the registration is charged:
        // the entry type decides before the dates do.
        QTest::newRow("case appointment") << "Cabin Case" << 30 << "ACUTE" << 0.0 << "ACUTE REGISTRATION" << "300.0" << "0.0";
        QTest::newRow("first visit") << "TOPD" << -1 << "BASIC CHRONIC" << 12.0 << "BASIC CHRONIC REGISTRATION" << "500.0" << "12.0";
        // A type without rates of its own still gets the general title, but both prices are zero.
        QTest::newRow("other type") << "Cabin" << 30 << "GUEST" << -1.0 << "GENERAL VISIT" << "0.0" << "0.0";
    }

    void chargesFollowTheVisit()
    {
        QFETCH(QString, entryType);
        QFETCH(int, daysAgo);
        QFETCH(QString, type);
        QFETCH(double, ownDayPrice);
        QFETCH(QString, title);
        QFETCH(QString, price);
        QFETCH(QString, dayPrice);
        // A negative number of days stands for no previous visit, which the service sends as null.
        const Json previous = daysAgo < 0 ? Json(nullptr) : finished("65a1f0c2e4b0a1b2c3d61001", daysAgo, 15);
        answers.insert(QStringLiteral("custom/updateCabinVisit"), [&](const Json&) { return Answer::json(visitAnswer(previous)); });
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [&](const Json&) {
            // Changes a fresh copy of the patient, so type and own price come from the row and the
            // rest stays as in the fixture.
            Json m = member();
            m["patientType"] = type.toStdString();
            m["dayPrice"] = ownDayPrice;
            return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        });
        startSignedIn();
        auto* c = openRx(rxArgs(entryType));
        QVERIFY(c);
        QCOMPARE(c->chargeTitle(), title);
        // The charge's title is also the label of the price field, so both have to change
        // together.
        QCOMPARE(c->prescriptionForm()->label("priceValue"), title);
        QCOMPARE(c->prescriptionForm()->value("priceValue").toString(), price);
        QCOMPARE(c->prescriptionForm()->value("dayPrice").toString(), dayPrice);
        // The case-appointment box only for acute patients.
        QCOMPARE(c->prescriptionForm()->has("giveCaseApp"), type == QLatin1String("ACUTE"));
    }

    void profileLinkAndTemplate()
    {
        // Undoes the setting from init. It must be set before the program starts.
        v1->business["data"]["profileLink"] = true;
        Json earlier = finished("65a1f0c2e4b0a1b2c3d61001", 20, 15);
        // One earlier visit is enough for the page to use the second template, filled below, in
        // place of the text for a first prescription.
        answers.insert(QStringLiteral("common/getAll Appointment"),
            [&](const Json&) { return Answer::json(pageAnswer(Json::array({earlier}))); });
        answers.insert(QStringLiteral("custom/updateCabinVisit"), [&](const Json&) { return Answer::json(visitAnswer(nullptr)); });
        v1->listDocs(5)[1]["clipBody"] = "[REGISTRATION_NUMBER] - [PATIENT_FULL_NAME_WITH_FAVOUR_NAME]";
        startSignedIn();
        auto* c = openRx(rxArgs(QStringLiteral("Direct"), QString()));
        QVERIFY(c);
        // Opened from the register: no "$ne" in the history query.
        QVERIFY(json::write(listBodies(QStringLiteral("Appointment")).last()).find("$ne") == std::string::npos);
        QCOMPARE(c->patientInfoText(), QStringLiteral("B-437 - Harpreet Singh Gill S/O Gurdev Singh"));
        // The filled text is put on the clipboard as the prescription opens, without a button
        // being pressed.
        QCOMPARE(QGuiApplication::clipboard()->text(), c->patientInfoText());
        // The patient's stored link opens once along with the page. The size check at the end of
        // this test counts from this one.
        QVERIFY(d->waitFor([&] { return opened.size() == 1; }));
        QCOMPARE(opened.first(), QUrl(QStringLiteral("https://docs.example.com/d/harpreet-gill")));

        // The link dialog stores a new link.
        answers.insert(QStringLiteral("common/updateOne MemberInfo"),
            [](const Json&) { return Answer::json(Json{{"message", "Patient Info updated"}}); });
        c->addProfileLink();
        QVERIFY(c->isProfileLinkDialogOpen());
        c->profileLinkForm()->setValue("profileLink", QStringLiteral("https://docs.example.com/d/new"));
        QVERIFY(d->click(QStringLiteral("profileLinkUpdate")));
        QVERIFY(d->waitFor([&] { return !c->isProfileLinkDialogOpen(); }));
        // Only the link is in useData, and the patient is named by id in useUpdateWhere while
        // useWhere stays empty.
        QCOMPARE(json::write(bodies(QStringLiteral("common/updateOne")).first()),
            "{\"useModel\":\"MemberInfo\",\"useWhere\":{},\"useSort\":\"memberName\",\"useLimit\":1,\"useMessage\":"
            "\"Patient Info\",\"useData\":{\"profileLink\":\"https://docs.example.com/d/new\"},\"useUpdateWhere\":\""
                + memberId.toStdString() + "\",\"skipMiddleWare\":true}");
        QCOMPARE(c->profileLinkText(), QStringLiteral("https://docs.example.com/d/new"));
        // A stored link of another scheme is refused.
        c->addProfileLink();
        c->profileLinkForm()->setValue("profileLink", QStringLiteral("file:///etc/passwd"));
        // The link is stored and shown like any other; the refusal comes when it is to be opened.
        c->updateProfileLink();
        QVERIFY(d->waitFor([&] { return c->profileLinkText().startsWith(QStringLiteral("file:")); }));
        c->openProfileLink();
        // Still the one link opened at the start, so the last call opened nothing.
        QCOMPARE(opened.size(), 1);
    }

    // ---- saving ----

    void saveBodies_data()
    {
        QTest::addColumn<QString>("entryType");
        QTest::addColumn<bool>("withCabin");
        QTest::addColumn<bool>("hideSachit");
        // Empty when the save is to go through. Otherwise it holds the toast that stops the save
        // before a request is sent.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cabin visit with a cabin medicine") << "Cabin" << true << false << "";
        QTest::newRow("direct visit without a cabin medicine") << "Direct" << false << false << "";
        QTest::newRow("tele-OPD, sachit hidden") << "TOPD" << false << true << "";
        QTest::newRow("cabin medicine without potency") << "Cabin" << true << false << "Cabin Potency Required";
    }

    void saveBodies()
    {
        QFETCH(QString, entryType);
        QFETCH(bool, withCabin);
        QFETCH(bool, hideSachit);
        QFETCH(QString, refusal);
        // The two settings shape the form: one takes the sachit fields away, the other fixes which
        // numbers of vial days are accepted. Both are set before the form is built.
        v1->business["data"]["hideSachit"] = hideSachit;
        v1->business["data"]["medicineChargeDays"] = 3;
        Json previous = finished("65a1f0c2e4b0a1b2c3d61001", 30, 15);
        answers.insert(QStringLiteral("custom/updateCabinVisit"), [&](const Json&) { return Answer::json(visitAnswer(previous)); });
        answers.insert(QStringLiteral("custom/savePrescription"),
            [](const Json&) { return Answer::json(Json{{"message", "Prescription Saved Successfully"}}); });
        startSignedIn();
        // Cabin visits belong to a queue appointment and pass its id. The other entry types have
        // none and pass an empty text.
        auto* c = openRx(rxArgs(entryType, entryType.startsWith(QLatin1String("Cabin")) ? visitId : QString()));
        QVERIFY(c);
        FormModel* f = c->prescriptionForm();
        // The days must be a multiple of the clinic's 3.
        QCOMPARE(f->label("vialDays"), QStringLiteral("Vial No Of Days (Multiples of 3)"));
        // With a step of 3, the value 10 leaves a remainder and is refused, while 9 divides evenly
        // and is the value sent later.
        f->setValue("vialDays", QStringLiteral("10"));
        QVERIFY(!f->validate());
        QCOMPARE(f->error("vialDays"), QStringLiteral("Only multiples of 3 are acceptable"));
        f->setValue("vialDays", QStringLiteral("9"));
        // Taken from the clinic's own list, so the ids compared with the save body are those the
        // program was given.
        const Json medicine = v1->listDocs(4).at(0);
        const Json posology = v1->listDocs(4).at(1);
        if (withCabin) {
            // The search key is the name and the abbreviation joined in lower case: "arnica
            // montana" and "arn". Of this whole value only the id goes into the save body.
            f->setValue("cabinMedicine", QVariant::fromValue(SearchableDropDown{json::toQString(medicine["_id"].get<std::string>()),
                QStringLiteral("arnica montanaarn"), QStringLiteral("Arnica Montana"), QStringLiteral("Arn")}));
            f->setValue("cabinPosology", json::toQString(posology["_id"].get<std::string>()));
            if (refusal.isEmpty())
                f->setValue("cabinPotency", QStringLiteral("200"));
        } else {
            f->setValue("cabinPotency", QStringLiteral("1M")); // typed, but no medicine chosen
        }
        // A hidden sachit has no field in the form, so there is nothing to set in that case.
        if (!hideSachit)
            f->setValue("sachitPosology", QString::fromStdString(previous["sachitPosology"]["_id"].get<std::string>()));
        // Each text is added as one rubric whatever commas it holds, so "Mind, fear, dark, of"
        // fills rubrics2 and leaves rubrics3 empty.
        c->setRubricInput(QStringLiteral("Sleep, restless"));
        c->addRubric();
        c->setRubricInput(QStringLiteral("Mind, fear, dark, of"));
        c->addRubric();
        c->setComplaintsText(QStringLiteral("Knee pain better"));
        QVERIFY(d->click(QStringLiteral("saveButton")));
        // A refused save leaves the user where he was: no request, the saving mark taken off again
        // and the same page in view.
        if (!refusal.isEmpty()) {
            QVERIFY(d->waitFor([&] { return toasts.contains(refusal); }));
            QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 0);
            QVERIFY(!gc().isSaving());
            QCOMPARE(route(), rxRoute);
            return;
        }
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("custom/savePrescription")).size() == 1; }));
        const Json body = bodies(QStringLiteral("custom/savePrescription")).first();
        // Builds the expected key order step by step. The cabin keys are there only with a chosen
        // medicine, so the potency typed without one is not sent, and the sachit keys are missing
        // when the clinic hides them.
        QStringList expected;
        if (withCabin)
            expected << "cabinMedicine" << "cabinPotency" << "cabinPosology";
        if (!hideSachit)
            expected << "sachitMedicine" << "noOfSachit" << "sachitPosology";
        expected << "vialMedicine" << "vialRepeat" << "vialDays" << "appNote" << "visitDetails" << "complaints"
                 << "priceValue" << "dayPrice" << "discount" << "rubrics1" << "rubrics2" << "rubrics3" << "rubrics4"
                 << "rubrics5" << "rubrics6" << "history" << "priceHead" << "patient" << "nowEntryType" << "appointId"
                 << "attendCabin" << "appStatus" << "cabinOut" << "skipMiddleWare" << "appData";
        QCOMPARE(keysOf(body), expected);
        if (withCabin) {
            QCOMPARE(body.at("cabinMedicine"), medicine.at("_id"));
            QCOMPARE(body.at("cabinPosology"), posology.at("_id"));
        }
        QCOMPARE(body.at("vialDays"), Json("9"));
        // The second rubric keeps the place in which it was added.
        QCOMPARE(body.at("rubrics2"), Json("Mind, fear, dark, of"));
        QCOMPARE(body.at("rubrics3"), Json(""));
        QCOMPARE(body.at("complaints"), Json("Knee pain better"));
        QCOMPARE(body.at("history"), Json("Hypothyroid since 2018"));
        QCOMPARE(body.at("nowEntryType"), Json(entryType.toStdString()));
        QCOMPARE(body.at("appStatus"), Json("CHECKOUT"));
        QCOMPARE(body.at("skipMiddleWare"), Json(true));
        // The appointment belonging to the save travels inside the same body. Its status is
        // CHECKIN, while the prescription around it says CHECKOUT.
        const Json& app = body.at("appData");
        QCOMPARE(keysOf(app), (QStringList{"patient", "patientCategory", "cabin", "entryType", "isTOpd", "appointDate",
                                  "appointTime", "checkIn", "cabinIn", "appStatus"}));
        const bool topd = entryType == QLatin1String("TOPD");
        // Cabin and Direct visits both become "en"; only a tele-OPD visit has its own type and
        // sets isTOpd. The name chosen on the page stays in nowEntryType.
        QCOMPARE(app.at("entryType"), Json(topd ? "topd" : "en"));
        QCOMPARE(app.at("isTOpd"), Json(topd));
        QCOMPARE(app.at("appointDate"), Json(today()));
        QCOMPARE(app.at("patientCategory"), Json("65a1f0c2e4b0a1b2c3d4c001"));
        QCOMPARE(app.at("appStatus"), Json("CHECKIN"));
        // Back to the queue on the tab it came from, with the service's message.
        QVERIFY(reach(cabinRoute));
        // The tab comes from the callBack that rxArgs builds, so it is the same for each of the
        // entry types.
        QCOMPARE(d->router().arguments().value("tab").toString(), QStringLiteral("1"));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Prescription Saved Successfully")); }));
        QVERIFY(!gc().isSaving());
    }

    void failedSaveKeepsTheForm_data()
    {
        QTest::addColumn<Answer>("failure");
        QTest::addColumn<QString>("toast");
        // The toast shows the reason without the error's name: "NotAcceptableError: " is cut from
        // the front of the service's message.
        QTest::newRow("refused (406)") << Answer::json(Json{{"message", "NotAcceptableError: Visit already closed"}}, 406)
                                       << "Visit already closed";
        QTest::newRow("server error") << Answer::json(Json{{"message", "Database unavailable"}}, 500)
                                      << "Database unavailable";
        // An answer that never comes and a closed connection carry no message, so both end in the
        // program's own text.
        QTest::newRow("no answer") << Answer::stalled() << "Server Not Available!";
        QTest::newRow("connection closed") << Answer::dropped() << "Server Not Available!";
    }
    void failedSaveKeepsTheForm()
    {
        QFETCH(Answer, failure);
        QFETCH(QString, toast);
        int saves = 0;
        // The first save gets the failure of the row and the ones after it succeed, so one test
        // covers both the failure and the retry.
        answers.insert(QStringLiteral("custom/savePrescription"), [&](const Json&) {
            return ++saves == 1 ? failure : Answer::json(Json{{"message", "Prescription Saved Successfully"}});
        });
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        FormModel* f = c->prescriptionForm();
        // The default visit answer has no previous visit to prefill from, so the vial is filled by
        // hand.
        f->setValue("vialMedicine", QStringLiteral("Sac Lac"));
        f->setValue("vialRepeat", json::toQString(v1->listDocs(4).at(1)["_id"].get<std::string>()));
        f->setValue("vialDays", QStringLiteral("15"));
        ShortAnswerLimit limit; // only the failing save waits a short time
        c->saveFormData();
        c->saveFormData(); // a second press while the first runs sends nothing more
        QVERIFY(d->waitFor([&] { return toasts.contains(toast); }));
        // The saving mark has to come off after a failure as well. If it stayed, the retry below
        // would be taken for a second press and ignored.
        QVERIFY(d->waitFor([&] { return !gc().isSaving(); }));
        limit.lift(); // the retry and the pages after it get the run's own limits
        // One request from two presses: the second was dropped and not queued for later.
        QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 1);
        // Any failure page stands over the form; its way back finds it filled.
        if (route() != rxRoute)
            d->router().back();
        QVERIFY(reach(rxRoute));
        // The same controller object as before, so the values were kept and not loaded again.
        QCOMPARE(page<v1::PrescriptionController>(), c);
        QCOMPARE(f->value("vialMedicine").toString(), QStringLiteral("Sac Lac"));
        QCOMPARE(f->value("vialDays").toString(), QStringLiteral("15"));
        // Saved again: one request.
        c->saveFormData();
        c->saveFormData();
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Prescription Saved Successfully")); }));
        // Counts both rounds: one request of the failed save and one of the retry, although each
        // round pressed twice.
        QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 2);
    }

    // ---- rubrics, rows, media, patient type ----

    void rubricSearchAndLimit()
    {
        answers.insert(QStringLiteral("custom/searchRubrics"), [](const Json&) {
            return Answer::json(Json{{"message", "Rubrics Data"}, {"data", Json::array({"Head, pain, sun", "Head, heat"})}});
        });
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        // Two letters are too few to search. The third one below sends the first request.
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("HE")));
        d->settle();
        QCOMPARE(bodies(QStringLiteral("custom/searchRubrics")).size(), 0);
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("A")));
        QVERIFY(d->waitFor([&] { return c->rubricSuggestions().size() == 2; }));
        // The typed letters are capitals, but the search is sent in lower case.
        QCOMPARE(json::write(bodies(QStringLiteral("custom/searchRubrics")).first()),
            std::string("{\"searchData\":\"hea\",\"useMessage\":\"Rubrics Data\"}"));
        // Nothing typed: nothing added.
        c->setRubricInput(QString());
        c->addRubric();
        QVERIFY(c->rubricList().isEmpty());
        // Fills the list to its limit of six, which matches rubrics1 to rubrics6 in the save body.
        // The seventh is then left out without an error.
        for (int i = 0; i < 6; ++i) {
            c->setRubricInput(QStringLiteral("Rubric %1").arg(i));
            c->addRubric();
        }
        c->setRubricInput(QStringLiteral("Seventh"));
        c->addRubric();
        QCOMPARE(c->rubricList().size(), 6);
        d->settle();
        // At the limit there is no way to add more: the field is disabled and its button is gone.
        QVERIFY(!d->item(QStringLiteral("rubricsHelp"))->isEnabled());
        QVERIFY(!d->item(QStringLiteral("addRubricButton")));
        // Clicking a chip removes that rubric, counted from zero, so "Rubric 2" goes. With five
        // left the field can be used again.
        QVERIFY(d->click(QStringLiteral("rubricChip2")));
        QCOMPARE(c->rubricList().size(), 5);
        QVERIFY(!c->rubricList().contains(QStringLiteral("Rubric 2")));
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("rubricsHelp"))->isEnabled(); }));
    }

    // The keyboard at the desk: Down and Enter put the highlighted rubric into
    // the field, and Enter then adds it; in the cabin medicine's search, Enter
    // takes the only match.
    void rubricAndCabinMedicineByKeyboard()
    {
        answers.insert(QStringLiteral("custom/searchRubrics"), [](const Json&) {
            return Answer::json(Json{{"message", "Rubrics Data"}, {"data", Json::array({"Head, pain, sun", "Head, heat"})}});
        });
        // A second cabin medicine, so that the search narrows to one of two.
        Json belladonna = v1->listDocs(4).at(0);
        // Its own id, name and abbreviation make the copy a different medicine; the other values
        // stay those of the first.
        belladonna["_id"] = "65a1f0c2e4b0a1b2c3d4e0b2";
        belladonna["valueName"] = "Belladonna";
        belladonna["cabinDataAbbreviation"] = "Bell";
        v1->listDocs(4).push_back(belladonna);
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("hea")));
        QVERIFY(d->waitForItem(QStringLiteral("rubricSuggestion1")));
        // The first Down marks "Head, pain, sun" and the second "Head, heat".
        d->key(Qt::Key_Down);
        d->key(Qt::Key_Down);
        d->key(Qt::Key_Return);
        // The first Enter only fills the field. The list stays empty until the field itself gets
        // an Enter.
        QCOMPARE(c->rubricInput(), QStringLiteral("Head, heat"));
        QVERIFY(c->rubricList().isEmpty());
        // The suggestions must be closed first, so that the next Enter goes to the field and not
        // to the list.
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("rubricSuggestion0")); }));
        d->key(Qt::Key_Return);
        QCOMPARE(c->rubricList(), QStringList{QStringLiteral("Head, heat")});

        const QList<SearchableDropDown>& medicines = gc().cabinMedicineOptions();
        QVERIFY(medicines.size() >= 2);
        // Taken from the program's own options, so the test does not need to know how they are
        // ordered.
        const SearchableDropDown wanted = medicines.at(1);
        QVERIFY(d->click(QStringLiteral("cabinMedicine")));
        QVERIFY(d->type(QStringLiteral("cabinMedicineSearch"), wanted.searchKey));
        // Waits until the search has narrowed the list to one entry, since Enter takes the match
        // only when it is the single one.
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("cabinMedicineOptions"))->property("count").toInt() == 1; }));
        d->key(Qt::Key_Return);
        QVERIFY(d->waitFor([&] { return !d->item(QStringLiteral("cabinMedicineSearch")); }));
        QCOMPARE(c->prescriptionForm()->value("cabinMedicine").value<SearchableDropDown>().id, wanted.id);

        // A bottom tab that has the keyboard: Enter selects it.
        QQuickItem* reports = d->item(QStringLiteral("bottomTab3"));
        QVERIFY(reports);
        reports->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(reports->hasActiveFocus());
        d->key(Qt::Key_Return);
        QCOMPARE(c->selectedIndex(), 3);
    }

    // "Only multiples of 3 are acceptable" under the vial days moves no field:
    // a click aimed at the next field still lands there.
    void vialDaysMessageMovesNothing()
    {
        v1->business["data"]["medicineChargeDays"] = 3;
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        QQuickItem* note = d->item(QStringLiteral("appNoteField"));
        QQuickItem* details = d->item(QStringLiteral("visitDetailsField"));
        QVERIFY(note && details);
        // Positions are taken in the scene before the message exists, so a shift of the form
        // around the fields would show as well.
        const QPointF noteAt = note->mapToScene(QPointF(0, 0));
        const QPointF detailsAt = details->mapToScene(QPointF(0, 0));
        QVERIFY(d->type(QStringLiteral("vialDays"), QStringLiteral("10")));
        // The check of the form is what brings up the message; typing 10 alone is not relied on
        // for it.
        QVERIFY(!c->prescriptionForm()->validate());
        QVERIFY(d->waitForItem(QStringLiteral("vialDaysError")));
        d->settle();
        QCOMPARE(note->mapToScene(QPointF(0, 0)), noteAt);
        QCOMPARE(details->mapToScene(QPointF(0, 0)), detailsAt);
    }

    void historyRowsAndPrefill()
    {
        Json full = finished("65a1f0c2e4b0a1b2c3d61001", 4, 15);
        Json bare = finished("65a1f0c2e4b0a1b2c3d61002", 40, 30);
        // The second visit lacks a cabin medicine and a sachit and names a doctor the clinic does
        // not know. Its row therefore has a single chip and the general title "Doctor".
        bare.erase("cabinMedicine");
        bare["sachitMedicine"] = "";
        bare["attendCabin"] = "65a1f0c2e4b0a1b2c3d4ffff";
        answers.insert(QStringLiteral("common/getAll Appointment"),
            [&](const Json&) { return Answer::json(pageAnswer(Json::array({full, bare}))); });
        // The first visit still has a sachit in its data. The prefill must cope with a form that
        // has no such field.
        v1->business["data"]["hideSachit"] = true;
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        QCOMPARE(c->visitRow(0).value("daysAgo").toInt(), 4);
        QCOMPARE(c->visitRow(0).value("doctor").toString(), QStringLiteral("Dr. Anil Mehra"));
        QCOMPARE(c->visitRow(1).value("doctor").toString(), QStringLiteral("Doctor"));
        QCOMPARE(c->visitRow(1).value("chips").toList().size(), 1); // the vial only
        QVERIFY(d->waitForItem(QStringLiteral("prefillButton0")));
        c->prefillFromHistory(0); // the row's copy button (below the fold)
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Selected prescription has been prefilled")); }));
        FormModel* f = c->prescriptionForm();
        QCOMPARE(f->value("cabinMedicine").value<SearchableDropDown>().id,
            QString::fromStdString(full["cabinMedicine"]["_id"].get<std::string>()));
        QCOMPARE(f->value("cabinPotency").toString(), QStringLiteral("200"));
        QCOMPARE(f->value("appNote").toString(), QStringLiteral("Take 30 minutes before food"));
        QVERIFY(!f->has("sachitMedicine")); // hidden by the clinic
        // The tabs show the list, the pad and the reports in turn; the history field only on its tab.
        QVERIFY(!f->has("history"));
        QVERIFY(d->click(QStringLiteral("bottomTab1")));
        QVERIFY(d->waitFor([&] { return f->has("history") && f->value("history").toString() == c->historyText(); }, 3000));
        QVERIFY(d->click(QStringLiteral("bottomTab2")));
        QVERIFY(d->waitForItem(QStringLiteral("writingPad")));
        QVERIFY(!f->has("history"));
        QVERIFY(d->click(QStringLiteral("bottomTab4")));
        QVERIFY(d->waitFor([&] { auto* t = d->object(QStringLiteral("reportTitle"));
                                 return t && t->property("text").toString() == QStringLiteral("After Report"); }));
    }

    void writingPadAndReports()
    {
        // Two entries with the same date and different ids, to be gathered under one day.
        Json sameDay = testsupport::readFixture(QStringLiteral("v1/member_media.json")).at(1);
        Json second = sameDay;
        second["_id"] = "65a1f0c2e4b0a1b2c3d91099";
        answers.insert(QStringLiteral("common/getAll MemberMedia"), [&](const Json& b) {
            // Only the Before list has entries, so the groups of that tab cannot come from another
            // kind of media.
            const bool before = json::write(b).find("\"Before\"") != std::string::npos;
            return Answer::json(pageAnswer(before ? Json::array({sameDay, second}) : Json::array()));
        });
        answers.insert(QStringLiteral("common/insertOne MemberMedia"),
            [](const Json&) { return Answer::json(Json{{"message", "Media Added"}}); });
        answers.insert(QStringLiteral("general/media/documents"),
            [](const Json&) { return Answer::json(Json{{"message", "Uploaded"}, {"data", "documents_pad.png"}}); });
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        // Two reports of one day are one group.
        QCOMPARE(c->tab3DayGroups().size(), 1);
        QCOMPARE(c->tab3DayGroups().first().toMap().value("items").toList().size(), 2);

        // A blank pad saves nothing; a drawn page is uploaded and stored.
        QVERIFY(d->click(QStringLiteral("bottomTab2")));
        QVERIFY(d->waitForItem(QStringLiteral("padSave")));
        c->saveWritingPad(1200, 450); // the pad's save button (below the fold)
        d->settle();
        QCOMPARE(v1->requests(QStringLiteral("general/media/documents")).size(), 0);
        // A pen colour: stored, and the pad starts anew with it.
        c->writingPadController()->beginStroke({10, 10});
        c->writingPadController()->extendStroke({60, 40});
        c->writingPadController()->endStroke();
        c->choosePenColor(2);
        QVERIFY(c->writingPadController()->isEmpty());
        // A missing value reads as -1 and so fails the comparison.
        QCOMPARE(StorageHelper::readWhole(QStringLiteral("strokeColor")).value_or(-1), 2);
        QCOMPARE(c->penColorIndex(), 2);
        // The colour change cleared the pad, so a new line is needed before there is anything to
        // save.
        c->writingPadController()->beginStroke({10, 10});
        c->writingPadController()->extendStroke({60, 40});
        c->writingPadController()->endStroke();
        c->saveWritingPad(1200, 450);
        // The page is uploaded first, and the name the service returns, "documents_pad.png",
        // becomes profileImage in the entry stored here.
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/insertOne")).size() == 1; }));
        const Json insert = bodies(QStringLiteral("common/insertOne")).first();
        QCOMPARE(json::write(insert), "{\"useModel\":\"MemberMedia\",\"useWhere\":{},\"useData\":{\"profileImage\":"
                                      "\"documents_pad.png\",\"memberId\":\"" + memberId.toStdString()
                + "\",\"entryType\":\"Writing\",\"mediaDate\":\"" + today() + "\"}}");
        // The pad is cleared and the saving mark taken off once the entry is stored, ready for the
        // next page.
        QVERIFY(d->waitFor([&] { return c->writingPadController()->isEmpty() && !c->isSavingSignature(); }));
        // A report image of the Before tab.
        c->selectBottomTab(3);
        c->saveMediaData(QStringLiteral("documents_xray.png"));
        QVERIFY(d->waitFor([&] { return bodies(QStringLiteral("common/insertOne")).size() == 2; }));
        QCOMPARE(bodies(QStringLiteral("common/insertOne")).last().at("useData").at("entryType"), Json("Before"));
    }

    void chronicConversionAndLevel()
    {
        // The patient starts as acute, which gives the page the conversion action and the
        // case-appointment box.
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [](const Json&) {
            Json m = member();
            m["patientType"] = "ACUTE";
            return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        });
        answers.insert(QStringLiteral("custom/convertToChronic"), [](const Json&) {
            Json m = member(); // basic chronic
            // The answer brings the patient as he is after the conversion, and the page goes on
            // with that data.
            return Answer::json(Json{{"message", "Converted to BASIC CHRONIC"}, {"data", m}});
        });
        answers.insert(QStringLiteral("common/updateOne MemberInfo"),
            [](const Json&) { return Answer::json(Json{{"message", "Patient Info updated"}}); });
        startSignedIn();
        auto* c = openRx(rxArgs());
        QVERIFY(c);
        QCOMPARE(c->chargeTitle(), QStringLiteral("ACUTE REGISTRATION"));
        QVERIFY(c->prescriptionForm()->has("giveCaseApp"));
        QVERIFY(d->click(QStringLiteral("patientAvatar")));
        QVERIFY(confirm(true));
        QVERIFY(d->waitFor([&] { return c->chargeTitle() == QStringLiteral("BASIC CHRONIC REGISTRATION"); }));
        QCOMPARE(json::write(bodies(QStringLiteral("custom/convertToChronic")).first()),
            "{\"memberId\":\"" + memberId.toStdString() + "\",\"skipMiddleWare\":true}");
        // The visit is asked for a second time after the conversion, so charges and prefill are
        // worked out anew for the new type.
        QCOMPARE(bodies(QStringLiteral("custom/updateCabinVisit")).size(), 2);
        QVERIFY(!c->prescriptionForm()->has("giveCaseApp"));
        QVERIFY(toasts.contains(QStringLiteral("Converted to BASIC CHRONIC")));

        // A chronic patient: the level dialog; the charges stay.
        QCOMPARE(c->avatarAction(), QStringLiteral("level"));
        // Raising the level changes only the patient's type. Unlike the conversion it does not
        // work out the charges again, as the title below shows.
        c->toggleChronic(QStringLiteral("ADVANCE CHRONIC"));
        QVERIFY(d->waitFor([&] { return c->useProfileData()->patientType == QStringLiteral("ADVANCE CHRONIC"); }));
        QCOMPARE(json::write(bodies(QStringLiteral("common/updateOne")).first()),
            "{\"useModel\":\"MemberInfo\",\"useWhere\":{},\"useMessage\":\"Patient Info\",\"useData\":{\"patientType\":"
            "\"ADVANCE CHRONIC\"},\"useUpdateWhere\":\"" + memberId.toStdString() + "\",\"skipMiddleWare\":true}");
        QCOMPARE(c->chargeTitle(), QStringLiteral("BASIC CHRONIC REGISTRATION"));
    }

    // ---- one walk: queue, prescription, queue ----

    void walkFromTheQueueAndBack()
    {
        Json visit = queued("65f2b1c2d3e4f5a6b7c8d001", "en", "CABIN", "09:52", 7);
        // Stands for the service's memory: the save sets it, and the list answers below change
        // with it.
        bool saved = false;
        answers.insert(QStringLiteral("common/getAll Appointment"), [&](const Json& b) {
            const std::string where = json::write(b.at("useWhere"));
            const bool prescribed = where.find("CHECKOUT") != std::string::npos;
            // The queue's own queries name no patient, so a "patient" condition marks the history
            // of the prescription page. It and the case tab stay empty throughout.
            if (where.find("\"patient\"") != std::string::npos || where.find("\"case\"") != std::string::npos)
                return Answer::json(pageAnswer(Json::array()));
            // Before the save the waiting tab gets the visit and the finished tab nothing; after
            // it the two are exchanged. Equal values mean this is the tab where the visit belongs
            // now.
            if (prescribed != saved)
                return Answer::json(pageAnswer(Json::array()));
            return Answer::json(pageAnswer(Json::array({visit})));
        });
        answers.insert(QStringLiteral("custom/savePrescription"), [&](const Json&) {
            saved = true;
            return Answer::json(Json{{"message", "Prescription Saved Successfully"}});
        });
        // No templates: the row's middle is free to tap. A medicine found by its abbreviation alone.
        v1->listDocs(5) = Json::array();
        // These letters do not occur in "Arnica Montana", so a match can only come from the
        // abbreviation. They are typed as "ZQ" to show that case does not matter.
        v1->listDocs(4)[0]["cabinDataAbbreviation"] = "Zq";
        startSignedIn();
        d->go(cabinRoute);
        QVERIFY(d->waitForItem(QStringLiteral("cabinRow0_0")));
        QVERIFY(d->click(QStringLiteral("cabinRow0_0")));
        QVERIFY(reach(rxRoute));
        auto* c = page<v1::PrescriptionController>();
        QVERIFY(d->waitFor([&] { return !c->isPageLoading(); }));
        QVERIFY(d->waitForItem(QStringLiteral("cabinMedicine")));
        // The medicine from the search pop-up; the abbreviation finds it too.
        QVERIFY(d->click(QStringLiteral("cabinMedicine")));
        QVERIFY(d->waitForItem(QStringLiteral("cabinMedicineSearch")));
        QVERIFY(d->type(QStringLiteral("cabinMedicineSearch"), QStringLiteral("ZQ")));
        QVERIFY(d->waitForItem(QStringLiteral("cabinMedicineOption0")));
        QVERIFY(d->click(QStringLiteral("cabinMedicineOption0")));
        // The pop-up has to be gone before the next field is typed into.
        QVERIFY(d->waitFor([&] { QObject* p = d->object(QStringLiteral("cabinMedicinePicker"));
                                 return p && !p->property("visible").toBool(); }));
        QVERIFY(d->waitFor([&] { return c->prescriptionForm()->value("cabinMedicine").value<SearchableDropDown>().label
                                     == QStringLiteral("Arnica Montana"); }));
        QVERIFY(d->type(QStringLiteral("cabinPotency"), QStringLiteral("200")));
        // The two drop-downs are set directly, with ids from the clinic's list; the text fields
        // around them are typed into.
        c->prescriptionForm()->setValue("cabinPosology", json::toQString(v1->listDocs(4).at(1)["_id"].get<std::string>()));
        QVERIFY(d->type(QStringLiteral("vialMedicine"), QStringLiteral("Sac Lac")));
        c->prescriptionForm()->setValue("vialRepeat", json::toQString(v1->listDocs(4).at(1)["_id"].get<std::string>()));
        QVERIFY(d->type(QStringLiteral("vialDays"), QStringLiteral("15")));
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("Sleep, restless")));
        QVERIFY(d->click(QStringLiteral("addRubricButton")));
        QVERIFY(d->waitForItem(QStringLiteral("rubricChip0")));
        QVERIFY(d->click(QStringLiteral("saveButton")));
        QVERIFY(reach(cabinRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Prescription Saved Successfully")); }));
        const Json body = bodies(QStringLiteral("custom/savePrescription")).first();
        QCOMPARE(body.at("cabinMedicine"), v1->listDocs(4).at(0).at("_id"));
        QCOMPARE(body.at("cabinPotency"), Json("200"));
        QCOMPARE(body.at("rubrics1"), Json("Sleep, restless"));
        // The visit was tapped in the first tab, so the return leads to tab 0.
        QCOMPARE(d->router().arguments().value("tab").toString(), QStringLiteral("0"));
        auto* q = page<v1::CabinController>();
        // The queue is asked for again on return and the visit has moved: one finished row and
        // none waiting.
        QVERIFY(d->waitFor([&] { return q && q->tab3Data()->count() == 1 && q->tab1Data()->count() == 0; }));
    }
};

#include "TestMain.h"
QUELVO_TEST_MAIN(TstV1Rx)
#include "tst_v1rx.moc"
