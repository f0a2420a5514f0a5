// The day's bookings on the real program: the bodies of the OPD and
// Checked-In tabs, the titles of the filter, the removal of a check-in, and
// on the sample clinic a patient booked into a slot, checked in and moved
// from the OPD tab to the Checked-In tab.
#include "BookingSession.h"
#include "SampleClinic.h"

#include "lockedFiles/formModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include "lockedFiles/storageHelper.h"
#include "modules/allPatients/AllPatientsController.h"
#include "dataModels/prescription_patient.h"

using namespace v2booking;

namespace {

// Also the stem of the nested booking-manager route and of the callBack argument checked further
// down, so changing it moves those expectations with it.
const QString listRoute = QStringLiteral("/v2-dashboard/all-bookings");

// Builds on the first visit of the fixture and overwrites only what a test has to control. Fields
// left alone keep their fixture values, and rowActions leans on them: its expected "Consultation"
// and "Dr. Meera Kapoor" are set nowhere in this function. A changed fixture can therefore break
// those texts.
Json visitRow(const QString& id, const QString& day, const char* status, int token)
{
    Json v = testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
    v["_id"] = id.toStdString();
    v["patientId"] = patient();
    v["appDate"] = (day + QStringLiteral("T00:00:00.000Z")).toStdString();
    v["appStatus"] = status;
    v["checkInNumber"] = token;
    // rowActions expects this id to be shown as "10:30-10:45 AM", so the two must change together.
    v["slotId"] = "1030_1045";
    v["checkIn"] = "";
    v["cabinIn"] = "";
    v["cabinOut"] = "";
    v["createdAt"] = "2024-06-01T11:00:00.000Z";
    v["updatedAt"] = "2024-06-01T11:00:00.000Z";
    return v;
}

// Wraps the visits as a last page. With hasNextPage false the list has no reason to ask for more,
// which keeps the request counts compared in the tests exact.
Json pageOf(Json docs)
{
    return Json{{"message", "Booking Info"}, {"data", {{"docs", std::move(docs)}, {"hasNextPage", false}, {"nextPage", nullptr}}}};
}

} // namespace

class TstBookings : public QObject {
    Q_OBJECT
    BookingSession s;

    AllBookingsController* list() { return AllBookingsController::to(); }
    // The body of each list request so far, oldest first. The tests read the size as a reload
    // counter and last() as the newest request.
    QList<Json> lists() { return s.bodies(QStringLiteral("customize/getBookings")); }

