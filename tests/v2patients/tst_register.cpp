// The patient register on the real program: the query bodies of its search
// and filters, when typing reloads, the card's "Direct" guard and the
// medical information form's save.
#include "ListEnd.h"
#include "TrapListener.h"
#include "V2Screens.h"

#include "lockedFiles/storageHelper.h"
#include "modules/allPatients/AllPatientsController.h"

#include "qml/ShownText.h"

#include <QTextDocument>
#include <algorithm>

using namespace v2screens;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-patients");

// Takes the fixture's record, or its first entry if the fixture is a list, and replaces the three
// values the tests tell patients apart by. The other fields stay as in the fixture.
Json patient(const QString& id, const QString& name, const QString& regNo)
{
    Json p = testsupport::readFixture(QStringLiteral("v2/patient.json"));
    if (p.is_array())
        p = p.at(0);
    p["_id"] = id.toStdString();
    p["name"] = name.toStdString();
    p["regNo"] = regNo.toStdString();
    return p;
}

// Wraps the records as the list answer the register reads. With more set, nextPage is 2; otherwise
// it is null. The tests here leave it unset, so a register of 30 patients is complete after one
// page.
Json page(Json docs, bool more = false)
{
    return Json{{"message", "Patient Info"},
        {"data", {{"docs", std::move(docs)}, {"hasNextPage", more}, {"nextPage", more ? Json(2) : Json()}}}};
}

// Bodies are compared as text and not as values, so the order of the keys counts too.
QByteArray dumped(const Json& j)
{
    return QByteArray::fromStdString(j.dump());
}

// The text goes into the pattern as it stands, so a row that expects escaping has to pass the
// escaped form itself.
Json contains(const char* text)
{
    return Json{{"$regex", text}, {"$options", "i"}};
}

// One condition per field, joined by "$or". The order of the names is part of the expected text.
// Rows that need the list beside other keys take it out with ["$or"]; the row with both searches
// keeps the whole object as a member of "$and".
Json sixFields(const char* text)
{
    Json any = Json::array();
    for (const char* f : {"regNo", "name", "favourName", "contact.number", "whatsapp.number", "personalInfo.email"})
        any.push_back(Json{{f, contains(text)}});
    return Json{{"$or", any}};
}

} // namespace

// The session is shared by all tests of the class: each test starts it itself and cleanup() stops
// it, so no test begins with the requests or the screen of the one before.
class TstRegister : public QObject {
    Q_OBJECT
    Session s;
    // Read when the request arrives and not when the handler is set, so a test can change it after
    // openRegister(). Null stands for no active visit.
    Json guardData; // "data" of the "Direct" guard's answer

    AllPatientsController* reg() { return AllPatientsController::to(); }
    // Counts the recorded list requests, the first load included. The tests compare exact numbers,
    // so a reload too many fails just as a missing one does.
    int loads() { return int(s.bodies(QStringLiteral("general/getAll")).size()); }
    Json lastWhere() { return s.bodies(QStringLiteral("general/getAll")).last().at("useWhere"); }

    // Brings the program to a loaded register with exactly one list request behind it. Null docs
    // give the two default patients. A failed QVERIFY in here leaves this helper only; the calling
    // test carries on.
    void openRegister(const QString& storedField = QStringLiteral("contact.number"), Json docs = Json())
    {
        if (docs.is_null())
            docs = Json::array({patient("p1", "Harpreet Kaur", "PB-101"), patient("p2", "Manjit Singh Gill", "PB-102")});
        // docs is captured by value because the handler outlives this call, while guardData is
        // reached through this and so stays current. A request that matches neither path gets
        // nullopt, meaning no answer from this handler.
        s.service->setHandler([this, docs](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            if (r.path.endsWith(QStringLiteral("general/getOne")) && r.json().value("useModel", Json("")) == "Prescription")
                return StandInService::Answer::json(Json{{"message", "Appointment Info"}, {"data", guardData}});
            if (r.path.endsWith(QStringLiteral("general/getAll")))
                return StandInService::Answer::json(page(docs));
            return std::nullopt;
        });
        // Written before the program opens, so that the register finds the stored field when it
        // starts.
        StorageHelper::write(QStringLiteral("additionalSearchPatternV2"), storedField.toStdString());
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(registerRoute);
        QVERIFY(s.reach(registerRoute));
        // One load is the base for the counts in the tests: waitLoads(2) after this means exactly
        // one reload.
        QVERIFY(s.d->waitFor([&] { return reg() && loads() == 1 && !reg()->isLoadingTab1(); }));
    }

