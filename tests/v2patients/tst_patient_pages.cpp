// A patient's media and prescription history on the real program against the
// stand-in service: the list bodies, the day groups across pages, the
// app-wide category, the media save, and the history rows and "Modify" right.
#include "V2Screens.h"

#include "dataModels/biz_staff.h"
#include "lockedFiles/imageUploader.h"
#include "modules/patientMedia/PatientMediaController.h"
#include "modules/patientPrescriptions/PatientPrescriptionsController.h"

using namespace v2screens;

namespace {

// The patient register's route. Both pages under test sit below it, and it is also handed to them
// as parentBase.
const QString base = QStringLiteral("/v2-dashboard/all-patients");
const QString mediaRoute = base + QStringLiteral("/patient-media");
const QString historyRoute = base + QStringLiteral("/patient-prescriptions");

// Builds a patient from the shared fixture, which may be one object or a list whose first entry is
// taken. Id and name are replaced, because the tests look for them in page titles and in the
// patientId of request bodies.
Json patientJson(const QString& id, const QString& name)
{
    Json p = testsupport::readFixture(QStringLiteral("v2/patient.json"));
    if (p.is_array())
        p = p.at(0);
    p["_id"] = id.toStdString();
    p["name"] = name.toStdString();
    return p;
}

// The arguments both pages are opened with. The patient goes through Patient::fromMap and back to
// a map, so the page receives the record's own form and not the raw fixture. Dropping
// useProfileData is enough to send either page home, as missingArgumentsGoHome shows.
QVariantMap childArguments(const QString& id, const QString& name)
{
    return {{"parentBase", base}, {"parentTab", 0},
        {"useProfileData", rec::toVariantMap(Patient::fromMap(patientJson(id, name)))}};
}

// The picture is named after the id, so entry "a" holds a.png, which mediaSave expects to find
// again. Patient and category are fixed at p1 and Writing.
Json media(const char* id, const char* date, const char* remarks = "")
{
    return Json{{"_id", id}, {"patientId", "p1"}, {"mediaDate", date}, {"profileImage", std::string(id) + ".png"},
        {"remarks", remarks}, {"entryType", "Writing"}, {"status", 1}};
}

// Wraps entries in the service's paged answer. nextPage is 2 when more follows and null otherwise,
// so the helper suits a first page or a last one, not a middle page of a longer run.
Json page(Json docs, bool more, const char* message = "Media Info")
{
    return Json{{"message", message},
        {"data", {{"docs", std::move(docs)}, {"hasNextPage", more}, {"nextPage", more ? Json(2) : Json()}}}};
}

// Bodies are compared as text, which makes key order and number types part of the check. An
// expected object must therefore list its keys in the order the program adds them.
QString dump(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Keys in the order they are stored. The expected lists start with useModel and useSort, which is
// not alphabetical, so they rely on Json keeping insertion order.
QStringList keysOf(const Json& j)
{
    QStringList keys;
    for (auto it = j.begin(); it != j.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// The groups as "day: ids".
QStringList groupsOf(const PatientMediaController* c)
{
    QStringList out;
    for (const MediaCombo& g : c->mediaDays()) {
        QStringList ids;
        for (const Media& m : g.mediaItems)
            ids << m.id;
        out << QString::fromStdString(g.mediaDate.toCalendarDateString()) + ": " + ids.join(u',');
    }
    return out;
}

// A visit made from the first prescription of the service's fixture, with the fields that the
// history rows show replaced. The day becomes midnight UTC, medicineDays is fixed at 15 for the
// "15 Days Medicine" text, and a PLANNED visit is also marked as review only.
Json visit(const char* id, const QString& day, const char* entryType, const char* prescribedBy, Json vitals)
{
    Json v = testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
    v["_id"] = id;
    v["appDate"] = (day + QStringLiteral("T00:00:00.000Z")).toStdString();
    v["entryType"] = entryType;
    v["prescribedBy"] = prescribedBy;
    v["vitals"] = std::move(vitals);
    v["medicineDays"] = 15;
    v["isReviewOnly"] = std::string(entryType) == "PLANNED";
    return v;
}

// The six keys are present even when blank, so a visit without vitals differs from one with them
// by its values and not by missing keys.
Json vitals(const char* weight, const char* bp = "")
{
    return Json{{"weight", weight}, {"height", ""}, {"bp", bp}, {"spo2", ""}, {"pulse", ""}, {"temperature", ""}};
}

} // namespace

// QtTest runs all test functions and data rows on one object of this class. Each test therefore
// begins with s.start(), and cleanup() stops the session again before the next.
class TstPatientPages : public QObject {
    Q_OBJECT
    Session s;
    // Filled by assignment, not by appending, so a test does not depend on what an earlier one
    // left. Pages are handed out in list order, whatever page number or category the request
    // names.
    QList<Json> mediaPages; // answered in turn; then an empty last page

    // Looked up anew on each call, because the controller belongs to an open page and may not be
    // there yet. The waits that follow a page change test the pointer before using it.
    PatientMediaController* mediaPage() { return s.d->host().locator().find<PatientMediaController>(); }
    PatientPrescriptionsController* historyPage() { return s.d->host().locator().find<PatientPrescriptionsController>(); }
    // The media page's list requests only: the register behind it reloads
    // its patients on return, whenever the load lets it.
    QList<Json> lists()
    {
        QList<Json> out;
        for (const Json& body : s.bodies(QStringLiteral("general/getAll")))
            if (body.value("useModel", Json("")) == "Media")
                out.append(body);
        return out;
    }

    void serveMedia()
    {
        // The handler reads mediaPages when a request arrives, so a test may fill the list after
        // calling serveMedia(), as long as it does so before opening the page. For requests other
        // than media lists it returns nullopt and gives no answer of its own.
        s.service->setHandler([this](const StandInService::Request& r) -> std::optional<StandInService::Answer> {
            if (r.path.endsWith(QStringLiteral("general/getAll")) && r.json().value("useModel", Json("")) == "Media")
                return StandInService::Answer::json(mediaPages.isEmpty() ? page(Json::array(), false) : mediaPages.takeFirst());
            return std::nullopt;
        });
    }

    void openMedia(const QString& id = QStringLiteral("p1"), const QString& name = QStringLiteral("Harpreet Kaur"))
    {
        // Counted before navigating, since lists() holds the requests of the whole session and a
        // test may open the page twice.
        const int before = int(lists().size());
        s.d->go(mediaRoute, childArguments(id, name));
        QVERIFY(s.reach(mediaRoute));
        // Waits for one new list request and for its loading to end. Checking isLoadingTab1()
        // alone could pass before the request has been sent.
        QVERIFY(s.d->waitFor([&] { return mediaPage() && lists().size() == before + 1 && !mediaPage()->isLoadingTab1(); }));
    }

private slots:
    // QtTest calls this after each test function and data row, failed ones included. A warning
    // collected during the session fails the test even when its own checks passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The first page's body; entries of one day at other times of day join
    // its group, also when the day runs on into the next page.
    void mediaDayGroupsAcrossPages()
    {
        QVERIFY(s.start());
        serveMedia();
        // Entries a and b share 12 June at different times. Entry c closes the first page on 11
        // June and d opens the second on the same day, so d must join c's group instead of
        // starting another.
        mediaPages = {page(Json::array({media("a", "2024-06-12T00:00:00.000Z"), media("b", "2024-06-12T09:30:00.000Z"),
                                          media("c", "2024-06-11T00:00:00.000Z")}),
                          true),
            page(Json::array({media("d", "2024-06-11T18:45:00.000Z"), media("e", "2024-06-10T07:00:00.000Z")}), false)};
        openMedia();
        QCOMPARE(gs().mediaEntryType(), QStringLiteral("Writing"));
        QCOMPARE(mediaPage()->tab1Title(), QStringLiteral("Harpreet Kaur's Media"));
        const Json first = lists().last();
        QCOMPARE(keysOf(first), (QStringList{"useModel", "useSort", "useMessage", "useWhere", "useLimit", "usePage"}));
        // Newest media day first, then newest created, 20 entries a page, limited to this patient,
        // the current category and status 1.
        QCOMPARE(dump(first),
            dump(Json{{"useModel", "Media"}, {"useSort", {{"mediaDate", -1}, {"createdAt", -1}}},
                {"useMessage", "Harpreet Kaur's Media"}, {"useWhere", {{"patientId", "p1"}, {"entryType", "Writing"}, {"status", 1}}},
                {"useLimit", 20}, {"usePage", 1}}));
        QCOMPARE(groupsOf(mediaPage()), (QStringList{"2024-06-12: a,b", "2024-06-11: c"}));

        // The argument is the tab index. The next page is added to the groups already held, which
        // is why a, b and c are still there below.
        mediaPage()->loadMore(0);
        QVERIFY(s.d->waitFor([&] { return lists().size() == 2 && !mediaPage()->isLoadingTab1(); }));
        QCOMPARE(lists().last().at("usePage"), 2);
        QCOMPARE(groupsOf(mediaPage()), (QStringList{"2024-06-12: a,b", "2024-06-11: c,d", "2024-06-10: e"}));
        QVERIFY(!mediaPage()->tab1MoreData());
        // The view shows every day, titled as the row reads it.
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("mediaDay2")); }));
        QCOMPARE(s.d->item(QStringLiteral("mediaDayTitle1"))->property("text").toString(), QStringLiteral("11-Jun-2024"));
        // Names are built from the group and the position in it: 1_1 is the second entry of 11
        // June, which is d from the second page.
        QVERIFY(s.visible(QStringLiteral("mediaItem1_1")));
    }

    // The category is app-wide: chosen for one patient, it is the one shown
    // for the next; a patient without media of it shows the chips and the
    // empty panel.
    void categoryOutlivesScreen()
    {
        // mediaPages stays empty here, so every media list is answered with an empty last page.
        QVERIFY(s.start());
        serveMedia();
        openMedia();
        const QVariantList chips = mediaPage()->mediaCategories();
        QCOMPARE(chips.size(), 3);
        QCOMPARE(chips.at(0).toMap().value("label").toString(), QStringLiteral("Writing Pad"));
        QCOMPARE(chips.at(2).toMap().value("label").toString(), QStringLiteral("After"));
        // A chip does two things: it changes the app-wide category and loads the list again from
        // page 1 with the new entryType.
        QVERIFY(s.d->click(QStringLiteral("mediaChipAfter")));
        QVERIFY(s.d->waitFor([&] { return lists().size() == 2 && !mediaPage()->isLoadingTab1(); }));
        QCOMPARE(lists().last().at("useWhere").at("entryType"), "After");
        QCOMPARE(lists().last().at("usePage"), 1);
        QVERIFY(s.visible(QStringLiteral("emptyTab0")));
        QVERIFY(s.visible(QStringLiteral("mediaChipWriting")));

        QVERIFY(s.d->click(QStringLiteral("patientBackButton")));
        QVERIFY(s.reach(base));
        // A different patient, so the category cannot have come from the first one's page. The
        // request must already carry After when the page opens, without another click.
        openMedia(QStringLiteral("p2"), QStringLiteral("Manjit Singh Gill"));
        QCOMPARE(gs().mediaEntryType(), QStringLiteral("After"));
        QCOMPARE(dump(lists().last().at("useWhere")), dump(Json{{"patientId", "p2"}, {"entryType", "After"}, {"status", 1}}));
    }

    // The save: a picture is required; a new entry is inserted, an edited one
    // updated (keeping its stored picture); back on the media page with the
    // service's message.
    void mediaSave_data()
    {
        // The mode picks the button that opens the form, and the picture decides what happens to
        // the image before saving. An empty path means the save must be refused, and then data is
        // not looked at.
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("picture"); // "" none, "keep" the stored one, else a new upload
        QTest::addColumn<QString>("path");    // "" nothing sent
        QTest::addColumn<QString>("data");
        QTest::newRow("new without picture") << "NEW" << "" << "" << "";
        QTest::newRow("new") << "NEW" << "up-1.png" << "general/insertOne"
                             << dump(Json{{"profileImage", "up-1.png"}, {"patientId", "p1"}, {"entryType", "Writing"},
                                    {"mediaDate", "2024-05-02"}, {"remarks", "Page 2"}});
        // The stored time of 10:15 is gone from the expected entry: the form holds a calendar day
        // and sends it back as 2024-06-12.
        QTest::newRow("edit keeps picture") << "EDIT" << "keep" << "general/updateOne"
                                            << dump(Json{{"profileImage", "a.png"}, {"patientId", "p1"}, {"entryType", "Writing"},
                                                   {"mediaDate", "2024-06-12"}, {"remarks", "Page 2"}});
        QTest::newRow("edit with picture removed") << "EDIT" << "" << "" << "";
    }

    void mediaSave()
    {
        QFETCH(QString, mode);
        QFETCH(QString, picture);
        QFETCH(QString, path);
        QFETCH(QString, data);
        QVERIFY(s.start());
        serveMedia();
        mediaPages = {page(Json::array({media("a", "2024-06-12T10:15:00.000Z", "Page 1")}), false)};
        openMedia();
        const bool edit = mode == QLatin1String("EDIT");
        // The suffix 0_0 is the first entry of the first day, the single one served above.
        if (edit)
            QVERIFY(s.d->click(QStringLiteral("editMedia0_0")));
        else
            QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(base + QStringLiteral("/v2-common-area")));
        QCOMPARE(s.d->item(QStringLiteral("formPageTitle"))->property("text").toString(),
            QString(edit ? "Edit" : "New") + QStringLiteral(" Harpreet Kaur's Media [Writing]"));
        // The image state is kept apart from the form's values, so the picture is set through
        // ImageUploader while remarks and date go through form().
        ImageUploadState* image = mediaPage()->imageUpload();
        QCOMPARE(image->firstImageName(), edit ? QStringLiteral("a.png") : QString());
        // The stored day, whatever the time of day.
        QCOMPARE(mediaPage()->form()->value("mediaDate").toString(), edit ? QStringLiteral("2024-06-12") : DateTimeHandler::todayDate());
        // For a new entry there is nothing to remove and the state stays empty. For an edit this
        // takes away a.png, and both cases must end in the same refusal.
        if (picture.isEmpty())
            ImageUploader::removeImage(image);
        else if (picture != QLatin1String("keep"))
            ImageUploader::_updateControllerImage(image, picture);
        // Left alone for an edit, so that the date in the saved entry shows the stored day
        // surviving the form.
        if (!edit)
            mediaPage()->form()->setValue("mediaDate", QStringLiteral("2024-05-02"));
        mediaPage()->form()->setValue("remarks", QStringLiteral("Page 2"));
        // Both answers are prepared whichever mode runs. Their messages differ, so the toast
        // checked at the end also tells which of the two calls was made.
        s.script(QStringLiteral("general/insertOne"), Answer::json(Json{{"message", "Media Info added successfully"}}));
        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Media Info updated successfully"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));

        if (path.isEmpty()) {
            QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Media File is Required")); }));
            // The toast alone does not prove that nothing was sent, so a request that comes late
            // gets 100 ms to show up before the bodies are checked.
            QTest::qWait(100);
            QVERIFY(s.bodies(QStringLiteral("general/insertOne")).isEmpty());
            QVERIFY(s.bodies(QStringLiteral("general/updateOne")).isEmpty());
            QCOMPARE(s.route(), base + QStringLiteral("/v2-common-area"));
            QVERIFY(!gs().isSaving());
            return;
        }
        // The program returns to the media page after the save, so reaching it first ensures that
        // the request is there to be read.
        QVERIFY(s.reach(mediaRoute));
        const Json body = s.bodies(path).last();
        // A copy of the last list body, then the entry.
        QStringList keys{"useModel", "useSort", "useMessage", "useWhere", "useLimit", "usePage", "useData"};
        // Only an update names its target: useUpdateWhere is the plain id "a", added after
        // useData.
        if (edit)
            keys << "useUpdateWhere";
        QCOMPARE(keysOf(body), keys);
        QCOMPARE(dump(body.at("useData")), data);
        if (edit)
            QCOMPARE(body.at("useUpdateWhere"), "a");
        QVERIFY(s.toasts.contains(edit ? QStringLiteral("Media Info updated successfully") : QStringLiteral("Media Info added successfully")));
        QVERIFY(!gs().isSaving());
        // Back with the patient: the media page loads again.
        QVERIFY(s.d->waitFor([&] { return mediaPage() && mediaPage()->patientId() == QLatin1String("p1"); }));
    }

    // The history's body and rows: "Doctor" for an unknown prescriber, the
    // six vitals chips when any is recorded, the repeat and review marks.
    void historyRows()
    {
        QVERIFY(s.start());
        // The new doctor is appended to the existing list and copied from the current staff
        // member, so the other fields hold usable values and only id and name differ.
        QList<BizStaff> staff = gs().bizStaffList();
        BizStaff doctor = gs().currentStaff().value();
        doctor.id = QStringLiteral("staff-1");
        doctor.staffName = QStringLiteral("Dr. Meera Joshi");
        staff.append(doctor);
        gs().setBizStaffList(staff);
        const QString today = DateTimeHandler::todayDate();
        // The three visits cover a prescriber who is on the staff list, an id that is not on it,
        // and an empty id. The first is dated today so that its day count is 0.
        const Json docs = Json::array({visit("v1", today, "REPEAT", "staff-1", vitals("61 kg")),
            visit("v2", QStringLiteral("2024-01-05"), "PLANNED", "gone-9", vitals("", "")),
            visit("v3", QStringLiteral("2024-01-01"), "DIRECT", "", vitals("58 kg", "120/80"))});
        s.script(QStringLiteral("general/getAll"), Answer::json(page(docs, false, "Timeline Info")));
        s.d->go(historyRoute, childArguments(QStringLiteral("p1"), QStringLiteral("Harpreet Kaur")));
        QVERIFY(s.reach(historyRoute));
        QVERIFY(s.d->waitFor([&] { return historyPage() && historyPage()->tab1Data()->count() == 3; }));
        QCOMPARE(historyPage()->tab1Title(), QStringLiteral("Harpreet Kaur's Timeline"));
        // Only checked-out visits are asked for, newest first, and the limit of 2000 is far above
        // the 20 of the media list.
        QCOMPARE(dump(s.bodies(QStringLiteral("general/getAll")).last()),
            dump(Json{{"useModel", "Prescription"}, {"useSort", {{"appDate", -1}}}, {"useMessage", "Timeline Info"},
                {"useWhere", {{"patientId", "p1"}, {"status", 1}, {"appStatus", "CHECKOUT"}}}, {"useLimit", 2000},
                {"usePage", 1}}));

        const QVariantMap repeat = historyPage()->visitRow(0);
        QCOMPARE(repeat.value("prescriber").toString(), QStringLiteral("Dr. Meera Joshi"));
        QCOMPARE(repeat.value("daysCount").toInt(), 0);
        QCOMPARE(repeat.value("entryType").toString(), QStringLiteral("REPEAT"));
        QVERIFY(repeat.value("isRepeat").toBool());
        // One recorded value is enough for all six chips, and the ones without a value keep their
        // label with nothing after it.
        QCOMPARE(repeat.value("vitals").toStringList(),
            (QStringList{"Weight: 61 kg", "Height: ", "BP: ", "SpO2: ", "Pulse: ", "Temp: "}));
        const QVariantMap gone = historyPage()->visitRow(1);
        QCOMPARE(gone.value("prescriber").toString() + " | " + gone.value("daysText").toString(),
            QStringLiteral("Doctor | 15 Days Medicine"));
        // With no value recorded the list is empty, not six bare labels.
        QVERIFY(gone.value("vitals").toStringList().isEmpty());
        QVERIFY(gone.value("isReviewOnly").toBool());
        QCOMPARE(gone.value("month").toString() + " - " + gone.value("year").toString(), QStringLiteral("Jan - 2024"));
        QCOMPARE(historyPage()->visitRow(2).value("prescriber").toString(), QStringLiteral("Doctor"));
        // Chips keep a fixed order, so BP is at index 2 whichever values are filled.
        QCOMPARE(historyPage()->visitRow(2).value("vitals").toStringList().at(2), QStringLiteral("BP: 120/80"));

        // As drawn.
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("visitRow2")); }));
        QVERIFY(s.visible(QStringLiteral("printPill")));
        // Compared with the first row's text: the prescriber's name joined to the 15 medicine
        // days.
        QCOMPARE(s.d->item(QStringLiteral("visitPrescriber"))->property("text").toString(),
            QStringLiteral("Dr. Meera Joshi | 15 Days Medicine"));
    }

    // "Modify" only with "allow_prescription_edit" true; it opens the
    // other-prescription screen for the visit, to come back here.
    void modifyRight_data()
    {
        QTest::addColumn<int>("right"); // -1 absent, 0 false, 1 true
        QTest::newRow("absent") << -1;
        QTest::newRow("false") << 0;
        QTest::newRow("true") << 1;
    }

    void modifyRight()
    {
        QFETCH(int, right);
        QVERIFY(s.start());
        BizStaff me = gs().currentStaff().value();
        // Erased first, so that a value already held by the staff record cannot decide the case.
        // With -1 the key stays absent, which is a different case from a stored false.
        me.accessLevel.activityControls.erase("allow_prescription_edit");
        if (right >= 0)
            me.accessLevel.activityControls["allow_prescription_edit"] = right == 1;
        gs().setCurrentStaff(me);
        s.script(QStringLiteral("general/getAll"),
            Answer::json(page(Json::array({visit("v7", QStringLiteral("2024-02-01"), "PLANNED", "", vitals(""))}), false, "Timeline Info")));
        s.d->go(historyRoute, childArguments(QStringLiteral("p1"), QStringLiteral("Harpreet Kaur")));
        QVERIFY(s.d->waitFor([&] { return historyPage() && historyPage()->tab1Data()->count() == 1; }));
        // These arguments carry the way back: callBack is the route with its tab, and
        // parentCallback holds what this page itself was opened with. Without useProfileData in
        // there, coming back would end at the v2 home.
        const QVariantMap expected = historyPage()->modifyArguments(0);
        QCOMPARE(expected.value("callBack").toString(), historyRoute + "?tab=0");
        QCOMPARE(expected.value("initiator").toString(), QStringLiteral("/patient-prescriptions"));
        QCOMPARE(expected.value("patientId").toString(), QStringLiteral("p1"));
        QCOMPARE(expected.value("appointId").toString(), QStringLiteral("v7"));
        const QVariantMap back = expected.value("parentCallback").toMap();
        QCOMPARE(back.value("parentBase").toString(), base);
        QCOMPARE(back.value("parentTab").toInt(), 0);
        QVERIFY(back.contains("useProfileData"));

        // The correction screen stays on its first request.
        s.script(QStringLiteral("customize/updateCabinVisit"), Answer::stalled());
        // The button is there whatever the right is. The right is tested on the click, so the
        // refusal shows as a toast.
        QVERIFY(s.d->waitForItem(QStringLiteral("modifyButton0")));
        QVERIFY(s.d->click(QStringLiteral("modifyButton0")));
        if (right == 1) {
            QVERIFY(s.reach(base + QStringLiteral("/other-prescription")));
            QVERIFY(s.d->waitFor([&] { return !s.bodies(QStringLiteral("customize/updateCabinVisit")).isEmpty(); }));
            QCOMPARE(s.bodies(QStringLiteral("customize/updateCabinVisit")).last().at("appointId"), "v7");
            return;
        }
        // An absent right is treated like false: the toast appears and the route stays on the
        // history page.
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Limited Access!")); }));
        QCOMPARE(s.route(), historyRoute);
    }

    // Opened without its arguments, either page goes to the v2 home.
    void missingArgumentsGoHome()
    {
        QVERIFY(s.start());
        for (const QString& route : {mediaRoute, historyRoute}) {
            QVariantMap args = childArguments(QStringLiteral("p1"), QStringLiteral("Harpreet Kaur"));
            // parentBase and parentTab are still passed, so the missing patient alone causes the
            // redirect.
            args.remove("useProfileData");
            s.d->go(route, args);
            QVERIFY(s.reach(QStringLiteral("/v2-dashboard/v2-home")));
        }
    }
};

#include "TestMain.h"
// The test class is declared in a .cpp file, so the moc output has to be included here, after the
// class definition, for its Q_OBJECT code to be compiled.
QUELVO_TEST_MAIN(TstPatientPages)
#include "tst_patient_pages.moc"