    // Answers have to be scripted before this call, because opening the route already sends a list
    // request. The wait ends once the controller exists, at least one request went out and neither
    // tab is loading; a count taken earlier could still grow by itself.
    void openList(const QVariantMap& args = {})
    {
        s.d->go(listRoute, args);
        QVERIFY(s.reach(listRoute));
        QVERIFY(s.d->waitFor([&] { return list() && !lists().isEmpty() && !list()->isLoadingTab1() && !list()->isLoadingTab2(); }));
    }

private slots:
    // Qt Test runs this after each test function and after each data row, also when the test
    // failed. A single warning collected by the session is enough to fail a test whose own checks
    // all passed.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // One run of bodies() per row. The bodies are compared as text, so the order of the keys is
    // part of the expectation: useSort stands last, although sorting by name would put it first.
    void bodies_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<QString>("bookedFor");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("body");
        const QString today = DateTimeHandler::todayDate();
        // Three days ahead, so that it differs from today: the OPD rows must carry this day while
        // the Checked-In rows still carry today. bodies() sets the same date as the chosen one.
        const QString day = QDate::currentDate().addDays(3).toString(Qt::ISODate);
        // With no prescriber the bookedFor key is missing altogether, whereas with no search
        // useWherePatient stays in the body as null.
        QTest::newRow("OPD, all") << 0 << "" << "" << "OPD @ All"
            << "{\"useWherePrescription\":{\"appDate\":\"" + day + "\",\"appStatus\":\"CONFIRMED\"},\"useWherePatient\":null,\"useSort\":{\"slotId\":1}}";
        // The prescriber lands between appDate and appStatus, and the search text turns
        // useWherePatient from null into an object.
        QTest::newRow("OPD, prescriber and search") << 0 << "65e0aa11bb22cc33dd44ef30" << "kaur" << "OPD @ Dr. Arjun Sethi"
            << "{\"useWherePrescription\":{\"appDate\":\"" + day + "\",\"bookedFor\":\"65e0aa11bb22cc33dd44ef30\",\"appStatus\":\"CONFIRMED\"},"
               "\"useWherePatient\":{\"searchText\":\"kaur\"},\"useSort\":{\"slotId\":1}}";
        // This tab asks for two statuses through $in and sorts by token number, where the OPD tab
        // asks for one plain status and sorts by slot.
        QTest::newRow("Checked-In, all: always today") << 1 << "" << "" << "Checked-In @ All"
            << "{\"useWherePrescription\":{\"appDate\":\"" + today + "\",\"appStatus\":{\"$in\":[\"CHECKIN\",\"CABIN\"]}},"
               "\"useWherePatient\":null,\"useSort\":{\"checkInNumber\":1}}";
        QTest::newRow("Checked-In, prescriber") << 1 << "65e0aa11bb22cc33dd44ef10" << "" << "Checked-In @ Dr. Meera Kapoor"
            << "{\"useWherePrescription\":{\"appDate\":\"" + today + "\",\"bookedFor\":\"65e0aa11bb22cc33dd44ef10\","
               "\"appStatus\":{\"$in\":[\"CHECKIN\",\"CABIN\"]}},\"useWherePatient\":null,\"useSort\":{\"checkInNumber\":1}}";
    }
    void bodies()
    {
        QFETCH(int, tab);
        QFETCH(QString, bookedFor);
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QString, body);
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getBookings"), Answer::json(pageOf(Json::array())));
        gs().setBookingsDate(QDate::currentDate().addDays(3).toString(Qt::ISODate));
        // The tab goes in as text here and as a number in removeCheckIn; both forms must select
        // it.
        openList({{QStringLiteral("tab"), QString::number(tab)}});
        QCOMPARE(list()->selectedTab(), tab);
        // Set before the requests are counted, so that the reload caused by chooseBookedFor is the
        // one that has to carry both the search and the prescriber.
        if (!search.isEmpty())
            list()->searchChanged(tab, search);
        const int before = int(lists().size());
        // The rows with an empty prescriber expect a reload too, so choosing "all" must send
        // exactly one request even though no prescriber is named.
        list()->chooseBookedFor(bookedFor);
        QVERIFY(s.d->waitFor([&] { return lists().size() == before + 1 && !list()->isLoading(tab); }));
        QCOMPARE(QString::fromStdString(lists().last().dump()), body);
        QCOMPARE(tab == 0 ? list()->tab1Title() : list()->tab2Title(), title);
        // Both titles follow the filter; only the shown tab reloads.
        QCOMPARE(list()->tab1Title().section(" @ ", 1), list()->tab2Title().section(" @ ", 1));
        QCOMPARE(gs().bookingsBookedForFilter(), bookedFor);
    }

    // Only an OPD row of today opens the check-in, with the visit's id.
    void checkInTap()
    {
        QVERIFY(s.startClinic());
        const QString tomorrow = QDate::currentDate().addDays(1).toString(Qt::ISODate);
        // The scripted page is served whatever date is asked for, which is how a visit of tomorrow
        // gets into the list: v1 becomes opdRow_0 and v2 becomes opdRow_1.
        s.script(QStringLiteral("customize/getBookings"),
            Answer::json(pageOf(Json::array({visitRow("v1", tomorrow, "CONFIRMED", 0), visitRow("v2", DateTimeHandler::todayDate(), "CONFIRMED", 0)}))));
        openList();
        QVERIFY(s.d->waitForItem(QStringLiteral("opdRow_1")));
        QVERIFY(s.d->click(QStringLiteral("opdRow_0")));
        // There is no event to wait for when nothing should happen, so a fixed pause gives an
        // unwanted navigation time to show before the route is compared.
        QTest::qWait(200);
        QCOMPARE(s.route(), listRoute);
        QVERIFY(s.d->click(QStringLiteral("opdRow_1")));
        QVERIFY(s.reach(listRoute + "/booking-manager"));
        const QVariantMap args = s.d->router().arguments();
        // The tab travels inside the return route, so coming back leads to the OPD tab.
        QCOMPARE(args.value("callBack").toString(), listRoute + "?tab=0");
        QCOMPARE(args.value("initiator").toString(), QStringLiteral("/all-bookings"));
        QCOMPARE(args.value("appointmentId").toString(), QStringLiteral("v2"));
        QCOMPARE(args.value("checkInNow").toBool(), true);
        QCOMPARE(args.value("useProfileData").toMap().value("_id").toString(), QStringLiteral("65f1a2b3c4d5e6f708192a3b"));
        QVERIFY(s.d->waitFor([&] { return s.manager() && s.manager()->isBookingCheckIn(); }));
    }

    // The row texts and actions: the type button, the staff name, the
    // WhatsApp entry and a template filled for the row's patient.
    void rowActions()
    {
        QVERIFY(s.startClinic());
        const QString today = DateTimeHandler::todayDate();
        Json known = visitRow("v1", today, "CONFIRMED", 0);
        Json noType = visitRow("v2", today, "CONFIRMED", 0);
        // A null type makes the label fall back to the booking channel, giving "B: RECEPTION". The
        // third row shows that a type the clinic does not know falls back in the same way.
        noType["appType"] = nullptr;
        noType["bookedFor"] = "someone-else";
        // Without a number the result must be empty, not a bare country code; the filled row gives
        // "91" followed by "9876543210".
        noType["patientId"]["whatsapp"]["number"] = "";
        Json unknownType = visitRow("v3", today, "CONFIRMED", 0);
        unknownType["appType"] = "retired-type";
        unknownType["bookedVia"] = "APP";
        s.script(QStringLiteral("customize/getBookings"), Answer::json(pageOf(Json::array({known, noType, unknownType}))));
        openList();
        QVERIFY(s.d->waitForItem(QStringLiteral("opdRow_2")));
        QCOMPARE(list()->typeLabel(0, 0), QStringLiteral("Consultation"));
        QCOMPARE(list()->typeLabel(0, 1), QStringLiteral("B: RECEPTION"));
        QCOMPARE(list()->typeLabel(0, 2), QStringLiteral("B: APP"));
        QCOMPARE(list()->typeAndStaff(0, 0), QStringLiteral(" BASIC-CHRONIC | Dr. Meera Kapoor"));
        QCOMPARE(list()->typeAndStaff(0, 1), QStringLiteral(" BASIC-CHRONIC | -"));
        // Just the end is compared, as the date in front changes with the day of the run.
        QVERIFY(list()->dateAndSlot(0, 0).endsWith(QStringLiteral(" : 10:30-10:45 AM")));
        QCOMPARE(list()->whatsAppNumber(0, 0), QStringLiteral("919876543210"));
        QCOMPARE(list()->whatsAppNumber(0, 1), QString());

        // A template with its placeholders twice, filled for the patient.
        QList<Clipboard> templates = gs().clipboardList();
        // The repeated name proves that each occurrence is replaced, and [UNKNOWN] that an
        // unrecognised placeholder stays as it is.
        templates[0].clipBody = QStringLiteral("[PATIENT_FULL_NAME] ([REGISTRATION_NUMBER]), [PATIENT_FULL_NAME] on [TODAY_DATE] [UNKNOWN]");
        gs().setClipboardList(templates);
        list()->copyClipboardTemplate(0, 0, 0);
        QCOMPARE(QGuiApplication::clipboard()->text(),
            QStringLiteral("Harpreet Kaur (SHC-1001), Harpreet Kaur on ") + AllBookingsController::todayDatePlaceholder() + " [UNKNOWN]");
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("copiedSnackBar")); }));
        QCOMPARE(s.d->item(QStringLiteral("copiedSnackText"))->property("text").toString(), QStringLiteral("Copied: Welcome"));

        // Without templates: no options button; a checked-in row shows its token.
        gs().setClipboardList({});
        QTest::qWait(100);
        QVERIFY(!s.visible(QStringLiteral("rowOptions")));
    }

    // Removal of a check-in: cancelled sends nothing; confirmed sends the
    // update; the Checked-In tab reloads also when the update failed.
    void removeCheckIn()
    {
        QVERIFY(s.startClinic());
        s.script(QStringLiteral("customize/getBookings"),
            Answer::json(pageOf(Json::array({visitRow("v5", DateTimeHandler::todayDate(), "CHECKIN", 3)}))));
        openList({{QStringLiteral("tab"), 1}});
        QVERIFY(s.d->waitForItem(QStringLiteral("checkedInRow_0")));
        // Baseline for both removals: the confirmed one must bring the count to loaded + 1 and the
        // refused one to loaded + 2.
        const int loaded = int(lists().size());
        QVERIFY(s.d->click(QStringLiteral("checkedInRow_0")));
        QVERIFY(s.confirm(false));
        QTest::qWait(200);
        QVERIFY(s.bodies(QStringLiteral("general/updateOne")).isEmpty());
        QCOMPARE(int(lists().size()), loaded);

        s.script(QStringLiteral("general/updateOne"), Answer::json(Json{{"message", "Check-In Info updated successfully"}}), "PUT");
        QVERIFY(s.d->click(QStringLiteral("checkedInRow_0")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.d->waitFor([&] { return int(lists().size()) == loaded + 1; }));
        // The row's id goes into useUpdateWhere while useWhere stays empty. Removing a check-in
        // sets the status back to CONFIRMED, the one the OPD tab asks for.
        QCOMPARE(QString::fromStdString(s.bodies(QStringLiteral("general/updateOne")).last().dump()),
            QStringLiteral("{\"useModel\":\"Prescription\",\"useWhere\":{},\"useMessage\":\"Check-In Info\","
                           "\"useData\":{\"appStatus\":\"CONFIRMED\"},\"useUpdateWhere\":\"v5\",\"skipMiddleWare\":true}"));
        QVERIFY(s.toasts.contains(QStringLiteral("Check-In Info updated successfully")));
        // Tells the tabs apart: the OPD request has a plain string as appStatus, so finding $in
        // shows that the Checked-In tab was the one reloaded.
        QVERIFY(lists().last().at("useWherePrescription").at("appStatus").contains("$in"));

        s.script(QStringLiteral("general/updateOne"), refused(), "PUT");
        // The reload after the first removal was counted when its request went out, not when it
        // was answered. It has to finish, and the row be back, before the next tap.
        QVERIFY(s.d->waitFor([&] { return !list()->isLoadingTab2(); }));
        QVERIFY(s.d->waitForItem(QStringLiteral("checkedInRow_0")));
        QVERIFY(s.d->click(QStringLiteral("checkedInRow_0")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.d->waitFor([&] { return int(lists().size()) == loaded + 2; }));
    }

    // On the sample clinic: book a patient from the register into a slot,
    // check the booking in from the OPD tab and find it on the Checked-In tab.
    void sampleClinicWalk()
    {
        // Signed in to the sample clinic before any screen asks it anything.
        QVERIFY(s.start());
        SampleClinic clinic;
        // Before the day's first slot, so that today has free ones at any hour.
        clinic.setNow(QDateTime(QDate::currentDate(), QTime(9, 0)));
        clinic.openToday();
        clinic.install(*s.service);
        // The sample clinic serves only the tokens it issued: sign in to it.
        StandInService::Request signIn;
        // Handed straight to the clinic object, without going through the program's sign-in. The
        // token it returns is written to storage before the first fetch, since the clinic would
        // turn down requests without it.
        signIn.method = "POST";
        signIn.path = api + QStringLiteral("auth/signIn");
        signIn.body = QByteArray::fromStdString(Json{{"countryCode", "91"}, {"regContact", "9876501234"},
            {"loginUserName", "9876501234"}, {"loginPassword", "sample-pro"}}.dump());
        const Json signedIn = json::parse(clinic.handle(signIn).body);
        StorageHelper::write(QStringLiteral("token"), signedIn.at("data").get<std::string>());
        QVERIFY(testsupport::runTask(gs().fetchRecords()).finished);
        QVERIFY(testsupport::runTask(gs().fetchBusinessDetails(QStringLiteral("init"))).finished);
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));

        // The register's first patient, booked into the first free slot.
        s.d->go(QStringLiteral("/v2-dashboard/all-patients"));
        QVERIFY(s.d->waitFor([&] { return AllPatientsController::to() && AllPatientsController::to()->tab1Data()->count() > 0
                                       && !AllPatientsController::to()->isLoadingTab1(); }));
        // Kept as a copy, because together with the slot id it identifies the booking on both tabs
        // later on.
        const QString name = AllPatientsController::to()->tab1Data()->records<Patient>().first().name;
        AllPatientsController::to()->openBookingManager(0, QStringLiteral("RECEPTION"), false);
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/all-patients/booking-manager")));
        QVERIFY(s.d->waitFor([&] { return s.manager() && !s.manager()->loading() && !s.manager()->slotCharts().isEmpty(); }));
        QVERIFY(s.d->waitFor([&] { return s.manager()->infoChips()->count() >= 2; }));
        QString free;
        // The isEmpty check keeps the first active slot; later active ones do not replace it.
        for (const TimeSlot& t : s.manager()->slotCharts().first().timeSlots)
            if (t.isActive && free.isEmpty())
                free = t.id;
        QVERIFY(!free.isEmpty());
        // The test never types a charge. It waits for the form to receive one, so that the booking
        // is not saved before the form is filled.
        QVERIFY(s.d->waitFor([&] { return !s.manager()->form()->value("appCharges").toString().isEmpty(); }));
        QVERIFY(s.d->click(QStringLiteral("slot_") + free));
        QCOMPARE(s.manager()->selectedSlot(), free);
        QVERIFY(s.d->click(QStringLiteral("bookingSaveButton")));
        QVERIFY(s.reach(QStringLiteral("/v2-dashboard/all-patients")));
        QVERIFY(s.toasts.contains(QStringLiteral("Appointment booked successfully")));

        // On the OPD tab of today; a tap checks it in.
        s.d->go(listRoute);
        QVERIFY(s.reach(listRoute));
        // Finds the booking by patient name and slot id and returns its row, or -1 if it is not
        // there. It searches the current rows on each call, because the index may change with a
        // reload and the item names are built from it.
        auto rowOf = [&](int tab) {
            const QList<PrescriptionAndPatient>& rows = list()->tabData(tab)->records<PrescriptionAndPatient>();
            for (int i = 0; i < rows.size(); ++i)
                if (rows.at(i).patientId.name == name && rows.at(i).slotId == free)
                    return i;
            return -1;
        };
        QVERIFY(s.d->waitFor([&] { return list() && !list()->isLoadingTab1() && rowOf(0) >= 0; }));
        QVERIFY(s.d->click(QStringLiteral("opdRow_") + QString::number(rowOf(0))));
        QVERIFY(s.reach(listRoute + "/booking-manager"));
        QVERIFY(s.d->waitFor([&] { return s.manager() && s.manager()->isBookingCheckIn() && !s.manager()->loading(); }));
        QVERIFY(s.d->waitForItem(QStringLiteral("bookingSaveButton")));
        QVERIFY(s.d->waitForAnswers()); // today's visit fills the form
        QVERIFY(s.d->click(QStringLiteral("bookingSaveButton")));
        QVERIFY(s.reach(listRoute));
        // The toasts are joined and searched for a part of the text, since the token number at its
        // end is not fixed here.
        QVERIFY(s.d->waitFor([&] { return s.toasts.join("|").contains(QStringLiteral("Checked in, token number")); }));
        QVERIFY(s.d->waitFor([&] { return list() && !list()->isLoadingTab1(); }));
        // Checked in, the visit no longer has the status the OPD tab asks for, so it must be gone
        // there before the other tab is searched.
        QCOMPARE(rowOf(0), -1);
        list()->selectTab(1);
        QVERIFY(s.d->waitFor([&] { return !list()->isLoadingTab2() && rowOf(1) >= 0; }));
        QVERIFY(s.d->waitForItem(QStringLiteral("checkedInRow_") + QString::number(rowOf(1))));
    }
};

#include "TestMain.h"
// The class with Q_OBJECT is defined in this .cpp file, so its generated .moc has to be included
// below or the program will not link.
QUELVO_TEST_MAIN(TstBookings)
#include "tst_bookings.moc"
