// The edit of a saved v1 prescription on the real program against the
// stand-in service: its opening requests and the prefill from the stored
// visit, the charges it counts, the save bodies with their checks, what the
// page shows otherwise than the prescription of a visit in the cabin, and
// one walk from the visit history through a correction back to the history.
#include "AppFixture.h"
#include "TestData.h"
#include "V1ScreenTest.h"

#include "lockedFiles/formModel.h"
#include "lockedFiles/searchableDropDown.h"
#include "v1/dataModels/member_info.h"
#include "v1/dynamicFiles/globalController.h"
#include "v1/modules/editPrescription/EditPrescriptionController.h"
#include "v1/modules/memberProfile/MemberProfileController.h"
#include "v1/modules/prescription/PrescriptionController.h"

#include <QSignalSpy>
#include <algorithm>
#include <QtTest>

using json::Json;
using Answer = StandInService::Answer;

namespace {

// The walk from the visit history hands over only the member read from v1/member_info.json and
// expects this id back from the profile page, so it has to stay equal to the "_id" in that
// fixture.
const QString memberId = QStringLiteral("65a1f0c2e4b0a1b2c3d51001");
const QString editedId = QStringLiteral("65a1f0c2e4b0a1b2c3d61001");
const QString registerRoute = QStringLiteral("/dashboard/register-enquiry");
const QString profileRoute = registerRoute + QStringLiteral("/member-profile");
const QString editRoute = registerRoute + QStringLiteral("/edit-prescription");

// One page of a list answer, in the shape of the service: the rows under data.docs, and
// hasNextPage false so that the list ends with this page.
Json pageAnswer(const Json& docs)
{
    return Json{{"message", "Info"}, {"data", Json{{"docs", docs}, {"hasNextPage", false}}}};
}

// The days count back from the local calendar date, while the time part is fixed text: with 20, a
// run on 25 March gives "…-03-05T12:00:00.000Z".
std::string isoDaysAgo(int days)
{
    // Midday UTC: the same calendar day here and in the zones the tests run in.
    return QDate::currentDate().addDays(-days).toString(Qt::ISODate).toStdString() + "T12:00:00.000Z";
}

// The fixture is read anew on each call, so a test may change the member it gets, for instance to
// ACUTE, without touching what other callers see.
Json member() { return testsupport::readFixture(QStringLiteral("v1/member_info.json")).at(0); }

// A finished visit: the fixture's (Arnica Montana 200, Sac Lac, Rhus Tox), `daysAgo` back.
Json visit(const QString& id, int daysAgo, int vialDays, bool paid = true)
{
    Json a = testsupport::readFixture(QStringLiteral("v1/appointment.json")).at(0);
    a["_id"] = id.toStdString();
    // A negative `daysAgo` keeps the date the fixture carries; 0 means today.
    if (daysAgo >= 0)
        a["appointDate"] = isoDaysAgo(daysAgo);
    a["vialDays"] = vialDays;
    a["isPaymentDone"] = paid;
    return a;
}

// The edited visit's day as the screens show a service day: read as UTC
// midnight in local time, so the day before west of UTC.
QString editedDay()
{
    // At UTC+5:30 this midnight is 05:30 on the 5th, at UTC-5 it is 19:00 on the 4th. The results
    // are written out as fixed text, so the expectation does not go through the date formatting it
    // is meant to check.
    const QDateTime midnight(QDate(2024, 3, 5), QTime(0, 0), Qt::UTC);
    return midnight.toLocalTime().date().day() == 5 ? QStringLiteral("05-Mar-2024") : QStringLiteral("04-Mar-2024");
}

// For the fields stored as an object with an "_id". A missing key throws, so it cannot be asked
// about a field a test has erased from the visit.
std::string idOf(const Json& j, const char* key) { return j.at(key).at("_id").get<std::string>(); }

} // namespace

// Each private slot is one test on a freshly begun application, and a slot ending in _data
// supplies the rows for the slot of the same name. A test first shapes the stored visits and the
// clinic's settings, then calls startSignedIn(), opens the page, and reads the result from the
// controller, the form and the recorded request bodies.
class TstV1Edit : public V1ScreenTest {
    Q_OBJECT
    // What the visit request answers: the previous medicine visit and the edited one.
    Json previous = nullptr;
    Json edited = nullptr;

    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    template <class C>
    C* page() { return d->host().locator().find<C>(); }
    // An object that does not exist counts as not shown, just like one that is hidden, so false
    // does not tell the two apart.
    bool shown(const QString& name)
    {
        QObject* o = d->object(name);
        return o && o->property("visible").toBool();
    }

    QString visitGate; // when set, the visit's answer waits until it is released

