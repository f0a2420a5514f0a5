// The v1 app-wide state from construction through the initial load: its
// initial values and constant lists, the requests of the load (bodies and
// order), what the six shared lists and the business record become, and the
// load's failures.
#include "ScreenDriver.h"
#include "TaskRunner.h"
#include "V1StandIn.h"

#include "crash/CrashReporter.h"
#include "dynamicFiles/globalStateController.h"
#include "lockedFiles/dateTimeHandler.h"
#include "lockedFiles/storageHelper.h"
#include "v1/dynamicFiles/globalController.h"

#include <QtTest>

using json::Json;

namespace {

// Reads one field from each map of a list, in list order. A row without the key gives an empty
// string instead of being skipped, so the length still shows the row count and a missing field
// makes the comparison fail.
QStringList values(const QVariantList& items, const char* key = "value")
{
    QStringList out;
    for (const QVariant& item : items)
        out.append(item.toMap().value(QLatin1String(key)).toString());
    return out;
}

// Looks at the top level only. Grouped entries such as those under "master" need a second call
// with their children list.
QStringList keysOf(const QList<ConnectedScreen>& entries)
{
    QStringList out;
    for (const ConnectedScreen& e : entries)
        out.append(e.key);
    return out;
}

// Starts from a complete staff record, so the fields a test does not care about still read. The
// activity rights are replaced as a whole, not merged: passing Json::object() means that no right
// is present, which is a different case from a right set to false.
Json staffDoc(const char* id, const char* name, const Json& activity)
{
    Json s = V1StandIn::fixture(QStringLiteral("admin_staff.json"))["data"];
    s["_id"] = id;
    s["staffName"] = name;
    s["accessLevel"]["activityControls"] = activity;
    return s;
}

// The template is the first document of the list at index 4, the same index the medicine test
// writes to with listDocs(4). Only the four fields that decide the sorting into lists and the
// search text are replaced.
Json medicine(const char* id, const char* type, const char* name, const char* abbreviation)
{
    Json m = V1StandIn::fixture(QStringLiteral("shared_lists.json"))["data"][4]["data"]["docs"][0];
    m["_id"] = id;
    m["valueType"] = type;
    m["valueName"] = name;
    m["cabinDataAbbreviation"] = abbreviation;
    return m;
}

} // namespace

// Each test function gets its own service and its own running shell: init builds both and cleanup
// takes them down. A test first shapes the answers through v1, then runs the load and looks at the
// state and at the recorded requests.
class TstV1Load : public QObject {
    Q_OBJECT
    std::unique_ptr<V1StandIn> v1;
    // Declared after v1 and therefore destroyed before it, the same order that cleanup keeps by
    // hand.
    std::unique_ptr<ScreenDriver> d;

    // Looked up through the running shell on each call, so it can be used only between init and
    // cleanup.
    v1::GlobalController& gc() { return *d->host().locator().find<v1::GlobalController>(); }
    GlobalStateController& gs() { return *d->host().locator().find<GlobalStateController>(); }

    // Runs the initial load to its end. The result is true only if the task finished, did not
    // fail, and returned a value that is true; the value is read last because it may be absent.
    // False covers each of the other outcomes, so the failure tests also check flags and requests
    // to tell what happened.
    bool load()
    {
        auto r = testsupport::runTask(gc().fetchInitData());
        return r.finished && !r.failed() && r.value && *r.value;
    }

private slots:
    // The service has to be up before the shell that sends requests to it. A failed check leaves
    // init early, and Qt Test then skips the test function.
    void init()
    {
        v1 = std::make_unique<V1StandIn>();
        QVERIFY(v1->start());
        d = std::make_unique<ScreenDriver>(setUpV1Shell, QStringLiteral("/splash"));
        QVERIFY(d->isRunning());
        v1->signIn();
    }

    // The warnings are read from the driver, so they are checked before it is reset. The driver
    // then goes before the service, so the shell does not outlive the service it talks to.
    void cleanup()
    {
        // The driver is still null when init stopped at the start of the service.
        if (d)
            QUELVO_VERIFY_NO_WARNINGS(*d);
        d.reset();
        v1.reset();
    }