    // Waits for equality, so a change that sends two requests where one is expected can run past n
    // and time out. The loading flag must be down as well, because the request is recorded before
    // its answer has been taken in.
    void waitLoads(int n) { QVERIFY(s.d->waitFor([&] { return loads() == n && !reg()->isLoadingTab1(); })); }

private slots:
    // Runs after every test, failed ones too, so the session is stopped in each case. A warning
    // from the program fails the test it came up in.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // Each row gives the inputs of the search and filters and the exact text of "useWhere" they
    // must produce. Every row ends in "status":1, which is there with no filter at all and stays
    // last when others are added.
    void queryBodies_data()
    {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("dateKind");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("prescriber");
        QTest::addColumn<QByteArray>("where");
        QTest::newRow("nothing") << "" << "" << "" << QStringList() << "" << QByteArray("{\"status\":1}");
        // With the main search alone the "$or" list stands directly beside "status", without an
        // "$and" around it.
        QTest::newRow("search only") << "kaur" << "" << "" << QStringList() << ""
                                     << dumped((Json{{"$or", sixFields("kaur")["$or"]}, {"status", 1}}));
        // Both searches must hold, so the six-field "$or" and the condition on the stored field
        // "contact.number" become the two members of an "$and".
        QTest::newRow("search + additional")
            << "kaur" << "98760" << "" << QStringList() << ""
            << dumped((Json{{"$and", Json::array({sixFields("kaur"), Json{{"contact.number", contains("98760")}}})},
                                          {"status", 1}}));
        QTest::newRow("additional only") << "" << "98760" << "" << QStringList() << ""
                                         << dumped((Json{{"contact.number", contains("98760")}, {"status", 1}}));
        // Typed signs are meant literally: "+", "(" and ")" each get one backslash in the pattern
        // (two in the C++ literal), and the space stays as it is. Unescaped, "a+b" would match
        // "aab" and not the text typed.
        QTest::newRow("escaped search") << "a+b (1)" << "" << "" << QStringList() << ""
                                        << dumped((Json{{"$or", sixFields("a\\+b \\(1\\)")["$or"]}, {"status", 1}}));
        // Both days are included whole: 2024-03-01 becomes its first millisecond and 2024-03-31
        // its last, 23:59:59.999.
        QTest::newRow("date range") << "" << "" << "Date-Range" << QStringList() << ""
                                    << QByteArray("{\"createdAt\":{\"$gte\":\"2024-03-01T00:00:00.000Z\",\"$lte\":\"2024-03-31T23:59:59.999Z\"},\"status\":1}");
        QTest::newRow("tags") << "" << "" << "" << QStringList{"t1", "t2"} << ""
                              << QByteArray("{\"tags\":{\"$in\":[\"t1\",\"t2\"]},\"status\":1}");
        // Fixes the order of the combined keys: createdAt, $or, prescriber, tags, status. The
        // filters are given here in another order than they appear in the body.
        QTest::newRow("prescriber, tags, date and search in order")
            << "gill" << "" << "Date-Range" << QStringList{"t1"} << "staff7"
            << dumped((Json{{"createdAt", {{"$gte", "2024-03-01T00:00:00.000Z"}, {"$lte", "2024-03-31T23:59:59.999Z"}}},
                                          {"$or", sixFields("gill")["$or"]}, {"prescriber", "staff7"},
                                          {"tags", {{"$in", {"t1"}}}}, {"status", 1}}));
    }