    void startSignedIn()
    {
        // The branches are tried in order: the Appointment list has to come before the general
        // common/getAll branch, which would otherwise answer the visit history with an empty page.
        // Tests that need another answer for a route put it in `answers`, and rely on that entry
        // winning over this handler.
        signInAndStart([this](const QString& path, const QString& model, const Json& body) -> std::optional<Answer> {
            if (path == QLatin1String("common/getOne") && model == QLatin1String("MemberInfo"))
                return Answer::json(Json{{"message", "Patient Info"}, {"data", member()}});
            if (path == QLatin1String("common/getAll") && model == QLatin1String("Appointment"))
                return Answer::json(pageAnswer(Json::array({edited})));
            if (path == QLatin1String("common/getAll"))
                return Answer::json(pageAnswer(Json::array()));
            if (path == QLatin1String("custom/updateCabinVisit")) {
                // The visit answer is a list read by position: 0 holds the complaints and history,
                // 1 and 2 the previous visit, and 3 the edited visit. The fourth entry is there
                // only when the request's entryType is "Edit"; a cabin visit gets three. The
                // complaints in the edit form and the history in the save body come from entry 0,
                // not from the edited visit.
                Json first{{"complaints", "Knee pain on stairs"}, {"history", "Hypothyroid since 2018"}};
                const bool edit = body.value("entryType", std::string()) == "Edit";
                Json data = Json::array({first, previous, previous});
                if (edit)
                    data.push_back(edited);
                Answer visit = Answer::json(Json{{"message", "Cabin Visit Updated"}, {"data", data}});
                // Without a gate the answer goes out at once. With one, it is held until the test
                // calls release() with the same name.
                return visitGate.isEmpty() ? visit : visit.heldUntil(visitGate);
            }
            if (path == QLatin1String("custom/savePrescription"))
                return Answer::json(Json{{"message", "Prescription Updated Successfully"}});
            if (path == QLatin1String("custom/searchRubrics"))
                return Answer::json(Json{{"message", "Rubrics Data"}, {"data", Json::array()}});
            // No value means this handler has no answer for the request; custom/convertToChronic,
            // for one, is answered only where a test adds it to `answers`.
            return std::nullopt;
        });
    }

