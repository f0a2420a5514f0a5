// The cabin waiting list, the upcoming confirmed bookings and the tentative
// follow-ups on the real program: the bodies each filter combination sends,
// which tabs a chip, a search or a drawer filter reloads, the token button,
// the follow-up count and the chat and call links; and on the sample clinic
// the doctor's walk from the waiting list into the consultation.
#include "BookingSession.h"
#include "SampleClinic.h"

#include "dataModels/prescription_patient.h"
#include "lockedFiles/storageHelper.h"
#include "net/Http.h"
#include "modules/allConfirmed/AllConfirmedController.h"
#include "modules/allTentative/AllTentativeController.h"
#include "modules/cabinWaiting/CabinWaitingController.h"

#include <QQuickItem>

using namespace v2booking;

namespace {

// These routes are compared whole by reach and by the route checks below. waitingRoute is also the
// stem of the patient screen's route and of the consultation's callBack text, so a change here
// moves those expectations too.
const QString waitingRoute = QStringLiteral("/v2-dashboard/cabin-waiting");
const QString confirmedRoute = QStringLiteral("/v2-dashboard/all-confirmed");
const QString tentativeRoute = QStringLiteral("/v2-dashboard/all-tentative");
const QString meera = QStringLiteral("65e0aa11bb22cc33dd44ef10"); // the signed-in staff member
const QString arjun = QStringLiteral("65e0aa11bb22cc33dd44ef30");

// Copies the first document of the fixture and overwrites only what the tests read or vary, so
// fields such as appType keep the fixture's values. The file is read again on each call, so a
// caller may change its row without touching another one.
Json visitRow(const QString& id, const char* status, int token)
{
    Json v = testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
    v["_id"] = id.toStdString();
    v["patientId"] = patient();
    // The age has to read 34 on whatever day the test runs. Ten more days put the birthday safely
    // behind: run on 20 March 2026 this gives 10 March 1992, which is 34 full years.
    v["patientId"]["dob"] = QDate::currentDate().addYears(-34).addDays(-10).toString(Qt::ISODate).toStdString() + "T00:00:00.000Z";
    v["appDate"] = (DateTimeHandler::todayDate() + QStringLiteral("T00:00:00.000Z")).toStdString();
    v["appStatus"] = status;
    v["checkInNumber"] = token;
    // timeText turns this into "10:30-10:45 AM", so the four digits on each side are a start and
    // an end time.
    v["slotId"] = "1030_1045";
    v["checkIn"] = "10:20";
    v["cabinIn"] = "10:40";
    // An empty end time is a visit not yet closed. waitingRows sets it on one row and leaves it
    // empty on another to see both texts.
    v["cabinOut"] = "";
    return v;
}

// Wraps rows in the envelope of a paged answer. With more set, the answer promises page 2, which
// is what lets tentativeRows ask for a second load; otherwise nextPage is null.
Json pageOf(Json docs, bool more = false)
{
    // Both branches are spelled as Json because a conditional needs one common type, and 2 and
    // nullptr have none.
    return Json{{"message", "Info"}, {"data", {{"docs", std::move(docs)}, {"hasNextPage", more}, {"nextPage", more ? Json(2) : Json(nullptr)}}}};
}

// The two country codes and the two numbers are separate arguments, so a test can mix "91" with
// "+91", put spaces or dashes in a number, or leave one empty while its code is set.
Json followUp(const QString& id, const char* countryCode, const char* number, const char* whatsAppCode, const char* whatsApp,
    const char* prescriber)
{
    Json info = Json{{"regNo", "SHC-1001"}, {"name", "Harpreet Kaur"}, {"favourOf", "W/O"}, {"favourName", "Gurpreet Singh"},
        {"contact", {{"countryCode", countryCode}, {"number", number}}},
        {"whatsapp", {{"countryCode", whatsAppCode}, {"number", whatsApp}}}, {"prescriber", prescriber},
        {"profileImage", ""}, {"address", "Kharar, Mohali"}};
    // The three date fields agree with each other: 1 May plus 30 days is 31 May. The row text
    // checked in tentativeRows spells out exactly this sum.
    return Json{{"_id", id.toStdString()}, {"appDate", "2024-05-01T00:00:00.000Z"}, {"medicineDays", 30},
        {"patientInfo", info}, {"tentativeDate", "2024-05-31T00:00:00.000Z"}};
}

// Compact text of a body for comparing with a literal. The order of keys is part of that text, so
// these comparisons also fix the order in which the conditions are put into the request.
QString dump(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Each row of a list has children with the same object names, so the search has to start at one
// row and not at the window. A null row gives null, which callers can test together with the
// child.
QQuickItem* childOf(QQuickItem* parent, const QString& name)
{
    return parent ? parent->findChild<QQuickItem*>(name) : nullptr;
}

} // namespace

// Each test starts its own session, sets its answers before a screen opens, acts through a
// controller or a click, and then judges the screen by the bodies the session recorded. Bodies
// pile up during a test, so every expected count includes the load made on opening.
class TstCabinLists : public QObject {
    Q_OBJECT
    BookingSession s;