    void queryBodies()
    {
        QFETCH(QString, main);
        QFETCH(QString, extra);
        QFETCH(QString, dateKind);
        QFETCH(QStringList, tags);
        QFETCH(QString, prescriber);
        QFETCH(QByteArray, where);
        QVERIFY(s.start());
        // The dates are set for every row, also for those without a date kind. The row "nothing"
        // thereby shows that dates alone add no createdAt; "Date-Range" has to be chosen too.
        gs().setPatientsFromDate(QStringLiteral("2024-03-01"));
        gs().setPatientsToDate(QStringLiteral("2024-03-31"));
        gs().setPatientsDateFilter(dateKind);
        gs().setPatientsPrescriberFilter(prescriber);
        openRegister();
        reg()->mainSearchEdited(main);
        reg()->additionalSearchEdited(extra);
        for (const QString& t : tags)
            reg()->toggleTag(t);
        // Editing the searches and toggling tags may start a reload of their own. The count is
        // taken after that has settled, so the single request expected next is the one from
        // submitSearch().
        s.d->waitFor([&] { return !reg()->isLoadingTab1(); });
        const int before = loads();
        reg()->submitSearch();
        waitLoads(before + 1);
        const Json body = s.bodies(QStringLiteral("general/getAll")).last();
        QStringList keys;
        for (auto it = body.begin(); it != body.end(); ++it)
            keys << QString::fromStdString(it.key());
        // The list is compared in order, so a moved key fails as well as an extra or a missing
        // one.
        QCOMPARE(keys, (QStringList{"useModel", "useMessage", "useWhere", "useLimit", "usePage"}));
        QCOMPARE(reg()->tab1Data()->count(), 2);
        QVERIFY(!body.contains("useSort"));
        QCOMPARE(body.at("useLimit").get<int>(), 30);
        QCOMPARE(body.at("usePage").get<int>(), 1);
        QCOMPARE(QString::fromStdString(body.at("useWhere").dump()), QString::fromUtf8(where));
    }

    // Markup in a patient's fields shows as written and fetches nothing (a
    // listener on 127.0.0.2 sees only the probe sent after the cards show);
    // a megabyte name is cut before layout.
    void hostileTextShowsAsWritten()
    {
        TrapListener trap;
        QVERIFY(trap.listen());
        // The address leads to the trap, so if the name were laid out as rich text the picture
        // would be asked for there.
        const QString img = QStringLiteral("<img src=%1>").arg(trap.url(QStringLiteral("/p.png")));
        // 1 << 20 is 1,048,576 characters.
        const QString big(1 << 20, QLatin1Char('k'));
        QVERIFY(s.start());
        // Markup is placed in both kinds of field: the first patient has it in name and file
        // number, the second has the long name and the markup as file number.
        openRegister(QStringLiteral("contact.number"),
            Json::array({patient("p1", img, "<img src=x>"), patient("p2", big, img)}));
        QVERIFY(s.d->waitFor([&] { return s.d->items(QStringLiteral("patientName")).size() == 2; }));
        QStringList names, files;
        for (QQuickItem* n : s.d->items(QStringLiteral("patientName")))
            names << n->property("text").toString();
        for (QQuickItem* b : s.d->items(QStringLiteral("fileNumberButton")))
            files << b->property("contentItem").value<QQuickItem*>()->property("text").toString();
        QVERIFY2(names.contains(img), qPrintable(names.join('\n').left(400)));
        // The cut name must still begin like the original and hold at most ShownText::line
        // characters. An empty name would not pass.
        QVERIFY(std::any_of(names.cbegin(), names.cend(),
            [](const QString& n) { return n.startsWith(QStringLiteral("kkk")) && n.size() <= ShownText::line; }));
        QCOMPARE(files, (QStringList{QStringLiteral("<img src=x>"), img}));

        // The probe has to arrive before the log is judged; without it an empty log could just as
        // well mean that the listener heard nothing at all.
        QVERIFY(trap.probeArrives(*s.d));
        QVERIFY2(!trap.requests().contains("p.png"), trap.requests().constData());
    }

    // Typing sends nothing; clearing or submitting reloads; a field choice
    // reloads only with an additional text.
    void typingClearingSubmitting()
    {
        QVERIFY(s.start());
        openRegister();
        QVERIFY(s.d->type(QStringLiteral("newSearchText1"), QStringLiteral("harp")));
        s.d->settle();
        // Gives a delayed reload the time to show itself; the count must still be the one load
        // from opening.
        QTest::qWait(200);
        QCOMPARE(loads(), 1);
        QCOMPARE(reg()->mainSearchText(), QStringLiteral("harp"));
        s.d->key(Qt::Key_Return);
        waitLoads(2);
        QCOMPARE(lastWhere().at("$or").size(), size_t(6));
        // The additional text is empty, so the new field changes nothing in the query and no
        // request goes out. The choice is stored all the same, as the check below reads it back.
        reg()->chooseAdditionalField(QStringLiteral("name"));
        QTest::qWait(100);
        QCOMPARE(loads(), 2);
        QCOMPARE(StorageHelper::readText(QStringLiteral("additionalSearchPatternV2")).value_or(QString()), QStringLiteral("name"));
        // Unlike typing, emptying the field reloads without a submit. The condition then falls
        // back to the status alone, though "name" is still the chosen field.
        reg()->mainSearchEdited(QString());
        waitLoads(3);
        QCOMPARE(QString::fromStdString(lastWhere().dump()), QStringLiteral("{\"status\":1}"));
    }