    // The arguments the visit history hands over.
    QVariantMap parentCallback()
    {
        // The same map serves twice: inside editArgs() as what the edit must give back to the
        // history on return, and by itself as the history's own arguments in the walk.
        return {{"parentBase", registerRoute}, {"parentTab", 0},
            {"useProfileData", QVariant::fromValue(v1::MemberInfo::fromJson(member()))}};
    }
    QVariantMap editArgs()
    {
        return {{"parentCallback", parentCallback()}, {"callBack", profileRoute + QStringLiteral("?tab=0")},
            {"useProfileId", memberId}, {"entryType", QStringLiteral("Edit")}, {"appointId", editedId}};
    }
    bool loaded(v1::PrescriptionBaseController* c)
    {
        // The page counts as loaded once it has stopped loading and the three media requests
        // (After, Before, Writing) have reached the service. A null controller gives false at
        // once. The comma operator runs settle() only after a successful wait and then yields
        // true, so a timeout is reported as false.
        return c && d->waitFor([&] { return !c->isPageLoading()
                                        && bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberMedia")).size() >= 3; })
            && (d->settle(), true);
    }
    // QVERIFY leaves a function with a plain return and so cannot be used in one that returns a
    // pointer. A failed step gives null here instead, and each caller has to check the result with
    // QVERIFY before using it.
    v1::EditPrescriptionController* openEdit()
    {
        d->go(registerRoute);
        d->go(editRoute, editArgs());
        if (!reach(editRoute))
            return nullptr;
        // Looked up only after the route is reached, since the controller belongs to the page that
        // has just been opened.
        auto* c = page<v1::EditPrescriptionController>();
        return loaded(c) ? c : nullptr;
    }

private slots:
    void init()
    {
        previous = nullptr;
        visitGate.clear();
        // The visit is built with today's date and then set to the fixed 5 March 2024 that
        // editedDay() expects. Both the visits and the gate are reset here because the tests
        // change them.
        edited = visit(editedId, 0, 15);
        edited["appointDate"] = "2024-03-05T12:00:00.000Z";
        QVERIFY(begin());
        // These settings follow begin() and precede startSignedIn() in the test, so the
        // application already starts with them. A test may still override them in between.
        v1->business["data"]["profileLink"] = false;
        v1->activityControls() = Json{{"allow_prescription", true}, {"allow_prescription_edit", true}};
    }

    void cleanup()
    {
        // A warning collected during the run fails the test even when all its own checks passed,
        // and the message lists each one.
        const QStringList warnings = end();
        QVERIFY2(warnings.isEmpty(), qPrintable(QStringLiteral("warnings:\n") + warnings.join(QLatin1Char('\n'))));
    }

    // ---- opening ----

    void openingWithoutArgumentsGoesHome()
    {
        startSignedIn();
        d->go(registerRoute);
        d->go(editRoute);
        QVERIFY(reach(QStringLiteral("/dashboard/home-page")));
        // Being sent home is not enough: the page must also not have asked for a visit before it
        // left.
        QCOMPARE(bodies(QStringLiteral("custom/updateCabinVisit")).size(), 0);
    }

    void openingRequestsAndPrefill()
    {
        v1->business["data"]["hideSachit"] = true; // the edit shows and fills the sachit fields all the same
        // Lengths 0, 1 and 2 lie around the limit of two letters: "" and "a" are dropped and "ab"
        // stays. The rest close up, so the third stored rubric becomes the first in the list and
        // four remain.
        edited["rubrics1"] = "";
        edited["rubrics2"] = "a";
        edited["rubrics3"] = "ab";
        edited["rubrics4"] = "Mind, anxiety, health, about";
        edited["rubrics5"] = "Sleep, restless";
        edited["rubrics6"] = "Stomach, thirst, large quantities, for";
        edited["visitDetails"] = "Knee pain better; sleep improved.";
        startSignedIn();
        auto* c = openEdit();
        QVERIFY(c);
        // The route it returns to and its arguments, unchanged.
        QCOMPARE(c->returnRoute(), profileRoute + QStringLiteral("?tab=0"));
        QCOMPARE(c->returnArguments().value("parentBase").toString(), registerRoute);
        QVERIFY(c->returnArguments().contains("useProfileData"));

        // The visit request names the visit only; no earlier visits are asked for.
        QCOMPARE(json::write(bodies(QStringLiteral("custom/updateCabinVisit")).first()),
            "{\"patient\":\"" + memberId.toStdString() + "\",\"entryType\":\"Edit\",\"appointId\":\""
                + editedId.toStdString() + "\"}");
        QCOMPARE(bodies(QStringLiteral("common/getAll"), QStringLiteral("Appointment")).size(), 0);
        QList<std::string> kinds;
        for (const Json& b : bodies(QStringLiteral("common/getAll"), QStringLiteral("MemberMedia"))) {
            // The kind of media stands in the second condition of the $and list; at() throws if
            // the request is built otherwise.
            kinds << b.at("useWhere").at("$and").at(1).at("entryType").get<std::string>();
            QCOMPARE(b.at("useLimit"), Json(20));
            QCOMPARE(b.at("useSort"), Json({{"mediaDate", -1}}));
        }
        // Sent at once on separate connections: they may reach the service in any order.
        std::sort(kinds.begin(), kinds.end());
        QCOMPARE(kinds, (QList<std::string>{"After", "Before", "Writing"}));

        // The stored visit in the form.
        FormModel* f = c->prescriptionForm();
        // A medicine from the masters is held as a drop-down choice with id and label, so both are
        // checked. The posologies and the vial repeat below are compared by id, the sachit and
        // vial medicines by their name.
        QCOMPARE(f->value("cabinMedicine").value<SearchableDropDown>().id, QString::fromStdString(idOf(edited, "cabinMedicine")));
        QCOMPARE(f->value("cabinMedicine").value<SearchableDropDown>().label, QStringLiteral("Arnica Montana"));
        const QList<std::pair<const char*, QString>> expected{
            {"cabinPotency", QStringLiteral("200")},
            {"cabinPosology", QString::fromStdString(idOf(edited, "cabinPosology"))},
            {"sachitMedicine", QStringLiteral("Sac Lac")},
            {"noOfSachit", QStringLiteral("3")},
            {"sachitPosology", QString::fromStdString(idOf(edited, "sachitPosology"))},
            {"vialMedicine", QStringLiteral("Rhus Tox")},
            {"vialRepeat", QString::fromStdString(idOf(edited, "vialRepeat"))},
            {"vialDays", QStringLiteral("15")},
            {"appNote", QStringLiteral("Take 30 minutes before food")},
            {"visitDetails", QStringLiteral("Knee pain better; sleep improved.")},
            {"complaints", QStringLiteral("Knee pain on stairs")},
        };
        for (const auto& [name, value] : expected)
            QVERIFY2(f->value(QString::fromLatin1(name)).toString() == value, name);
        QVERIFY(!f->has("giveCaseApp")); // a basic chronic patient
        // Rubrics of fewer than two letters are left out.
        QCOMPARE(c->rubricList(), (QStringList{"ab", "Mind, anxiety, health, about", "Sleep, restless",
                                      "Stomach, thirst, large quantities, for"}));
        QCOMPARE(c->visitDateText(), editedDay());

        // The back arrow returns to the history without saving.
        QVERIFY(d->click(QStringLiteral("prescriptionBackButton")));
        QVERIFY(reach(profileRoute));
        QCOMPARE(d->router().arguments().value("parentBase").toString(), registerRoute);
        QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 0);
    }

    // What the doctor types while the stored visit is on its way stays when
    // it comes; the fields left alone take the stored visit's.
    void typingBeforeTheStoredVisitStays()
    {
        visitGate = QStringLiteral("visit");
        startSignedIn();
        // The steps of openEdit() are written out here because that helper waits for loading to
        // end, while this test has to type before the held answer arrives.
        d->go(registerRoute);
        d->go(editRoute, editArgs());
        QVERIFY(reach(editRoute));
        auto* c = page<v1::EditPrescriptionController>();
        QVERIFY(c);
        QQuickItem* note = d->waitForItem(QStringLiteral("appNote"));
        QVERIFY(note);
        note->forceActiveFocus();
        d->typeText(QStringLiteral("After food"));
        // Typed before the stored rubrics are known, this one stands alone in the list. When the
        // visit arrives, its two rubrics are placed ahead of it, which gives three in the last
        // check.
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("Mind, fear")));
        QVERIFY(d->click(QStringLiteral("addRubricButton")));
        QCOMPARE(c->rubricList(), QStringList{QStringLiteral("Mind, fear")});
        v1->service.release(visitGate);
        FormModel* f = c->prescriptionForm();
        // The days were not typed, so their change to 15 is the sign that the stored visit has
        // reached the form. Checking the note any earlier would prove nothing.
        QVERIFY(d->waitFor([&] { return f->value("vialDays").toString() == QStringLiteral("15"); }));
        QCOMPARE(f->value("appNote").toString(), QStringLiteral("After food"));
        QCOMPARE(f->value("vialMedicine").toString(), QStringLiteral("Rhus Tox"));
        QCOMPARE(c->rubricList(), (QStringList{"Extremities, pain, knee", "Sleep, restless", "Mind, fear"}));
    }

    void visitWithoutValuesLeavesThemEmpty()
    {
        for (const char* key : {"cabinPosology", "sachitPosology", "vialRepeat"})
            edited.erase(key);
        // Only the id changes while the name stays in the stored visit. The field must still come
        // out empty, so the medicine has to be found by id and not filled from the stored name.
        edited["cabinMedicine"]["_id"] = "65a1f0c2e4b0a1b2c3d4eeee"; // deleted from the masters since
        edited["giveCaseApp"] = true;
        // An acute patient, because the form has giveCaseApp for one and not for a basic chronic
        // patient; only then can the stored true be seen to arrive.
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [](const Json&) {
            Json m = member();
            m["patientType"] = "ACUTE";
            return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        });
        startSignedIn();
        auto* c = openEdit();
        QVERIFY(c);
        FormModel* f = c->prescriptionForm();
        for (const char* key : {"cabinMedicine", "cabinPosology", "sachitPosology", "vialRepeat"})
            QVERIFY2(f->value(QString::fromLatin1(key)).isNull() || !f->value(QString::fromLatin1(key)).isValid(), key);
        QCOMPARE(f->value("cabinPotency").toString(), QStringLiteral("200"));
        QCOMPARE(f->value("giveCaseApp").toBool(), true);
    }

    // ---- charges ----

    void chargesCountTheEditedCourse_data()
    {
        QTest::addColumn<bool>("paid");
        QTest::addColumn<int>("previousDaysAgo"); // -1: no previous medicine visit
        QTest::addColumn<QString>("head");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("price");
        // The sample clinic: acute 300, re-activation after 15 days for 100, general visit 50.
        // The edited visit: 20 days ago for 4 days (ended 16 days ago); the previous: 40 days ago for 30 (ended 10 days ago).
        QTest::newRow("paid: its own course") << true << 40 << "reactivation" << "ACUTE RE-ACTIVATION" << "100.0";
        // Paid, the edited visit's own course counts: 20 - 4 = 16 days since its end, past the 15,
        // so re-activation. Unpaid, the previous course counts: 40 - 30 = 10 days, within the 15,
        // so a general visit.
        QTest::newRow("unpaid: the previous course") << false << 40 << "gen_visit_charges" << "GENERAL VISIT" << "50.0";
        // The edited course ended 16 days ago here too, yet without a previous visit the charge is
        // the registration, paid or not.
        QTest::newRow("paid, no previous visit") << true << -1 << "consultation_charges" << "ACUTE REGISTRATION" << "300.0";
        QTest::newRow("unpaid, no previous visit") << false << -1 << "consultation_charges" << "ACUTE REGISTRATION" << "300.0";
    }

    void chargesCountTheEditedCourse()
    {
        QFETCH(bool, paid);
        QFETCH(int, previousDaysAgo);
        QFETCH(QString, head);
        QFETCH(QString, title);
        QFETCH(QString, price);
        edited = visit(editedId, 20, 4, paid);
        // The missing visit is a JSON null and not visit() with -1, which would build a visit on
        // the fixture's date.
        previous = previousDaysAgo < 0 ? Json(nullptr) : visit(QStringLiteral("65a1f0c2e4b0a1b2c3d61002"), previousDaysAgo, 30);
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [](const Json&) {
            Json m = member();
            m["patientType"] = "ACUTE";
            m["priceHead"] = "consultation_charges";
            return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        });
        startSignedIn();
        auto* c = openEdit();
        QVERIFY(c);
        QCOMPARE(c->priceHead(), head);
        QCOMPARE(c->chargeTitle(), title);
        QCOMPARE(c->prescriptionForm()->value("priceValue").toString(), price);
        // No medicine comes from the previous visit: the form holds the edited one's.
        QCOMPARE(c->prescriptionForm()->value("vialDays").toString(), QStringLiteral("4"));
    }

    void chronicConversionRefillsFromTheStoredVisit()
    {
        answers.insert(QStringLiteral("common/getOne MemberInfo"), [](const Json&) {
            Json m = member();
            m["patientType"] = "ACUTE";
            return Answer::json(Json{{"message", "Patient Info"}, {"data", m}});
        });
        // The conversion answers with the unchanged fixture member, who is basic chronic, while
        // the member request above keeps saying ACUTE. The new title can therefore come only from
        // the conversion's answer.
        answers.insert(QStringLiteral("custom/convertToChronic"), [](const Json&) {
            return Answer::json(Json{{"message", "Converted to BASIC CHRONIC"}, {"data", member()}}); // basic chronic
        });
        startSignedIn();
        auto* c = openEdit();
        QVERIFY(c);
        QCOMPARE(c->chargeTitle(), QStringLiteral("ACUTE REGISTRATION"));
        FormModel* f = c->prescriptionForm();
        QVERIFY(f->has("giveCaseApp"));
        // Unsaved changes, then the conversion: the stored visit comes back.
        f->edit("vialMedicine", QStringLiteral("Bryonia"));
        c->removeRubric(0);
        QVERIFY(d->click(QStringLiteral("patientAvatar")));
        QVERIFY(d->waitFor([&] { return d->item(QStringLiteral("confirmOkButton")) != nullptr; }));
        QVERIFY(d->click(QStringLiteral("confirmOkButton")));
        QVERIFY(d->waitFor([&] { return c->chargeTitle() == QStringLiteral("BASIC CHRONIC REGISTRATION"); }));
        // One request from opening and one from the conversion. The second has the same three
        // keys, so it asks for the stored visit again. Its answer replaces the unsaved medicine
        // and brings the removed rubric back, unlike the first load, which keeps what was typed.
        const QList<Json> visits = bodies(QStringLiteral("custom/updateCabinVisit"));
        QCOMPARE(visits.size(), 2);
        QCOMPARE(keysOf(visits.last()), (QStringList{"patient", "entryType", "appointId"}));
        QCOMPARE(f->value("vialMedicine").toString(), QStringLiteral("Rhus Tox"));
        QCOMPARE(c->rubricList(), (QStringList{"Extremities, pain, knee", "Sleep, restless"}));
        QVERIFY(!f->has("giveCaseApp"));
        QVERIFY(toasts.contains(QStringLiteral("Converted to BASIC CHRONIC")));
    }

    // ---- saving ----

    void saveBodies_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("medicineKeys"); // the medicine keys sent, in order
        QTest::addColumn<QString>("refusal");
        const QStringList all{"cabinMedicine", "cabinPotency", "cabinPosology", "sachitMedicine", "noOfSachit", "sachitPosology"};
        QTest::newRow("as stored") << "" << all << "";
        // An emptied sachit medicine is still sent, as an empty string, while its number and
        // posology are left out.
        QTest::newRow("sachit removed") << "no sachit" << QStringList{"cabinMedicine", "cabinPotency", "cabinPosology", "sachitMedicine"} << "";
        // A cleared cabin medicine takes its potency and posology with it: none of the three keys
        // is sent, although only the medicine was cleared in the form.
        QTest::newRow("cabin medicine cleared") << "no cabin" << QStringList{"sachitMedicine", "noOfSachit", "sachitPosology"} << "";
        // The rows with a refusal have no key list, since no body is sent. Each clears one field
        // that the medicine still in the form requires.
        QTest::newRow("sachit without posology") << "no sachit posology" << QStringList{} << "Sachit Posology Required";
        QTest::newRow("cabin without potency") << "no potency" << QStringList{} << "Cabin Potency Required";
    }

    void saveBodies()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, medicineKeys);
        QFETCH(QString, refusal);
        v1->business["data"]["hideSachit"] = true; // not read by the edit
        startSignedIn();
        auto* c = openEdit();
        QVERIFY(c);
        FormModel* f = c->prescriptionForm();
        if (change == QLatin1String("no sachit"))
            f->setValue("sachitMedicine", QString());
        else if (change == QLatin1String("no cabin"))
            f->setValue("cabinMedicine", QVariant());
        else if (change == QLatin1String("no sachit posology"))
            f->setValue("sachitPosology", QVariant());
        else if (change == QLatin1String("no potency"))
            f->setValue("cabinPotency", QString());
        // The stored list is knee, sleep. Removing index 1 leaves knee; adding the fear rubric and
        // then sleep again gives knee, fear, sleep. The body must number them in that order, and a
        // removed rubric can be added once more.
        c->removeRubric(1);
        c->setRubricInput(QStringLiteral("Mind, fear, dark, of"));
        c->addRubric();
        c->setRubricInput(QStringLiteral("Sleep, restless"));
        c->addRubric();
        QVERIFY(d->click(QStringLiteral("saveButton")));
        if (!refusal.isEmpty()) {
            // A refusal shows its message, sends nothing, leaves the saving flag down so that the
            // doctor can save again, and stays on the page.
            QVERIFY(d->waitFor([&] { return toasts.contains(refusal); }));
            QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 0);
            QVERIFY(!gc().isSaving());
            QCOMPARE(route(), editRoute);
            return;
        }
        QVERIFY(reach(profileRoute));
        const Json body = bodies(QStringLiteral("custom/savePrescription")).first();
        // The list is compared in full and in order: the medicine keys of the row come first, and
        // the others are the same in each row. A field added to the save body has to be added here
        // at its place.
        const QStringList expected = medicineKeys
            + QStringList{"vialMedicine", "vialRepeat", "vialDays", "appNote", "visitDetails", "complaints", "priceValue",
                  "dayPrice", "discount", "rubrics1", "rubrics2", "rubrics3", "rubrics4", "rubrics5", "rubrics6", "history",
                  "priceHead", "patient", "nowEntryType", "appointId", "skipMiddleWare"};
        QCOMPARE(keysOf(body), expected);
        // The form holds the medicine as a choice with id and label; the body carries the id
        // alone.
        if (medicineKeys.contains(QStringLiteral("cabinMedicine")))
            QCOMPARE(body.at("cabinMedicine"), Json(idOf(edited, "cabinMedicine")));
        if (change == QLatin1String("no sachit"))
            QCOMPARE(body.at("sachitMedicine"), Json(""));
        // Three rubrics, the rest empty.
        QCOMPARE(body.at("rubrics1"), Json("Extremities, pain, knee"));
        QCOMPARE(body.at("rubrics2"), Json("Mind, fear, dark, of"));
        QCOMPARE(body.at("rubrics3"), Json("Sleep, restless"));
        for (const char* key : {"rubrics4", "rubrics5", "rubrics6"})
            QCOMPARE(body.at(key), Json(""));
        QCOMPARE(body.at("nowEntryType"), Json("Edit"));
        QCOMPARE(body.at("appointId"), Json(editedId.toStdString()));
        QCOMPARE(body.at("patient"), Json(memberId.toStdString()));
        QCOMPARE(body.at("history"), Json("Hypothyroid since 2018"));
        QCOMPARE(body.at("skipMiddleWare"), Json(true));
        // Back on the history with its own arguments, and the service's message.
        QCOMPARE(d->router().arguments().value("parentBase").toString(), registerRoute);
        QCOMPARE(d->router().arguments().value("parentTab").toInt(), 0);
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Prescription Updated Successfully")); }));
        QVERIFY(!gc().isSaving());
    }

    void editWithoutItsVisitSendsNothing()
    {
        startSignedIn();
        QVariantMap args = editArgs();
        args.insert(QStringLiteral("appointId"), QString());
        d->go(registerRoute);
        d->go(editRoute, args);
        QVERIFY(reach(editRoute));
        auto* c = page<v1::EditPrescriptionController>();
        QVERIFY(loaded(c));
        QVERIFY(d->click(QStringLiteral("saveButton")));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Visit Required")); }));
        QCOMPARE(bodies(QStringLiteral("custom/savePrescription")).size(), 0);
        QVERIFY(!gc().isSaving());
        QCOMPARE(route(), editRoute);
    }

    // ---- the page beside the prescription of a visit in the cabin ----

    void differencesFromThePrescription()
    {
        v1->business["data"]["hideSachit"] = true;
        // Both visits carry 10 days, and 10 is not a multiple of 3. Whichever visit a page takes
        // its days from, they would fail the check, so the rows differ only by when the check
        // runs.
        v1->business["data"]["medicineChargeDays"] = 3;
        previous = visit(QStringLiteral("65a1f0c2e4b0a1b2c3d61002"), 40, 10);
        edited["vialDays"] = 10;
        startSignedIn();
        // Each row is read on both pages through their common base class and compared with the
        // value for that page. The readers also act on the page, switching tabs and adding
        // rubrics, so they run in the order of the list and those that switch tabs return to tab
        // 0.
        struct Difference {
            const char* what;
            std::function<QVariant(v1::PrescriptionBaseController*)> read;
            QVariant prescription;
            QVariant edit;
        };
        const QString daysError = QStringLiteral("Only multiples of 3 are acceptable");
        const QList<Difference> differences{
            {"sachit fields whatever the clinic hides",
                [](auto* c) { return c->prescriptionForm()->has(QStringLiteral("sachitMedicine")); }, false, true},
            {"the days checked from the first display, through a redraw of the form",
                [this](auto* c) {
                    c->selectBottomTab(1); // the History tab draws the form anew
                    d->settle();
                    const QString error = c->prescriptionForm()->error(QStringLiteral("vialDays"));
                    c->selectBottomTab(0);
                    return error;
                },
                QString(), daysError},
            {"the list of earlier visits", [this](auto*) { return shown(QStringLiteral("earlierVisits")); }, true, false},
            {"the heading of the patient's column",
                [this](auto*) {
                    // "~": a button that copies the patient's info.
                    const bool copies = shown(QStringLiteral("copyPatientInfo"));
                    // The first character records whether the copying button is shown and the rest
                    // is the heading's text, so one string compares both. A missing object leaves
                    // just the mark.
                    QObject* heading = d->object(copies ? QStringLiteral("copyPatientInfo") : QStringLiteral("prescriptionHeading"));
                    return QString(copies ? u'~' : u' ') + (heading ? heading->property("text").toString() : QString());
                },
                QStringLiteral("~Cabin Prescription"), QStringLiteral(" Edit Prescription | ") + editedDay()},
            {"the writing pad shown after a bottom-tab tap, before 400 ms",
                [this](auto* c) {
                    // Counting starts before the tab is tapped, so no request for the pad is
                    // missed.
                    QSignalSpy spy(c, &v1::PrescriptionBaseController::showWritingPadRequested);
                    c->selectBottomTab(2);
                    bool at400 = false;
                    int count = -1;
                    // Fires after a 300 ms follow-up, before a 500 ms one: the
                    // count is read in the timer itself, as a busy loop may run
                    // both timers before the wait looks again.
                    QTimer::singleShot(400, c, [&] {
                        at400 = true;
                        count = int(spy.count());
                    });
                    const bool fired = d->waitFor([&] { return at400; });
                    // Waits for the pad's request on the page where it comes after 400 ms, so that
                    // it does not fall into the next row's reading. The count to compare was
                    // already taken.
                    d->waitFor([&] { return spy.count() > 0; }, 2000);
                    c->selectBottomTab(0);
                    // Had the timer not fired, an empty QVariant is returned, which matches
                    // neither 0 nor 1 and fails the row.
                    return fired ? QVariant(count) : QVariant();
                },
                0, 1},
            {"an empty rubric added",
                [](auto* c) {
                    // The growth is compared and not the size, because the two pages start with
                    // different lists.
                    const qsizetype before = c->rubricList().size();
                    c->setRubricInput(QString());
                    c->addRubric();
                    return c->rubricList().size() - before;
                },
                0, 1},
            {"a rubric chip's lines",
                [this](auto* c) {
                    // Adding a rubric makes sure that a first chip exists to be read, even on a
                    // page whose list was empty.
                    c->setRubricInput(QStringLiteral("Extremities, pain, knee, ascending stairs, worse in the morning"));
                    c->addRubric();
                    d->settle();
                    QObject* chip = d->object(QStringLiteral("rubricChipText0"));
                    return chip ? chip->property("maximumLineCount") : QVariant();
                },
                100, 1},
        };

        // The prescription of a visit in the cabin, then the edit.
        d->go(QStringLiteral("/dashboard/cabin"));
        d->go(QStringLiteral("/dashboard/prescription"), {{"callBack", QStringLiteral("/dashboard/cabin?tab=0")},
            {"useProfileId", memberId}, {"entryType", QStringLiteral("Cabin")}, {"appointId", QStringLiteral("65f2b1c2d3e4f5a6b7c8d001")}});
        QVERIFY(reach(QStringLiteral("/dashboard/prescription")));
        auto* rx = page<v1::PrescriptionController>();
        QVERIFY(loaded(rx));
        // The list of earlier visits has to hold its one row before the differences are read, as
        // one of them asks whether that list is shown.
        QVERIFY(d->waitFor([&] { return rx->tab1Data()->count() == 1; }));
        for (const Difference& diff : differences)
            QVERIFY2(diff.read(rx) == diff.prescription, diff.what);

        // loaded() counts the recorded media requests. Without clearing them, the three from the
        // prescription page would satisfy it before the edit had sent its own.
        v1->service.clearRequests();
        auto* c = openEdit();
        QVERIFY(c);
        for (const Difference& diff : differences) {
            const QVariant value = diff.read(c);
            QVERIFY2(value == diff.edit, qPrintable(QString::fromLatin1(diff.what) + u':' + value.toString()));
        }
        // With six rubrics the add button goes.
        while (c->rubricList().size() < 6)
            c->addRubric();
        // The edit had two stored rubrics, and the rows above added an empty one and a long one,
        // which makes four; the loop adds the last two. The button goes only once the page has
        // been redrawn, hence the settling before the check.
        d->settle();
        QVERIFY(!d->item(QStringLiteral("addRubricButton")));
    }

    // ---- one walk: visit history, correction, history ----

    void walkFromTheVisitHistory()
    {
        startSignedIn();
        d->go(registerRoute);
        // Here the history page itself builds the arguments for the edit from the row that is
        // tapped. The other tests use editArgs() in its place, so this walk shows that the two
        // agree.
        d->go(profileRoute, parentCallback());
        QVERIFY(reach(profileRoute));
        QVERIFY(d->waitForItem(QStringLiteral("modifyButton0")));
        QVERIFY(d->click(QStringLiteral("modifyButton0")));
        QVERIFY(reach(editRoute));
        auto* c = page<v1::EditPrescriptionController>();
        QVERIFY(loaded(c));
        QVERIFY(d->waitFor([&] { return shown(QStringLiteral("prescriptionHeading")); }));
        QCOMPARE(d->object(QStringLiteral("prescriptionHeading"))->property("text").toString(),
            QStringLiteral("Edit Prescription | ") + editedDay());
        // The doctor corrects the days and the note and adds a rubric.
        QVERIFY(d->waitForItem(QStringLiteral("vialDays")));
        QVERIFY(d->type(QStringLiteral("vialDays"), QStringLiteral("0"))); // 15 -> 150
        // Typing appends to what the field holds, so the stored note stays in front of the new
        // words.
        QVERIFY(d->type(QStringLiteral("appNote"), QStringLiteral(", with warm water")));
        QVERIFY(d->type(QStringLiteral("rubricsHelp"), QStringLiteral("Generals, cold, aggravates")));
        QVERIFY(d->click(QStringLiteral("addRubricButton")));
        // Chips count from 0: after the two stored rubrics the new one is chip 2, and it is sent
        // as rubrics3. Waiting for it makes sure that the rubric is in the list before saving.
        QVERIFY(d->waitForItem(QStringLiteral("rubricChip2")));
        QVERIFY(d->click(QStringLiteral("saveButton")));
        QVERIFY(reach(profileRoute));
        QVERIFY(d->waitFor([&] { return toasts.contains(QStringLiteral("Prescription Updated Successfully")); }));
        const Json body = bodies(QStringLiteral("custom/savePrescription")).first();
        // The stored visit has the days as a number, but an edited field is sent as the text
        // typed.
        QCOMPARE(body.at("vialDays"), Json("150"));
        QCOMPARE(body.at("appNote"), Json("Take 30 minutes before food, with warm water"));
        QCOMPARE(body.at("rubrics3"), Json("Generals, cold, aggravates"));
        QCOMPARE(body.at("appointId"), Json(editedId.toStdString()));
        // The same patient's history again.
        QVERIFY(d->waitFor([&] { return page<v1::MemberProfileController>()
                                        && page<v1::MemberProfileController>()->memberId() == memberId; }));
    }
};

#include "TestMain.h"
// The test class is declared in a .cpp file, so the moc output for its Q_OBJECT has to be included
// below; without it the meta-object code would be missing at link time.
QUELVO_TEST_MAIN(TstV1Edit)
#include "tst_v1edit.moc"