    // The controller is looked up on each call and not kept, as it belongs to a screen that comes
    // and goes. The waits test the pointer first, because they may run before the screen is there.
    CabinWaitingController* waiting() { return CabinWaitingController::to(); }
    AllConfirmedController* confirmed() { return AllConfirmedController::to(); }
    AllTentativeController* tentative() { return AllTentativeController::to(); }
    // Bodies come in the order they were sent: the tests take first() as the opening request and
    // last() as the newest.
    QList<Json> sent(const char* path) { return s.bodies(QString::fromLatin1(path)); }
    // The waiting-list bodies of one tab, told apart by their status.
    QList<Json> waitingBodies(int tab)
    {
        // This overload shares its name with the test slot below. Qt Test runs only private slots
        // without arguments, so this one stays a plain helper.
        QList<Json> out;
        // The Appointments tab asks with an object, {"$in":["CHECKIN","CABIN"]}, and the
        // Prescribed tab with the plain text "CHECKOUT". For tab 0 the body is kept when the
        // status is an object, for tab 1 when it is not.
        for (const Json& b : sent("customize/getWaitingList"))
            if (b.at("useWherePrescription").at("appStatus").is_object() == (tab == 0))
                out.append(b);
        return out;
    }
    // False while there is no controller, so a wait simply goes on. Idle alone does not prove that
    // a reload happened, since it also holds before one begins; after a filter change the waits
    // therefore check the number of bodies as well.
    bool waitingIdle() { return waiting() && !waiting()->isLoadingTab1() && !waiting()->isLoadingTab2(); }
    // Lets the list views make their rows: a reload while Qt 6.4's list view
    // still makes rows ahead of the view logs "DelegateModel::cancel".
    void rowsMade()
    {
        // Nothing signals that the rows ahead of the view are done, hence a fixed pause. A logged
        // warning would fail the test in cleanup even if all its checks had passed.
        QTest::qWait(300);
        s.d->settle();
    }

    // Opens the list on a session that has not shown it yet: the wait wants exactly one body per
    // tab, so a second visit in the same test has to navigate by itself, as waitingRows does. A
    // failed QVERIFY leaves only this helper, and the calling test runs on.
    void openWaiting(const QVariantMap& args = {})
    {
        s.d->go(waitingRoute, args);
        QVERIFY(s.reach(waitingRoute));
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waitingBodies(0).size() == 1 && waitingBodies(1).size() == 1; }));
    }