    // No load runs here, so the values seen are the ones the state has right after construction.
    void startsBusyWithMenuDefinitionAndConstantLists()
    {
        v1::GlobalController& c = gc();
        const QString today = DateTimeHandler::todayDate();
        // Both flags start raised. A view that appears before the first load therefore shows a
        // busy state rather than empty lists; a successful load lowers the loading flag.
        QVERIFY(c.isSaving());
        QVERIFY(c.isLoading());
        QVERIFY(!c.isLimitedDisplay());
        QVERIFY(!c.isPrescriber());
        QVERIFY(!c.currentStaff());
        QVERIFY(!c.businessInfo());
        QCOMPARE(c.whatsAppBalance(), qint64(0));
        QVERIFY(c.topMenu().isEmpty());
        QCOMPARE(c.medicinePatientValueType(), QStringLiteral("CABIN MEDICINE"));
        for (const QString& date : {c.opdRegisterFromDate(), c.clinicPrintToDate(), c.registerFromDate(),
                 c.clinicOpdToDate(), c.tentativeFromDate(), c.tentativeToDate()})
            QCOMPARE(date, today);
        QVERIFY(c.registerDateFilter().isEmpty());

        // The definition: 5 top entries, 8 side entries, "Master" grouping 5.
        QCOMPARE(keysOf(c.menuDefinition()),
            QStringList({"home", "registerEnquiry", "clinicOpd", "clinicPayment", "clinicPharmacy", "cabin", "clinicPrint",
                "opdRegister", "tentativeFollowUps", "materiaMedica", "generalNotes", "clipboardManager", "master"}));
        const ConnectedScreen& master = c.menuDefinition().last();
        // An empty route marks an entry that only groups others; the routes are on its children.
        QVERIFY(master.route.isEmpty());
        QCOMPARE(keysOf(master.children),
            QStringList({"chronicSeries", "medicinePatient", "packPayments", "loginControls", "bizSettings"}));
        // Key, title and route need not resemble each other: "packPayments" is shown as "Calendar
        // & Payment". Code that looks for an entry has to go by the key.
        QCOMPARE(master.children.at(2).title, QStringLiteral("Calendar & Payment"));
        QCOMPARE(master.children.at(2).route, QStringLiteral("/pack-payments"));
        QCOMPARE(c.menuDefinition().at(1).route, QStringLiteral("/register-enquiry"));
        // The definition carries no rights. Refusals are applied to the menus built from it during
        // the load.
        for (const ConnectedScreen& e : c.menuDefinition())
            QVERIFY(e.enabled);

        // Read by property name, as views do. A renamed property would give an invalid QVariant,
        // hence an empty list, and the comparison would fail.
        QCOMPARE(values(c.property("registrationTypeDropdown").toList()), QStringList({"NEW", "OLD"}));
        QCOMPARE(values(c.property("patientTypeDropdown").toList()),
            QStringList({"ACUTE", "BASIC CHRONIC", "ADVANCE CHRONIC", "NRI"}));
        QCOMPARE(values(c.property("entryStatusOptions").toList(), "label"),
            QStringList({"FULL DAY", "HALF DAY", "OFF DAY"}));
        QCOMPARE(values(c.property("valueTypeDropdown").toList()),
            QStringList({"CABIN MEDICINE", "CABIN POSOLOGY", "SACHIT POSOLOGY", "VIAL REPETITION"}));
        QCOMPARE(values(c.property("searchPatternDropdown").toList()),
            QStringList({"regNo", "memberContact", "memberName", "whatsAppContact", "memberEmail", "memberFavourName"}));
        QCOMPARE(values(c.property("searchPatternDropdown").toList(), "text").at(5), QStringLiteral("Favour Name"));
    }