    // The search, the pattern and the additional search share the row, each
    // wide enough to use (half, a quarter, a quarter of a wide window).
    void searchFieldsShareTheRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("1600") << 1600;
        QTest::newRow("1024") << 1024;
    }
    void searchFieldsShareTheRow()
    {
        QFETCH(int, width);
        QVERIFY(s.start());
        // The window gets its width before the register opens, so the row is laid out for that
        // width from the start.
        s.d->window()->resize(width, 700);
        openRegister();
        s.d->settle();
        // Boxes are in scene coordinates, so fields with different parents can be compared. The
        // names are listed from left to right, which the checks after the loop rely on.
        QList<QRectF> boxes;
        for (const char* name : {"newSearchText1", "searchPattern2", "newSearchText2"}) {
            QQuickItem* item = s.d->item(QString::fromLatin1(name));
            QVERIFY2(item && item->isVisible(), name);
            boxes << item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
            QVERIFY2(boxes.last().width() >= 150, name);
            QVERIFY2(boxes.last().right() <= width, name);
        }
        QVERIFY(boxes[0].width() > boxes[1].width());
        QVERIFY(boxes[0].right() <= boxes[1].left());
        QVERIFY(boxes[1].right() <= boxes[2].left());
    }

    // The filters drawer covers the window's whole height, as its overlay does.
    void filtersDrawerCoversTheWindow()
    {
        QVERIFY(s.start());
        openRegister();
        // Raises the controller's own signal, so the drawer opens without a button having to be
        // found.
        emit reg()->openEndDrawerRequested();
        QObject* drawer = nullptr;
        // The drawer is looked up again until it exists. "opened" turns true when the opening has
        // finished, so the height is not read in the middle of the transition.
        QVERIFY(s.d->waitFor([&] {
            drawer = s.d->object(QStringLiteral("patientFilters"));
            return drawer && drawer->property("opened").toBool();
        }));
        QCOMPARE(drawer->property("height").toDouble(), double(s.d->window()->height()));
        s.d->key(Qt::Key_Escape);
    }

    // At the end of a long register the last card comes clear of the "Add
    // New" button, whether the list is taken there by the mouse or by the
    // keyboard, on a small window.
    void theLastCardComesClearOfTheAddButton_data() { listend::addWayRows(); }
    void theLastCardComesClearOfTheAddButton()
    {
        QFETCH(listend::Way, way);
        QVERIFY(s.start());
        s.resize(1024, 700);
        Json docs = Json::array();
        // Gives p0 to p29 with file numbers PB-200 to PB-229. The answer names no further page, so
        // card 29 is the last one and stays so after scrolling to the end.
        for (int i = 0; i < 30; ++i)
            docs.push_back(patient(QStringLiteral("p%1").arg(i), QStringLiteral("Patient %1").arg(i), QStringLiteral("PB-%1").arg(200 + i)));
        openRegister(QStringLiteral("contact.number"), docs);
        QQuickItem* list = s.d->waitForItem(QStringLiteral("rowsTab0"));
        QVERIFY(list);
        QVERIFY(listend::scrollToEnd(*s.d, list, way, QStringLiteral("newSearchText1")));
        QQuickItem* last = listend::lastRow(list);
        QCOMPARE(last->objectName(), QStringLiteral("patientCard_29"));
        // hiddenPart() describes what is covered and is empty when nothing is; the description
        // doubles as the failure message.
        const QString hidden = listend::hiddenPart(last, s.d->item(QStringLiteral("addPatientButton")), list);
        QVERIFY2(hidden.isEmpty(), qPrintable(hidden));
    }

    // A stored field name outside the six patient fields never becomes a key.
    void unknownStoredFieldIgnored()
    {
        QVERIFY(s.start());
        // With "password" stored the field comes out empty, so the "x" entered below has no key to
        // go under. The submit still sends the second request, with the status condition alone.
        openRegister(QStringLiteral("password"));
        QCOMPARE(reg()->additionalSearchField(), QString());
        reg()->additionalSearchEdited(QStringLiteral("x"));
        reg()->submitSearch();
        waitLoads(2);
        QCOMPARE(QString::fromStdString(lastWhere().dump()), QStringLiteral("{\"status\":1}"));
    }

    // "Direct": an active visit today stops it; none opens the consultation.
    void directGuard()
    {
        QVERIFY(s.start());
        openRegister();
        // Set after the register is open, which works because the handler reads guardData at each
        // request.
        guardData = Json{{"_id", "v1"}, {"appStatus", "CHECKIN"}};
        reg()->startDirectConsultation(0);
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Already in OPD")); }));
        // Counted and not just looked for, so a guard that reports twice fails.
        QCOMPARE(s.toasts.count(QStringLiteral("Already in OPD")), 1);
        QCOMPARE(s.route(), registerRoute);
        const Json guard = s.bodies(QStringLiteral("general/getOne")).last();
        // The guard asks for this patient's prescriptions of today with one of three states. The
        // text comparison also fixes the order of the keys and of the states.
        QCOMPARE(QString::fromStdString(guard.dump()),
            QString::fromStdString(Json{{"useModel", "Prescription"}, {"useMessage", "Appointment Info"},
                {"useWhere", {{"patientId", "p1"}, {"appDate", DateTimeHandler::todayDate().toStdString()}, {"status", 1},
                                 {"appStatus", {{"$in", {"CONFIRMED", "CHECKIN", "CABIN"}}}}}}}.dump()));

        // The answer now carries "data": null, that is, no active visit. The second row is used,
        // so the arguments must name p2 and not the patient stopped before.
        guardData = nullptr;
        reg()->startDirectConsultation(1);
        const QVariantMap args = s.argumentsOnReaching(QStringLiteral("/v2-dashboard/cabin-prescription"));
        QCOMPARE(args.value("callBack").toString(), registerRoute + "?tab=0");
        QCOMPARE(args.value("initiator").toString(), QStringLiteral("/all-patients"));
        QCOMPARE(args.value("patientId").toString(), QStringLiteral("p2"));
        // An absent argument also reads as an empty string here, so this holds whether appointId
        // is left out or passed empty.
        QCOMPARE(args.value("appointId").toString(), QString());
    }

    // Medical information: a stored text that is not a Delta document opens
    // as plain text and is kept by the save.
    void medicalInfoKeepsPlainText()
    {
        QVERIFY(s.start());
        openRegister();
        // Scripted before the edit starts, since the form asks for the complaints when it opens.
        s.script(QStringLiteral("customize/getPatientComplaints"),
            Answer::json(Json{{"message", "ok"}, {"data", {{"_id", "p1"}, {"complaints", "Headache since 2 weeks"}, {"history", "Typhoid 2019"}}}}));
        reg()->editMedicalInfo(0);
        QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/getPatientComplaints")).isEmpty(); }));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-common-area")));
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(), QStringLiteral("Edit Harpreet Kaur's Medical Info"));
        // The editor shows the stored text unchanged, although it is no Delta document.
        QCOMPARE(gs().noteEditorController()->toPlainText(), QStringLiteral("Headache since 2 weeks"));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Patient Complaint updated"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        const Json body = s.bodies(QStringLiteral("general/updateOne")).last();
        // The save turns the text into a Delta document: one insert with the closing newline,
        // itself written as JSON inside a string. The history was not opened in the editor and
        // goes back as the plain "Typhoid 2019" it came as.
        QCOMPARE(QString::fromStdString(body.dump()),
            QString::fromStdString(Json{{"useModel", "Patient"}, {"useUpdateWhere", "p1"}, {"useMessage", "Patient Complaint"},
                {"skipMiddleWare", true},
                {"useData", {{"history", "Typhoid 2019"}, {"complaints", "[{\"insert\":\"Headache since 2 weeks\\n\"}]"}}}}.dump()));
        QVERIFY(s.toasts.contains(QStringLiteral("Patient Complaint updated")));
        // The saving flag must be down again after the answer, not only the page left.
        QVERIFY(!gs().isSaving());
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is declared in this .cpp, so its moc file has to be included after it.
QUELVO_TEST_MAIN(TstRegister)
#include "tst_register.moc"