private slots:
    // Runs after every test and after every data row. The session is stopped here, and any warning
    // it collected fails the test, with the texts joined as the message.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // ---- cabin waiting list ----

    void waitingBodies_data()
    {
        // The first five columns are what the user has chosen, and an empty text means untouched.
        // The last two are the exact JSON texts expected for the visit and for the patient
        // conditions.
        QTest::addColumn<QString>("prescriber");
        QTest::addColumn<QString>("bookedFor");
        QTest::addColumn<QString>("bookedBy");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("patientWhere");
        const QString today = DateTimeHandler::todayDate();
        // The two conditions common to all rows, left without braces so that each row can append
        // its own and close the object.
        const QString base = "\"appDate\":\"" + today + "\",\"appStatus\":{\"$in\":[\"CHECKIN\",\"CABIN\"]}";
        // An unset filter leaves no key behind, not even an empty one, and without a search the
        // patient condition is null and not an empty object.
        QTest::newRow("nothing chosen") << "" << "" << "" << "" << "" << "{" + base + "}" << "null";
        // The filters are appended in a fixed order: prescriber, bookedFor, bookedBy.
        QTest::newRow("all three filters") << arjun << meera << "PATIENT" << "" << ""
            << "{" + base + ",\"prescriber\":\"" + arjun + "\",\"bookedFor\":\"" + meera + "\",\"bookedBy\":\"PATIENT\"}" << "null";
        QTest::newRow("booked by only") << "" << "" << "STAFF" << "" << "" << "{" + base + ",\"bookedBy\":\"STAFF\"}" << "null";
        // This id must be the one the test body passes to chooseAppType, because the body only
        // looks at whether the column is empty or "all".
        QTest::newRow("type chip") << "" << "" << "" << "65e0aa11bb22cc33dd44ee50" << ""
            << "{" + base + ",\"appType\":\"65e0aa11bb22cc33dd44ee50\"}" << "null";
        // The test first picks a real type and then "all", so the expected body shows that the
        // type is removed again and not merely never added.
        QTest::newRow("chip All sends no type") << "" << "" << "" << "all" << "" << "{" + base + "}" << "null";
        // The brackets are escaped for a pattern search and the slash is not: "kaur (w/o)" becomes
        // kaur \(w/o\). JSON doubles each backslash and the C++ literal doubles it once more,
        // which makes the four seen here.
        QTest::newRow("search, taken literally") << meera << "" << "" << "" << "kaur (w/o)"
            << "{" + base + ",\"prescriber\":\"" + meera + "\"}" << "{\"searchText\":\"kaur \\\\(w/o\\\\)\"}";
    }
    void waitingBodies()
    {
        QFETCH(QString, prescriber);
        QFETCH(QString, bookedFor);
        QFETCH(QString, bookedBy);
        QFETCH(QString, chip);
        QFETCH(QString, search);
        QFETCH(QString, where);
        QFETCH(QString, patientWhere);
        QVERIFY(s.startClinic());
        // An empty page is enough, since only the requests matter here. It has to be set before
        // the screen opens, because opening already loads both tabs.
        s.script(QStringLiteral("customize/getWaitingList"), Answer::json(pageOf(Json::array())));
        // The filters are put into the shared state before the screen exists, so the very first
        // load has to carry them. Changing them on an open screen is the matter of waitingReloads.
        gs().setWaitingPrescriberFilter(prescriber);
        gs().setWaitingBookedForFilter(bookedFor);
        gs().setWaitingBookedByFilter(bookedBy);
        openWaiting();
        // Counts the Appointments bodies only: one for opening, one for each chip chosen and one
        // for a search. The "all" row therefore ends at 1 + 1 + 1 = 3.
        qsizetype expected = 1;
        if (!chip.isEmpty()) {
            waiting()->chooseAppType(QStringLiteral("65e0aa11bb22cc33dd44ee50"));
            ++expected;
            // The first chip's load has to be over before the next choice, so that the two
            // requests stay apart and the count is exact.
            QVERIFY(s.d->waitFor([&] { return waitingBodies(0).size() == expected && waitingIdle(); }));
            if (chip == QLatin1String("all")) {
                waiting()->chooseAppType(chip);
                ++expected;
            }
        }
        if (!search.isEmpty()) {
            // A text passed to searchChanged is only remembered; the reload comes from
            // resetThenFetchNewData. The two calls together make one request, hence a single step
            // of the count.
            waiting()->searchChanged(0, search);
            waiting()->resetThenFetchNewData(0);
            ++expected;
        }
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waitingBodies(0).size() == expected; }));
        const Json last = waitingBodies(0).last();
        QCOMPARE(dump(last.at("useWherePrescription")), where);
        QCOMPARE(dump(last.at("useWherePatient")), patientWhere);
        QCOMPARE(dump(last.at("useSort")), QStringLiteral("{\"checkInNumber\":1}"));
        // Exactly the three parts compared above, so an additional key in the body would fail
        // here. The cast is there because QCOMPARE wants both sides of one type.
        QCOMPARE(last.size(), size_t(3));
        // The Prescribed tab asks for the staff member's own finished visits, whatever is chosen.
        QCOMPARE(dump(waitingBodies(1).last()),
            "{\"useWherePrescription\":{\"appDate\":\"" + DateTimeHandler::todayDate() + "\",\"appStatus\":\"CHECKOUT\",\"prescribedBy\":\""
                + meera + "\"},\"useWherePatient\":null,\"useSort\":{\"cabinOut\":1}}");
        QCOMPARE(waiting()->tab1Title(), QStringLiteral("Appointments"));
        QCOMPARE(waiting()->tab2Title(), QStringLiteral("Prescribed"));
    }

    // A drawer filter reloads both tabs; a chip or a search only Appointments.
    void waitingReloads()
    {
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getWaitingList"), Answer::json(pageOf(Json::array())));
        openWaiting();
        // Bodies sent so far as a pair, Appointments first and Prescribed second. It starts at {1,
        // 1} after opening.
        auto counts = [&] { return std::pair{waitingBodies(0).size(), waitingBodies(1).size()}; };
        // Comparing the pair as a whole catches a tab that reloaded without need as well as one
        // that did not. The lambda returns a bool so that the QVERIFY stays at the step and names
        // its line when it fails.
        auto settle = [&](std::pair<qsizetype, qsizetype> expected) {
            return s.d->waitFor([&] { return waitingIdle() && counts() == expected; });
        };
        waiting()->chooseBookedFor(arjun);
        QVERIFY(settle({2, 2}));
        // The choice is kept in the shared state and not only in the controller, which is how it
        // reaches the next opening of the list.
        QCOMPARE(gs().waitingBookedForFilter(), arjun);
        waiting()->chooseBookedBy(QStringLiteral("STAFF"));
        QVERIFY(settle({3, 3}));
        // An empty prescriber is a choice like any other, "nobody in particular", and reloads both
        // tabs too.
        waiting()->choosePrescriber(QString());
        QVERIFY(settle({4, 4}));
        waiting()->chooseAppType(QStringLiteral("65e0aa11bb22cc33dd44ee51"));
        // From here on only the first number grows, because the Prescribed tab knows neither type
        // nor search.
        QVERIFY(settle({5, 4}));
        QCOMPARE(waiting()->selectedAppType(), QStringLiteral("65e0aa11bb22cc33dd44ee51"));
        waiting()->searchChanged(0, QStringLiteral("Harp"));
        waiting()->resetThenFetchNewData(0);
        QVERIFY(settle({6, 4}));
        waiting()->searchChanged(0, QString()); // an emptied search reloads
        QVERIFY(settle({7, 4}));
        // settle returns as soon as the numbers fit, so a surplus request could still follow.
        // After the pause the totals must be unchanged: 7 is the opening, three drawer filters,
        // the chip, the search and the emptied search, and 4 is the opening and the three drawer
        // filters.
        QTest::qWait(100);
        QCOMPARE(counts(), (std::pair<qsizetype, qsizetype>{7, 4}));
        // The drawer's fields set the same filters.
        QVERIFY(s.d->click(QStringLiteral("filterTab0")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("filter3Cabin")); }));
    }

    // The rows: token button only for a token, the time texts of both tabs,
    // the consultation and the patient screens with the tab they came from.
    void waitingRows()
    {
        QVERIFY(s.startClinic());
        // The Appointments tab gets one visit with token 4 and one with token 0, so the first row
        // shows the token button and the second hides it.
        Json waitingOne = visitRow("w1", "CHECKIN", 4);
        Json inCabin = visitRow("w2", "CABIN", 0);
        // The Prescribed tab gets one visit with an end time and one without, for the two forms of
        // the cabin text.
        Json done = visitRow("w3", "CHECKOUT", 2);
        done["cabinOut"] = "10:55";
        Json doneOpen = visitRow("w4", "CHECKOUT", 3);
        // Both tabs call the same path, so a scripted answer could not tell them apart and a
        // handler looks into the body instead. It captures the rows by value and declines other
        // paths with nullopt.
        s.service->setHandler([=](const StandInService::Request& r) -> std::optional<Answer> {
            if (!r.path.endsWith(QLatin1String("customize/getWaitingList")))
                return std::nullopt;
            // The same rule as in waitingBodies(int): a status given as plain text is the
            // Prescribed tab.
            const bool checkout = r.json().at("useWherePrescription").at("appStatus").is_string();
            return Answer::json(pageOf(checkout ? Json::array({done, doneOpen}) : Json::array({waitingOne, inCabin})));
        });
        // The tab is passed as text here and as a number further down; both forms have to select
        // the tab.
        openWaiting({{QStringLiteral("tab"), QStringLiteral("1")}});
        QCOMPARE(waiting()->selectedTab(), 1);
        // Waiting for the second row means that the first one is there as well.
        QVERIFY(s.d->waitForItem(QStringLiteral("prescribedRow_1")));
        rowsMade();
        QCOMPARE(waiting()->timeText(1, 0), QStringLiteral("Slot : 10:30-10:45 AM | Cabin : 10:40 to 10:55"));
        // Without an end time the text stops after "10:40 ", and the trailing space belongs to it.
        QCOMPARE(waiting()->timeText(1, 1), QStringLiteral("Slot : 10:30-10:45 AM | Cabin : 10:40 "));
        QCOMPARE(waiting()->typeAndAge(1, 0), QStringLiteral(" BASIC-CHRONIC | 34 Yrs"));
        // A Prescribed row does nothing when tapped; its Timeline opens with tab 1.
        QVERIFY(s.d->click(QStringLiteral("prescribedRow_0")));
        // That nothing happens cannot be waited for, so the test gives a wrong navigation time to
        // begin before it looks at the route.
        QTest::qWait(200);
        QCOMPARE(s.route(), waitingRoute);
        // Looked up inside row 0, as the other rows have a timelineButton of their own.
        QVERIFY(s.d->click(childOf(s.d->item(QStringLiteral("prescribedRow_0")), QStringLiteral("timelineButton"))));
        QVERIFY(s.reach(waitingRoute + "/patient-prescriptions"));
        QVariantMap args = s.d->router().arguments();
        // parentBase and parentTab tell the patient screen which list and which tab it was opened
        // from; the patient's data travels along in useProfileData.
        QCOMPARE(args.value("parentBase").toString(), waitingRoute);
        QCOMPARE(args.value("parentTab").toInt(), 1);
        QCOMPARE(args.value("useProfileData").toMap().value("regNo").toString(), QStringLiteral("SHC-1001"));

        s.d->go(waitingRoute, {{QStringLiteral("tab"), 0}});
        QVERIFY(s.reach(waitingRoute));
        QVERIFY(s.d->waitFor([&] { return waitingIdle(); }));
        rowsMade();
        waiting()->selectTab(0);
        // The list may be idle before its rows have come, so the wait also asks for the two visits
        // of this tab.
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab1Data()->count() == 2; }));
        QVERIFY(s.d->waitForItem(QStringLiteral("waitingRow_1")));
        QCOMPARE(waiting()->timeText(0, 0), QStringLiteral("Slot : 10:30-10:45 AM | Check-In : 10:20"));
        QQuickItem* token = childOf(s.d->item(QStringLiteral("waitingRow_0")), QStringLiteral("tokenButton"));
        QVERIFY(token && token->isVisible());
        QCOMPARE(token->property("text").toString(), QStringLiteral("4"));
        QQuickItem* noToken = childOf(s.d->item(QStringLiteral("waitingRow_1")), QStringLiteral("tokenButton"));
        // The pointer is tested first: the button exists in the row and is hidden. A missing
        // button must not pass for a hidden one.
        QVERIFY(noToken && !noToken->isVisible());

        // The consultation's opening request gets no answer: it stays open.
        s.script(QStringLiteral("customize/updateCabinVisit"), Answer::stalled());
        // Row 1 is the visit w2, already in the cabin. Its id has to turn up as appointId below.
        QVERIFY(s.d->click(QStringLiteral("waitingRow_1")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/cabin-prescription")));
        args = s.d->router().arguments();
        // The tab is written into the way back, so leaving the consultation leads to the
        // Appointments tab again.
        QCOMPARE(args.value("callBack").toString(), waitingRoute + "?tab=0");
        QCOMPARE(args.value("initiator").toString(), QStringLiteral("/cabin-waiting"));
        QCOMPARE(args.value("patientId").toString(), QStringLiteral("65f1a2b3c4d5e6f708192a3b"));
        QCOMPARE(args.value("appointId").toString(), QStringLiteral("w2"));
    }

    // ---- upcoming confirmed bookings ----

    void confirmedBodies_data()
    {
        QTest::addColumn<QString>("bookedFor");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        // Without a staff member the visit condition is an empty object, while the patient
        // condition is null. The sort is by date.
        QTest::newRow("all") << "" << "" << "Upcoming Appointments"
                             << "{\"useWherePrescription\":{},\"useWherePatient\":null,\"useSort\":{\"appDate\":1}}";
        QTest::newRow("prescriber") << arjun << "" << "Upcoming Appointments @ Dr. Arjun Sethi"
            << "{\"useWherePrescription\":{\"bookedFor\":\"" + arjun + "\"},\"useWherePatient\":null,\"useSort\":{\"appDate\":1}}";
        // An id that matches nobody is still sent as the filter, and only the title falls back to
        // its plain form. In the search both "+" and "*" get a backslash, while the digits stay as
        // typed.
        QTest::newRow("unknown staff, search escaped") << "no-such-staff" << "98150+12*"
            << "Upcoming Appointments"
            << "{\"useWherePrescription\":{\"bookedFor\":\"no-such-staff\"},\"useWherePatient\":{\"searchText\":\"98150\\\\+12\\\\*\"},"
               "\"useSort\":{\"appDate\":1}}";
    }
    void confirmedBodies()
    {
        QFETCH(QString, bookedFor);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/upcomingAppointments"), Answer::json(pageOf(Json::array({visitRow("c1", "CONFIRMED", 0)}))));
        s.d->go(confirmedRoute);
        QVERIFY(s.reach(confirmedRoute));
        QVERIFY(s.d->waitFor([&] { return confirmed() && !confirmed()->isLoadingTab1() && sent("customize/upcomingAppointments").size() == 1; }));
        // The search text is set without a reload, so the next choice of staff sends one request
        // with both conditions. That is why two bodies are expected with a search and without one.
        if (!search.isEmpty())
            confirmed()->searchChanged(0, search);
        confirmed()->chooseBookedFor(bookedFor);
        // The first row chooses an empty id and still gets its second request: choosing reloads
        // even when nothing changes.
        QVERIFY(s.d->waitFor([&] { return sent("customize/upcomingAppointments").size() == 2 && !confirmed()->isLoadingTab1(); }));
        QCOMPARE(dump(sent("customize/upcomingAppointments").last()), body);
        QCOMPARE(confirmed()->tab1Title(), title);
        QCOMPARE(gs().bookingsBookedForFilter(), bookedFor);
    }

    // The options appear only with templates; the drawer counts the rows
    // loaded; the row reads as the day's bookings do.
    void confirmedRows()
    {
        QVERIFY(s.startClinic());
        Json app = visitRow("c2", "CONFIRMED", 0);
        // The second booking has no type and came in through the app. Its label is then built from
        // the booking channel, "B: APP", in place of a type name.
        app["appType"] = nullptr;
        app["bookedVia"] = "APP";
        s.script(QStringLiteral("customize/upcomingAppointments"), Answer::json(pageOf(Json::array({visitRow("c1", "CONFIRMED", 0), app}))));
        s.d->go(confirmedRoute);
        QVERIFY(s.reach(confirmedRoute));
        QVERIFY(s.d->waitForItem(QStringLiteral("confirmedRow_1")));
        QVERIFY(childOf(s.d->item(QStringLiteral("confirmedRow_0")), QStringLiteral("rowOptions"))->isVisible());
        QCOMPARE(confirmed()->typeAndStaff(0, 0), QStringLiteral(" BASIC-CHRONIC | Dr. Meera Kapoor"));
        QCOMPARE(confirmed()->typeLabel(0, 1), QStringLiteral("B: APP"));
        QVERIFY(s.d->click(QStringLiteral("filterTab0")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("totalCount")); }));
        QCOMPARE(s.d->item(QStringLiteral("totalCount"))->property("text").toString(), QStringLiteral("Total Count : 2"));
        // The drawer closes by Escape; then a tap does nothing on this read-only list.
        s.d->key(Qt::Key_Escape);
        // The tap must wait until the drawer is gone; otherwise it would not show whether the row
        // itself ignores it.
        QVERIFY(s.d->waitFor([&] { return !s.visible(QStringLiteral("totalCount")); }));
        QVERIFY(s.d->click(QStringLiteral("confirmedRow_1")));
        QTest::qWait(200);
        QCOMPARE(s.route(), confirmedRoute);
        // No templates are left now. The options have to vanish from a row already on screen,
        // without a new load; the short pause lets the change reach it.
        gs().setClipboardList({});
        QTest::qWait(100);
        QVERIFY(!childOf(s.d->item(QStringLiteral("confirmedRow_0")), QStringLiteral("rowOptions"))->isVisible());
    }

    // ---- tentative follow-ups ----

    void tentativeBodies_data()
    {
        // An empty prescriber is left out of the body, and the title reads "@ All" whenever there
        // is no staff name to show.
        QTest::addColumn<QString>("prescriber");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        QTest::newRow("All") << "" << "2024-05-01" << "2024-05-31" << "Tentative Follow Ups @ All"
                             << "{\"fromDate\":\"2024-05-01\",\"toDate\":\"2024-05-31\"}";
        // The same day at both ends is a valid range, and both dates are sent.
        QTest::newRow("one day, a prescriber") << meera << "2024-06-03" << "2024-06-03" << "Tentative Follow Ups @ Dr. Meera Kapoor"
            << "{\"fromDate\":\"2024-06-03\",\"toDate\":\"2024-06-03\",\"prescriber\":\"" + meera + "\"}";
        // The unknown id is sent as the filter even though the title says "All".
        QTest::newRow("unknown prescriber") << "gone" << "2024-06-03" << "2024-06-10" << "Tentative Follow Ups @ All"
                                            << "{\"fromDate\":\"2024-06-03\",\"toDate\":\"2024-06-10\",\"prescriber\":\"gone\"}";
    }
    void tentativeBodies()
    {
        QFETCH(QString, prescriber);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/tentativeAppointments"), Answer::json(pageOf(Json::array())));
        s.d->go(tentativeRoute);
        QVERIFY(s.reach(tentativeRoute));
        QVERIFY(s.d->waitFor([&] { return tentative() && sent("customize/tentativeAppointments").size() == 1 && !tentative()->isLoadingTab1(); }));
        // At start both days are today.
        const QString today = DateTimeHandler::todayDate();
        // The opening request is the one without any choice, so it carries just the two dates.
        QCOMPARE(dump(sent("customize/tentativeAppointments").first()), "{\"fromDate\":\"" + today + "\",\"toDate\":\"" + today + "\"}");
        tentative()->dateRangeChosen(QString(), QString()); // a cleared range changes nothing
        tentative()->dateRangeChosen(from, to);
        tentative()->prescriberChosen(prescriber);
        // Three requests in total: the opening, the date range and the prescriber. The cleared
        // range must not add one, while choosing an empty prescriber does.
        QVERIFY(s.d->waitFor([&] { return !tentative()->isLoadingTab1() && sent("customize/tentativeAppointments").size() == 3; }));
        QCOMPARE(dump(sent("customize/tentativeAppointments").last()), body);
        QCOMPARE(tentative()->tab1Title(), title);
        // The start date is kept in the shared state, from which the screen can take it again.
        QCOMPARE(gs().tentativeFromDate(), from);
    }

    // The count after each load (later pages included), the rows' texts and
    // the call and WhatsApp links, built part by part.
    void tentativeRows()
    {
        QVERIFY(s.startClinic());
        // The first page says there is more, which loadMore relies on. Its rows mix "91" and
        // "+91", a space and a dash in the numbers, an empty WhatsApp number and a prescriber
        // nobody knows; the row of the second page has no numbers at all.
        Json first = pageOf(Json::array({followUp("t1", "91", "98150 12345", "+91", "98150-12345", "65e0aa11bb22cc33dd44ef10"),
                                  followUp("t2", "91", "9876500001", "91", "", "nobody")}),
            true);
        Json second = pageOf(Json::array({followUp("t3", "", "", "", "", "")}));
        // Two answers for one path are given out in the order they were set, first page and then
        // second.
        s.script(QStringLiteral("customize/tentativeAppointments"), Answer::json(first));
        s.script(QStringLiteral("customize/tentativeAppointments"), Answer::json(second));
        s.d->go(tentativeRoute);
        QVERIFY(s.reach(tentativeRoute));
        // The count is a text and covers the rows loaded so far: 2 after the first page, 3 after
        // the second.
        QVERIFY(s.d->waitFor([&] { return tentative() && tentative()->totalCount() == QLatin1String("2"); }));
        tentative()->loadMore(0);
        QVERIFY(s.d->waitFor([&] { return tentative()->totalCount() == QLatin1String("3"); }));

        const QVariantMap row = tentative()->followUpRow(0);
        QCOMPARE(row.value("place").toString(), QStringLiteral("Kharar, Mohali | Dr. Meera Kapoor"));
        QCOMPARE(row.value("dates").toString(), QStringLiteral("01-May-2024 + 30 days = 31-May-2024"));
        // The row shows the number as it was entered, with one plus before the country code: "+91"
        // and "98150-12345".
        QCOMPARE(row.value("whatsApp").toString(), QStringLiteral("+9198150-12345"));
        // The prescriber is unknown here, so nothing follows the bar.
        QCOMPARE(tentative()->followUpRow(1).value("place").toString(), QStringLiteral("Kharar, Mohali | "));
        // For a call the spaces are dropped and the plus is added: "91" and "98150 12345" become
        // +919815012345.
        QCOMPARE(tentative()->phoneNumberOf(0), QStringLiteral("+919815012345"));
        const QUrl chat = tentative()->whatsAppUrlOf(0);
        QCOMPARE(chat.scheme(), QStringLiteral("https"));
        // A chat link takes digits only, so the plus and the dash are both gone from the path.
        QCOMPARE(chat.path(), QStringLiteral("/919815012345"));
        // An empty WhatsApp number: no link and no button, though the code is set.
        QCOMPARE(tentative()->followUpRow(1).value("whatsApp").toString(), QString());
        QVERIFY(tentative()->whatsAppUrlOf(1).isEmpty());
        // With neither code nor number the result is an empty text and not a lone plus.
        QVERIFY(tentative()->phoneNumberOf(2).isEmpty());
        // The second row must exist before its button is checked, since a row not yet made would
        // look like a hidden button.
        QVERIFY(s.d->waitForItem(QStringLiteral("followUpRow1")));
        QVERIFY(s.visible(QStringLiteral("whatsAppButton0")));
        QVERIFY(!s.visible(QStringLiteral("whatsAppButton1")));
        // The text of a chat link stays in its path, whatever it holds.
        QCOMPARE(FollowUpListController::chatUrl(QStringLiteral("91 98?15#0/1")).path(), QStringLiteral("/91981501"));
        // Only digits are kept: "91 98?15#0/1" above leaves 91981501, and a lone plus leaves
        // nothing, so no link is built.
        QVERIFY(FollowUpListController::chatUrl(QStringLiteral("+")).isEmpty());

        QVERIFY(s.d->click(QStringLiteral("filterButton")));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("totalCount")); }));
        // The drawer counts the rows of both pages.
        QCOMPARE(s.d->item(QStringLiteral("totalCount"))->property("text").toString(), QStringLiteral("Total Count : 3"));
    }

    // ---- the sample clinic ----

    // The doctor's walk: the waiting list of the sample clinic, a visit taken
    // into the cabin, the consultation's way back; then the upcoming bookings
    // and the follow-ups of the same clinic.
    void sampleClinicWalk()
    {
        // start is used here in place of startClinic, because the sign-in and both loads of clinic
        // data are done by the test itself.
        QVERIFY(s.start());
        SampleClinic clinic;
        // The clinic now answers the program's requests. The test also calls its handle directly,
        // and both ways work on the same data, so a visit saved by hand shows up on the screen
        // after a reload.
        clinic.install(*s.service);
        StandInService::Request signIn;
        signIn.method = "POST";
        signIn.path = api + QStringLiteral("auth/signIn");
        signIn.body = QByteArray::fromStdString(Json{{"countryCode", "91"}, {"regContact", "9876501234"},
            {"loginUserName", "9876501234"}, {"loginPassword", "sample-pro"}}.dump());
        // The data field of the answer is the token itself. It is stored before the first fetch
        // and serves again further down as the bearer header of the save.
        const Json signedIn = json::parse(clinic.handle(signIn).body);
        StorageHelper::write(QStringLiteral("token"), signedIn.at("data").get<std::string>());
        // The records and the business details are loaded in full before the dashboard opens, as
        // the start of the program would do it.
        QVERIFY(testsupport::runTask(gs().fetchRecords()).finished);
        QVERIFY(testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("init"))).finished);
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));

        s.d->go(waitingRoute);
        QVERIFY(s.reach(waitingRoute));
        // Minimums and not exact numbers, so the sample data may grow. Two visits are the least
        // that gives the order check a pair to compare.
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab1Data()->count() >= 2 && waiting()->tab2Data()->count() >= 1; }));
        rowsMade();
        // A copy of the list as it was before the visit moves. The row count, the first visit's id
        // and the patient's name are compared with it later.
        const QList<PrescriptionAndPatient> rows = waiting()->tab1Data()->records<PrescriptionAndPatient>();
        // Neighbours are compared from the second row on. Equal tokens are allowed, since several
        // visits may have none.
        for (int i = 1; i < rows.size(); ++i)
            QVERIFY(rows.at(i - 1).checkInNumber <= rows.at(i).checkInNumber);
        const int prescribedBefore = waiting()->tab2Data()->count();
        const QString visitId = rows.first().id;
        const QString name = rows.first().patientId.name;

        // A type chip narrows the Appointments tab; "All" brings the rows back.
        QVERIFY(s.d->waitForItem(QStringLiteral("typeChip_65e0aa11bb22cc33dd44ee51")));
        QVERIFY(s.d->click(QStringLiteral("typeChip_65e0aa11bb22cc33dd44ee51")));
        // The sample clinic has no waiting visit of this type, so the tab is empty until "All" is
        // chosen.
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab1Data()->count() == 0; }));
        QVERIFY(s.d->click(QStringLiteral("typeChip_all")));
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab1Data()->count() == rows.size(); }));
        rowsMade();

        // The first visit goes into the cabin.
        QVERIFY(s.d->waitForItem(QStringLiteral("waitingRow_0")));
        QVERIFY(s.d->click(QStringLiteral("waitingRow_0")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/cabin-prescription")));
        QCOMPARE(s.d->router().arguments().value("appointId").toString(), visitId);
        // The status read back on the list is the work of this request, so it has to be sent and
        // answered before the test leaves the consultation.
        QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/updateCabinVisit")).isEmpty(); }));
        QVERIFY(s.d->waitForAnswers());
        // Back on the list it is in the cabin; after a saved prescription it
        // is on the doctor's Prescribed tab.
        s.d->go(waitingRoute, {{QStringLiteral("tab"), QStringLiteral("0")}});
        QVERIFY(s.reach(waitingRoute));
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab1Data()->count() > 0; }));
        // The visit is still the first row, because moving it into the cabin leaves its token
        // alone.
        QCOMPARE(waiting()->tab1Data()->records<PrescriptionAndPatient>().first().appStatus, QStringLiteral("CABIN"));
        rowsMade();
        // The prescription is saved by calling the clinic directly and not through the
        // consultation screen, so the open list knows nothing of it yet.
        StandInService::Request save;
        save.method = "POST";
        save.path = api + QStringLiteral("customize/savePrescription");
        net::setHeader(save.headers, "authorization", "Bearer " + QByteArray::fromStdString(signedIn.at("data").get<std::string>()));
        // Status and prescriber have to match what the Prescribed tab asks for: CHECKOUT, and the
        // signed-in staff member.
        save.body = QByteArray::fromStdString(Json{{"appointId", visitId.toStdString()}, {"prescribedBy", meera.toStdString()},
            {"cabinOut", "11:05"}, {"appStatus", "CHECKOUT"},
            {"patientInformation", {{"patientId", rows.first().patientId.id.toStdString()}, {"complaints", ""}}}}.dump());
        (void)clinic.handle(save);
        // Called for its reload, as the save went past the screen.
        waiting()->filterHelper();
        QVERIFY(s.d->waitFor([&] { return waitingIdle() && waiting()->tab2Data()->count() == prescribedBefore + 1; }));
        // This tab is sorted by the end time, and 11:05 puts the new visit at the end.
        QCOMPARE(waiting()->tab2Data()->records<PrescriptionAndPatient>().last().patientId.name, name);

        s.d->go(confirmedRoute);
        QVERIFY(s.reach(confirmedRoute));
        QVERIFY(s.d->waitFor([&] { return confirmed() && !confirmed()->isLoadingTab1() && confirmed()->tab1Data()->count() > 0; }));
        QVERIFY(s.d->waitForItem(QStringLiteral("confirmedRow_0")));

        // The range would otherwise cover today alone. The end date is set before the screen
        // opens, so the first load already reaches two weeks ahead.
        gs().setTentativeToDate(QDate::currentDate().addDays(14).toString(Qt::ISODate));
        s.d->go(tentativeRoute);
        QVERIFY(s.reach(tentativeRoute));
        QVERIFY(s.d->waitFor([&] { return tentative() && tentative()->totalCount().toInt() > 3; }));
        QVERIFY(s.d->waitForItem(QStringLiteral("followUpRow0")));
    }
};

#include "TestMain.h"
// The moc include after this line is needed because the Q_OBJECT class is declared in this source
// file and not in a header; it brings in the class's meta-object code.
QUELVO_TEST_MAIN(TstCabinLists)
#include "tst_cabin_lists.moc"