    // Plants old values, runs one load, then checks in turn the requests, the values that were
    // reset or kept, the staff member with the menus, the six lists, and the business record.
    void loadSendsItsRequestsAndFillsTheState()
    {
        v1::GlobalController& c = gc();
        // Each planted value differs from what a fresh state holds, so the checks below can tell a
        // reset from a value that was left alone: the register date moves to today and the side
        // key is cleared, while the tentative date and the prescriber filter stay.
        c.setRegisterFromDate(QStringLiteral("2020-01-01"));
        c.setTentativeFromDate(QStringLiteral("2020-01-01"));
        c.setRegisterPrescriberFilter(QStringLiteral("65a1f0c2e4b0a1b2c3d4b001"));
        c.setSelectedSideKey(QStringLiteral("cabin"));
        // An emptied marker, so that finding today in it afterwards can only be the work of the
        // load.
        gs().setSyncDate(QString());

        QVERIFY(load());
        const QString today = DateTimeHandler::todayDate();

        // The staff member, then the shared lists and the business record.
        QCOMPARE(v1->getOneBodies("AdminStaff").size(), 1);
        // The whole text is compared, so an additional condition or field in the body fails the
        // test as well.
        QCOMPARE(json::write(v1->getOneBodies("AdminStaff").first()),
            std::string("{\"useModel\":\"AdminStaff\",\"useWhere\":{\"_id\":\"65a1f0c2e4b0a1b2c3d4b001\"}}"));
        const auto lists = v1->requests("common/getMultipleAll");
        QCOMPARE(lists.size(), 1);
        // The order of the six queries is also the order of the answers: listDocs(2) is the staff
        // list, listDocs(3) the calendar and listDocs(4) the medicines. Moving a query here would
        // shift those indices in the other tests. The calendar is the only list that starts at
        // today and has a limit.
        const std::string sixBodies =
            "{\"useData\":["
            "{\"useModel\":\"PaymentMethod\",\"useWhere\":{\"status\":1},\"useSort\":\"methodName\"},"
            "{\"useModel\":\"PatientCategory\",\"useWhere\":{\"status\":1},\"useSort\":\"categoryName\"},"
            "{\"useModel\":\"AdminStaff\",\"useWhere\":{\"status\":1},\"useSort\":\"staffName\"},"
            "{\"useModel\":\"ClinicCalendar\",\"useWhere\":{\"$and\":[{\"entryDate\":{\"$gte\":\"" + today.toStdString()
            + "\"}},{\"status\":1}]},\"useSort\":\"entryDate\",\"useLimit\":300},"
              "{\"useModel\":\"MedicineInfo\",\"useWhere\":{\"status\":1},\"useSort\":\"valueName\"},"
              "{\"useModel\":\"Clipboard\",\"useWhere\":{\"status\":1},\"useSort\":\"clipTitle\"}]}";
        QCOMPARE(lists.first().bodyText().toStdString(), sixBodies);
        QCOMPARE(json::write(v1->getOneBodies("BusinessInfo").first()),
            std::string("{\"useModel\":\"BusinessInfo\",\"useWhere\":{\"status\":1},\"useMessage\":\"Business Info\"}"));
        const auto all = v1->service.requests();
        // A request outside these three groups would make the total larger than the sum, so this
        // shows that the load asks for nothing else.
        QCOMPARE(v1->getOneBodies("AdminStaff").size() + lists.size() + v1->getOneBodies("BusinessInfo").size(),
            qsizetype(all.size()));
        QVERIFY(all.first().bodyText().contains("AdminStaff")); // the staff member comes first
        // The scheme with its space is 7 characters long. A request without the header yields an
        // empty array and fails the comparison.
        for (const auto& r : all)
            QCOMPARE(r.header("authorization").value_or(QByteArray()).left(7), QByteArray("Bearer "));

        // Day marker and the eight reset dates move to today; the rest stays.
        QCOMPARE(gs().syncDate(), today);
        QCOMPARE(c.registerFromDate(), today);
        QCOMPARE(c.tentativeFromDate(), QStringLiteral("2020-01-01"));
        QCOMPARE(c.registerPrescriberFilter(), QStringLiteral("65a1f0c2e4b0a1b2c3d4b001"));
        QVERIFY(c.selectedSideKey().isEmpty());

        // Staff member, rights, menus.
        QVERIFY(c.currentStaff());
        QCOMPARE(c.currentStaff()->id, V1StandIn::staffId);
        QVERIFY(c.isPrescriber());
        QCOMPARE(c.topMenu().size(), 5);
        // The check is for the key, so even an empty password field in the map handed to views
        // would fail.
        QVERIFY(!c.property("currentStaff").toMap().contains("staffPassword"));

        // The six lists.
        QVERIFY(!c.isLoading());
        // The payment methods are held in three forms that have to agree: dropdown rows, records
        // and a list model.
        QCOMPARE(values(c.property("paymentMethodDropdown").toList(), "text"), QStringList({"Cash", "UPI"}));
        QCOMPARE(c.paymentMethods().size(), 2);
        QCOMPARE(c.paymentMethodList()->count(), 2);
        QCOMPARE(values(c.property("patientCategoryDropdown").toList(), "text"), QStringList({"General", "Senior citizen"}));
        QCOMPARE(c.staffRecords().size(), 2);
        // Two staff records are loaded but one is a prescriber. The filter puts "All" with an
        // empty value in front, meaning no restriction; the plain prescriber dropdown has no such
        // row.
        QCOMPARE(values(c.property("prescriberFilterDropdown").toList(), "text"), QStringList({"All", "Dr. Anil Mehra"}));
        QCOMPARE(values(c.property("prescriberFilterDropdown").toList()).first(), QString());
        QCOMPARE(values(c.property("prescriberDropdown").toList()), QStringList({"65a1f0c2e4b0a1b2c3d4b001"}));
        QCOMPARE(c.calendarEntries().size(), 3);
        QCOMPARE(c.clipboards().size(), 2);
        QCOMPARE(c.clipboardList()->value(0, "clipTitle").toString(), QStringLiteral("Welcome"));
        QCOMPARE(c.cabinMedicineOptions().size(), 1);
        QCOMPARE(c.cabinPosologyDropdown().size(), 1);

        // Business record, balance, shared board; "init" opens no notice.
        QVERIFY(c.businessInfo());
        QCOMPARE(c.whatsAppBalance(), qint64(1450));
        QVERIFY(c.isSharedBoardEnabled());
        // The final line break of a Delta document ends its last paragraph.
        QCOMPARE(c.sharedBoardController()->toPlainText(), QStringLiteral("Stock check on Monday"));
        QCOMPARE(c.property("businessInfo").toMap().value("businessName").toString(), QStringLiteral("Shanti Homoeo Clinic"));
        // The three calendar entries are few enough to queue a notice, so it is the dialog that
        // stays away here, not the notice.
        QVERIFY(!d->item("v1NoticeOkay"));
    }

    // The notice is due below 200 entries, so 199 and 200 sit on either side of the limit. An
    // empty calendar counts as too short, and 300 is the most the calendar query asks for.
    void calendarNotice_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("notice");
        QTest::newRow("none") << 0 << true;
        QTest::newRow("199") << 199 << true;
        QTest::newRow("200") << 200 << false;
        QTest::newRow("300") << 300 << false;
    }

    // The queue is emptied by the full load, not by the reading of the lists: fetchRecords called
    // alone after a load adds a second notice, which the dialog tests rely on.
    void calendarNotice()
    {
        QFETCH(int, entries);
        QFETCH(bool, notice);
        v1->setCalendarEntries(entries);
        QVERIFY(load());
        QCOMPARE(gc().calendarEntries().size(), entries);
        const QVariantList queue = gc().warningQueueVariant();
        QCOMPARE(queue.size(), notice ? 1 : 0);
        if (notice)
            QCOMPARE(queue.first().toMap().value("message").toString(), QStringLiteral("Holiday Calendar Update is Required"));

        // Each load starts the queue afresh: one notice per load at most.
        QVERIFY(load());
        QCOMPARE(gc().warningQueue().size(), notice ? 1 : 0);
    }

    void prescribersAndMedicineValues()
    {
        // A reference into the service's answers. Assigning to it changes what the next load
        // receives, which is used again for the second load below.
        Json& staff = v1->listDocs(2);
        // Only an explicit true makes a prescriber: s1 and s4 qualify, s2 has no such right and s3
        // has it refused. This is stricter than the add, edit and delete rights, where absence
        // grants. The refused add_data of s4 has no influence.
        staff = Json::array({
            staffDoc("s1", "Dr. Mehra", Json{{"allow_prescription", true}}),
            staffDoc("s2", "Reception", Json::object()),
            staffDoc("s3", "Dr. Off", Json{{"allow_prescription", false}}),
            staffDoc("s4", "Dr. Kaur", Json{{"allow_prescription", true}, {"add_data", false}}),
        });
        // Types are matched exactly, including case. Of seven records m1 and m7 become cabin
        // medicines, m2, m3 and m4 go to one list each, and m5 (lower case) and m6 (another type)
        // end up in none of the four.
        v1->listDocs(4) = Json::array({
            medicine("m1", "CABIN MEDICINE", "Arnica", "ARN"),
            medicine("m2", "CABIN POSOLOGY", "4 pills TDS", "4-TDS"),
            medicine("m3", "SACHIT POSOLOGY", "1 sachet OD", "S-OD"),
            medicine("m4", "VIAL REPETITION", "Weekly", "W"),
            medicine("m5", "cabin medicine", "Belladonna", "BELL"),
            medicine("m6", "POTENCY", "200C", "200"),
            medicine("m7", "CABIN MEDICINE", "Bryonia", ""),
        });
        QVERIFY(load());
        v1::GlobalController& c = gc();
        QCOMPARE(values(c.property("prescriberDropdown").toList()), QStringList({"s1", "s4"}));
        QCOMPARE(values(c.property("prescriberFilterDropdown").toList()), QStringList({"", "s1", "s4"}));
        QCOMPARE(values(c.property("prescriberFilterDropdown").toList(), "text"), QStringList({"All", "Dr. Mehra", "Dr. Kaur"}));

        QCOMPARE(c.cabinMedicineOptions().size(), 2);
        const SearchableDropDown& arnica = c.cabinMedicineOptions().first();
        QCOMPARE(arnica.id, QStringLiteral("m1"));
        // The search key is the name followed directly by the abbreviation, in lower case:
        // "Arnica" and "ARN" give "arnicaarn". With an empty abbreviation the name stands alone,
        // as "bryonia" below.
        QCOMPARE(arnica.searchKey, QStringLiteral("arnicaarn"));
        QCOMPARE(arnica.label, QStringLiteral("Arnica"));
        QCOMPARE(arnica.extraText, QStringLiteral("ARN"));
        QCOMPARE(c.cabinMedicineOptions().at(1).searchKey, QStringLiteral("bryonia"));
        QCOMPARE(values(c.property("cabinPosologyDropdown").toList()), QStringList({"m2"}));
        QCOMPARE(values(c.property("sachitPosologyDropdown").toList(), "text"), QStringList({"1 sachet OD"}));
        QCOMPARE(values(c.property("vialRepetitionDropdown").toList()), QStringList({"m4"}));
        QCOMPARE(c.property("cabinMedicineOptions").toList().size(), 2);

        // No prescriber at all: the filter still offers "All".
        staff = Json::array({staffDoc("s2", "Reception", Json::object())});
        QVERIFY(load());
        QCOMPARE(values(c.property("prescriberFilterDropdown").toList(), "text"), QStringList({"All"}));
        QVERIFY(c.prescriberDropdown().isEmpty());
    }

    // Four ways for the load to end before the shared lists are requested: no usable answer, an
    // unreadable record, no sign-in to send, and rights that cannot be turned into menus.
    void staffStepFailuresEndTheLoad_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("request refused") << 0;
        QTest::newRow("record does not read") << 1;
        QTest::newRow("no token") << 2;
        QTest::newRow("page right not a bool") << 3;
    }

    void staffStepFailuresEndTheLoad()
    {
        QFETCH(int, kind);
        switch (kind) {
        case 0:
            v1->failure = {QStringLiteral("common/getOne"),
                StandInService::Answer::json(Json{{"message", "NotAcceptableError: staff blocked"}}, 406)};
            break;
        case 1:
            // The name is required: without it the whole staff record is rejected.
            v1->staff["data"].erase("staffName");
            break;
        case 2:
            // The sign-in is kept in the main store, so emptying that store leaves the load
            // without a token.
            StorageHelper::eraseAll(StorageHelper::mainStoreName);
            break;
        case 3:
            // The staff record itself still reads; the text "yes" fails when the menus are built.
            // Activity rights behave differently: there a value that is no bool counts as a
            // refusal.
            v1->pageControls() = Json{{"cabin", "yes"}};
            break;
        }
        QVERIFY(!load());
        // The flag stays raised, since the lists were not filled.
        QVERIFY(gc().isLoading());
        // Nothing past the staff step was asked for, except after the menus.
        QCOMPARE(v1->requests("common/getMultipleAll").isEmpty(), true);
        QCOMPARE(gs().syncDate(), DateTimeHandler::todayDate());
        d->host().toasts().closeAll();
        // These failures are expected to leave warnings, which would otherwise fail the check in
        // cleanup.
        d->clearWarnings();
    }

    // A shared list that does not read must not leave the v1 frame behind its
    // progress indicator: the load answers false (the splash offers its way
    // on), the other lists are in place, and a later load that gets good data
    // lowers the loading flag.
    void sharedListFailureFailsTheLoadAndALaterLoadRecovers()
    {
        // Index 3 is the calendar. One entry without its status makes the whole list unreadable,
        // so none of its entries is taken over, not even the intact ones.
        v1->listDocs(3)[0].erase("entryStatus");
        // The spy records only what is emitted after its construction, so it has to exist before
        // the load.
        QSignalSpy reports(&crash::reporter(), &crash::Reporter::reportCaptured);
        QVERIFY(!load());
        v1::GlobalController& c = gc();
        QVERIFY(c.isLoading());
        QVERIFY(reports.count() >= 1);
        QVERIFY(c.calendarEntries().isEmpty());
        QVERIFY(c.warningQueue().isEmpty()); // no calendar, no calendar notice
        QCOMPARE(c.paymentMethodDropdown().size(), 2);
        QCOMPARE(c.clipboards().size(), 2);
        QCOMPARE(c.cabinMedicineOptions().size(), 1);
        QVERIFY(c.businessInfo()); // handled on its own
        QCOMPARE(c.topMenu().size(), 5);
        // One toast for the whole failed step.
        QCOMPARE(d->host().toasts().texts(), QStringList{"Failed to fetch data"});
        d->host().toasts().closeAll();

        // Replaces all six answers, which brings the erased field back and with it all three
        // entries.
        v1->lists = V1StandIn::fixture(QStringLiteral("shared_lists.json"));
        QVERIFY(load());
        QVERIFY(!c.isLoading());
        QCOMPARE(c.calendarEntries().size(), 3);
    }

    // Here the request itself is refused, so no list arrives at all. The business record is still
    // fetched, because its step does not depend on the lists.
    void sharedListRequestFailureFailsTheLoad()
    {
        v1->failure = {QStringLiteral("common/getMultipleAll"),
            StandInService::Answer::json(Json{{"message", "NotAcceptableError: try later"}}, 406)};
        QSignalSpy reports(&crash::reporter(), &crash::Reporter::reportCaptured);
        QVERIFY(!load());
        QVERIFY(gc().isLoading());
        QVERIFY(reports.count() >= 1);
        QVERIFY(gc().businessInfo());
        // The toast shows the service's message without its leading error name:
        // "NotAcceptableError: try later" becomes "try later".
        QCOMPARE(d->host().toasts().texts(), QStringList{"try later"}); // the REST client's, no second one
        d->host().toasts().closeAll();

        // A later reload of the lists alone (after a save) lowers the flag.
        v1->failure.reset();
        QVERIFY(testsupport::runTask(gc().fetchRecords()).finished);
        QVERIFY(!gc().isLoading());
    }

    void businessRecordFailuresStayInsideTheirStep()
    {
        // The record still reads with this text in it; only the conversion into a board document
        // fails. The balance is therefore taken over, the board stays off, and the load still
        // succeeds with one report.
        v1->business["data"]["sharedBoard"] = "not a document";
        QSignalSpy reports(&crash::reporter(), &crash::Reporter::reportCaptured);
        QVERIFY(load());
        v1::GlobalController& c = gc();
        QVERIFY(!c.isLoading());
        QVERIFY(c.businessInfo());
        QCOMPARE(c.whatsAppBalance(), qint64(1450));
        QVERIFY(!c.isSharedBoardEnabled());
        QCOMPARE(reports.count(), 1);

        // A business record that does not read leaves the rest as it was.
        v1->business["data"].erase("smsLimit");
        // Without this field the record as a whole does not read, yet the load still answers true.
        QVERIFY(load());
        QVERIFY(!c.isSharedBoardEnabled());
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// here; without it the meta-object code would be missing at link time.
QUELVO_TEST_MAIN(TstV1Load)
#include "tst_v1_load.moc"
