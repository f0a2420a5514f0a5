// The prints list, pending payments, clipboard templates and quick notes on
// the real program, against the stand-in service answering as the sample
// clinic's front-desk lists do: the list bodies per filter and search (a
// typed search matches literally), the template marks, the note saves and
// one walk through the notes as a user takes it.
#include "V2Screens.h"

#include "SampleDeskLists.h"
#include "SampleV2Desk.h"
#include "lockedFiles/formModel.h"
#include "modules/allPendingPayment/AllPendingPaymentController.h"
#include "modules/allPrints/AllPrintsController.h"
#include "modules/clipboards/ClipboardsController.h"
#include "modules/quickNotes/QuickNotesController.h"

#include <QCoro/QCoroTask>
#include <QTextDocument>

using namespace v2screens;

namespace {

// Full routes of the four list screens. Some tests build child routes from them, such as the share
// page below the prints list.
const QString printsRoute = QStringLiteral("/v2-dashboard/all-prints");
const QString pendingRoute = QStringLiteral("/v2-dashboard/all-pending-payment");
const QString clipboardsRoute = QStringLiteral("/v2-dashboard/clipboards");
const QString notesRoute = QStringLiteral("/v2-dashboard/quick-notes");
// Templates and notes both open their forms on this one route, so openForm() asks the app-wide
// state for the key of the form in use.
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
// Staff ids of the two members whose notes are compared. The first is also the member signed in
// after start(): noteSaveBodies() expects this id without setting a staff member.
const char* meera = "65e0aa11bb22cc33dd44ef10";
const char* pooja = "65e0aa11bb22cc33dd44ef20";

// Turns both sides of a comparison into text. Key order and number types count, so expected bodies
// are built key by key in the order they are sent.
QString js(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Days counted from today: 0 is today, -1 yesterday. Dates are worked out at run time so that the
// expected ranges move along with the sample visits.
QString day(int offset)
{
    return QDate::currentDate().addDays(offset).toString(Qt::ISODate);
}

} // namespace

// Each test function and each data row gets a new session and new sample data. Tests open a screen
// with openList(), act through the interface or the controller, and then compare the sent bodies
// and the rows that come back.
class TstV2DeskLists : public QObject {
    Q_OBJECT
    Session s;
    // Serves two ends: it answers what the list sample leaves open, and it is handed to that
    // sample along with each request.
    SampleV2Desk desk;
    // Changes with the requests it answers: saved, marked and deleted records show in the next
    // list, and tests also read it directly afterwards.
    SampleDeskLists lists;

    // Short form for paths given as plain literals. The list holds the requests since the session
    // started, in order, so last() is the newest.
    QList<Json> bodies(const char* path) { return s.bodies(QString::fromLatin1(path)); }
    AllPrintsController* prints() { return AllPrintsController::to(); }
    AllPendingPaymentController* pending() { return AllPendingPaymentController::to(); }
    ClipboardsController* templates() { return ClipboardsController::to(); }
    QuickNotesController* notes() { return QuickNotesController::to(); }
    // Only useful once the form route has been reached; callers check the pointer before writing
    // to the form.
    FormModel* openForm() { return FormModel::byKey(gs().formKey()); }

    // Must succeed before openList(). It loads the shared records once, and that one
    // initialRecords request is the base count for the tests that look for further reloads.
    bool start()
    {
        if (!s.start())
            return false;
        const Json visitTemplate =
            testsupport::readFixture(QStringLiteral("standin/v2/general_getAll_Prescription.json")).at("data").at("docs").at(0);
        // The handler keeps a pointer to this object, so it always works on the current samples.
        s.service->setHandler([this, visitTemplate](const StandInService::Request& r) -> std::optional<Answer> {
            const QString path = r.path.mid(api.size());
            if (path == QLatin1String("customize/initialRecords"))
                return Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")));
            // The list sample is asked first and may pass by returning nothing; only then does the
            // visit desk answer. Swapping the two could let the desk answer requests meant for the
            // lists.
            if (std::optional<Answer> answer = lists.answer(path, r.json(), desk, visitTemplate))
                return answer;
            return desk.answer(path, r.json(), visitTemplate);
        });
        QCoro::waitFor(gs().fetchRecords());
        return true;
    }

    // Opens a list screen of the frame and waits for its first page.
    template <class C>
    C* openList(const QString& route, C* (*find)())
    {
        // The finder function is passed in rather than a pointer, because the controller may not
        // exist until the route has opened. It also tells the compiler which controller type to
        // return.
        s.d->open(QStringLiteral("/v2-dashboard"));
        // QVERIFY returns without a value and so cannot be used in a function with a result. A
        // null pointer reports the failure, and callers wrap the call in QVERIFY.
        if (!s.d->waitForItem(QStringLiteral("customAppBar")))
            return nullptr;
        s.d->go(route);
        if (!s.reach(route))
            return nullptr;
        // A page number of at least 1 shows that a load has been started; the loading flag alone
        // would also be false before the first request.
        if (!s.d->waitFor([&] { return find() && !find()->isLoadingTab1() && find()->tab1UsePage() >= 1; }))
            return nullptr;
        s.d->waitFor([&] { return !find()->isLoadingTab1(); });
        return find();
    }

    template <class C>
    int rowOf(C* c, const char* key, const QString& value)
    {
        // Searches what the screen shows, such as the composed name, and gives the first match or
        // -1. Use recordRow() for fields as they are stored.
        for (int i = 0; i < c->tab1Data()->count(); ++i)
            if (c->rowView(i).value(QString::fromLatin1(key)).toString() == value)
                return i;
        return -1;
    }

    // Searches the stored fields of the list's records and works for any tabbed list. With two
    // equal values the first row wins.
    int recordRow(TabbedListController* c, const char* field, const QString& value)
    {
        for (int i = 0; i < c->tab1Data()->count(); ++i)
            if (c->tab1Data()->value(i, QString::fromLatin1(field)).toString() == value)
                return i;
        return -1;
    }

private slots:
    // Tests add, mark and delete records, so both samples are replaced before each one; otherwise
    // the expected counts would depend on the order of the tests.
    void init()
    {
        desk = SampleV2Desk();
        lists = SampleDeskLists();
    }

    // A test with passing checks still fails here if the session has collected a warning.
    void cleanup()
    {
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // ---- prints ----

    void printsBodyPerRange_data()
    {
        // Both ends of the range as ISO dates, and the names in the order in which they must
        // appear.
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("names");
        // Today's finished visits are the desks'; the cabin's visit and tomorrow's are not finished or not due.
        QTest::newRow("today, as after start") << day(0) << day(0)
                                               << QStringList{"Baldev Singh", "Rakesh Kumar Sharma", "Harpreet Kaur"};
        // Within one day the higher token comes first.
        QTest::newRow("one past day") << day(-1) << day(-1)
                                      << QStringList{"Simran Arora", "Neha Bansal", "Kuldeep Singh Brar", "Mohinder Pal"};
        // Both ends belong to the range: the visits of two days and three days ago are found, and
        // the later date comes first.
        QTest::newRow("three days, newest first")
            << day(-3) << day(-2) << QStringList{"Simranjeet Kaur", "Rajesh Goyal"};
        // The empty list of names is not an expected result. For this row only the request is
        // compared, and the test returns before the names.
        QTest::newRow("no range: no date filter") << QString() << QString() << QStringList();
    }

    void printsBodyPerRange()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, names);
        QVERIFY(start());
        // The range lives in the app-wide state and is set before the screen opens, so the first
        // request already uses it.
        gs().setPrintsFromDate(from);
        gs().setPrintsToDate(to);
        QVERIFY(openList(printsRoute, &AllPrintsController::to));
        QCOMPARE(prints()->tab1Title(), QStringLiteral("Print & Share"));
        // Starts as an empty object so that the date condition, when there is one, becomes the
        // first key. Without a range the key is left out altogether.
        Json where = Json::object();
        if (!from.isEmpty())
            where["appDate"] = Json{{"$gte", from.toStdString()}, {"$lte", to.toStdString()}};
        where["appStatus"] = "CHECKOUT";
        where["status"] = 1;
        // Sorted by date and then by token number, both downwards, with up to 1000 visits on the
        // page.
        const Json expected{{"useModel", "Prescription"}, {"useSort", {{"appDate", -1}, {"checkInNumber", -1}}},
            {"useMessage", "Appointment Info"}, {"useWhere", where}, {"useLimit", 1000}, {"usePage", 1}};
        QCOMPARE(js(bodies("general/getAll").last()), js(expected));
        if (from.isEmpty())
            return;
        QStringList shown;
        for (int i = 0; i < prints()->tab1Data()->count(); ++i)
            shown << prints()->rowView(i).value(QStringLiteral("name")).toString();
        QCOMPARE(shown, names);
    }

    void printsRangeChangeAndSlips()
    {
        QVERIFY(start());
        QVERIFY(openList(printsRoute, &AllPrintsController::to));
        // A cleared range changes nothing; a chosen one is kept app-wide and reloads.
        const int sent = int(bodies("general/getAll").size());
        // Two empty dates are what a cleared picker hands over. They must neither send a request
        // nor overwrite the stored range.
        prints()->chooseDateRange(QString(), QString());
        QCOMPARE(int(bodies("general/getAll").size()), sent);
        prints()->chooseDateRange(day(-1), day(-1));
        // Exactly one request more: setting both ends must not load the list once for each of
        // them.
        QVERIFY(s.d->waitFor([&] { return int(bodies("general/getAll").size()) == sent + 1 && !prints()->isLoadingTab1(); }));
        QCOMPARE(gs().printsFromDate(), day(-1));
        QCOMPARE(gs().printsToDate(), day(-1));

        // An unpaid visit offers the medicine slip only; the marks follow each flag.
        const int unpaid = rowOf(prints(), "name", QStringLiteral("Mohinder Pal"));
        // Both rows are looked up after the reload, since the list now holds the visits of another
        // day.
        const int paid = rowOf(prints(), "name", QStringLiteral("Neha Bansal"));
        QVERIFY(unpaid >= 0 && paid >= 0);
        QVERIFY(s.d->click(QStringLiteral("printOptions_") + QString::number(unpaid)));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("printMenuItem_MEDICINE_SLIP")); }));
        // Checked only after the medicine item is visible. Before the menu is open, no item exists
        // and this check would pass without proving anything.
        QVERIFY(!s.d->item(QStringLiteral("printMenuItem_PAYMENT_SLIP")));
        // Closes the menu, so that it does not stay open over the steps that follow.
        s.d->key(Qt::Key_Escape);
        // The two print marks are separate: on this visit the medicine slip is marked as printed
        // and the payment slip is not.
        QCOMPARE(prints()->rowView(paid).value(QStringLiteral("isMedicinePrinted")).toBool(), true);
        QCOMPARE(prints()->rowView(paid).value(QStringLiteral("isPaymentPrinted")).toBool(), false);
        QCOMPARE(prints()->rowView(paid).value(QStringLiteral("isTopd")).toBool(), true);
        // A receipt of an unpaid visit is never opened.
        prints()->openSlip(unpaid, QStringLiteral("PAYMENT_SLIP"));
        QCOMPARE(s.route(), printsRoute);

        prints()->openSlip(paid, QStringLiteral("PAYMENT_SLIP"));
        QVERIFY(s.reach(printsRoute + QStringLiteral("/share")));
        const QVariantMap args = s.d->router().arguments();
        // The share page gets the way back as a route with its tab, next to the visit's id as
        // entityId and the patient's own id.
        QCOMPARE(args.value(QStringLiteral("callBack")).toString(), printsRoute + QStringLiteral("?tab=0"));
        QCOMPARE(args.value(QStringLiteral("entity")).toString(), QStringLiteral("PAYMENT_SLIP"));
        QCOMPARE(args.value(QStringLiteral("entityId")).toString(), QStringLiteral("6681e0a1b2c3d4e5f6a7b802"));
        QCOMPARE(args.value(QStringLiteral("patientId")).toString(), QStringLiteral("6680a1e2f3a4b5c6d7e8f912"));
        QCOMPARE(args.value(QStringLiteral("useEmail")).toString(), QStringLiteral("neha.bansal91@yahoo.co.in"));
        QCOMPARE(args.value(QStringLiteral("nowBalance")).toInt(), 0);
        gs().setPrintsFromDate(day(0));
        gs().setPrintsToDate(day(0));
    }

    // ---- pending payments ----

    void pendingBodyPerSearch_data()
    {
        // The sent column holds JSON text, ready to be placed in the expected body. That keeps a
        // null apart from an object with an empty search.
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty: null") << "" << js(Json(nullptr))
                                     << QStringList{"Harpreet Kaur", "Mohinder Pal", "Sukhwinder Kaur", "Amarjit Singh Sandhu",
                                            "Priya Malhotra"};
        // Typed in lower case and found in capitalised names, so the search must not depend on
        // case.
        QTest::newRow("a name") << "kaur" << js(Json{{"searchText", "kaur"}}) << QStringList{"Harpreet Kaur", "Sukhwinder Kaur"};
        // Metacharacters match literally: no patient, no service error.
        QTest::newRow("metacharacters") << "Kaur (" << js(Json{{"searchText", "Kaur \\("}}) << QStringList();
        // As a pattern, 09.7 would match the registration number 0987, which the sample has. With
        // the dot escaped no patient fits, and the list must stay empty.
        QTest::newRow("a dot is a dot") << "09.7" << js(Json{{"searchText", "09\\.7"}}) << QStringList();
    }

    void pendingBodyPerSearch()
    {
        QFETCH(QString, search);
        QFETCH(QString, sent);
        QFETCH(QStringList, names);
        QVERIFY(start());
        QVERIFY(openList(pendingRoute, &AllPendingPaymentController::to));
        // Toasts from opening the screen are dropped, so the check at the end sees only those of
        // the search.
        s.toasts.clear();
        // For the empty search the request sent on opening is already the one to compare. The
        // other rows type a text and press Return, which makes a second request.
        if (!search.isEmpty()) {
            QVERIFY(s.d->type(QStringLiteral("searchTab0"), search));
            s.d->key(Qt::Key_Return);
            QVERIFY(s.d->waitFor([&] { return bodies("customize/pendingPayments").size() == 2 && !pending()->isLoadingTab1(); }));
        }
        // The whole body is this one key, so it is put together as text around the expected value.
        QCOMPARE(js(bodies("customize/pendingPayments").last()), QStringLiteral("{\"useWherePatient\":") + sent + QStringLiteral("}"));
        QStringList shown;
        for (int i = 0; i < pending()->tab1Data()->count(); ++i)
            shown << pending()->rowView(i).value(QStringLiteral("name")).toString();
        QCOMPARE(shown, names);
        // The title counts the rows found, also when there are none: "0 Patient(s) with Pending
        // Balance".
        QCOMPARE(pending()->tab1Title(), QString::number(names.size()) + QStringLiteral(" Patient(s) with Pending Balance"));
        // Nothing failed: no list error, no toast.
        QVERIFY(!pending()->tab1Failed());
        QVERIFY2(s.toasts.isEmpty(), qPrintable(s.toasts.join(u'|')));
        // An empty result has to show the list's placeholder, which can appear a moment after the
        // load has ended.
        if (names.isEmpty())
            QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("emptyTab0")); }));
    }

    void pendingRowsAndChildren()
    {
        QVERIFY(start());
        QVERIFY(openList(pendingRoute, &AllPendingPaymentController::to));
        const int sandhu = rowOf(pending(), "name", QStringLiteral("Amarjit Singh Sandhu"));
        const int priya = rowOf(pending(), "name", QStringLiteral("Priya Malhotra"));
        const int mohinder = rowOf(pending(), "name", QStringLiteral("Mohinder Pal"));
        // The age in full years for a birthday on 1 December 1949. On 30 November 2024 it is 2024
        // - 1949 - 1 = 74, one day later 75. It is computed so that the test does not go stale.
        const int born1949 = QDate(1949, 12, 1).daysTo(QDate::currentDate()) >= 0
            ? QDate::currentDate().year() - 1949 - (QDate::currentDate() < QDate(QDate::currentDate().year(), 12, 1) ? 1 : 0)
            : 0;
        QCOMPARE(pending()->rowView(sandhu).value(QStringLiteral("details")).toString(),
            QStringLiteral("Dr. Arjun Sethi | ACUTE | %1 Yrs").arg(born1949));
        // Amounts are grouped by thousands and show decimals only when needed: 3500 gives ₹3,500,
        // while 1240.5 gives ₹1,240.50.
        QCOMPARE(pending()->rowView(sandhu).value(QStringLiteral("balance")).toString(), QStringLiteral("₹3,500"));
        QCOMPARE(pending()->rowView(mohinder).value(QStringLiteral("balance")).toString(), QStringLiteral("₹1,240.50"));
        // A prescriber outside the staff list leaves the name out.
        QVERIFY(pending()->rowView(priya).value(QStringLiteral("details")).toString().startsWith(QStringLiteral(" | ACUTE | ")));
        // A row beyond the end of the list gives an empty map instead of failing, which matters
        // when a view still asks for a row after a reload.
        QVERIFY(pending()->rowView(99).isEmpty());

        QVERIFY(s.d->click(QStringLiteral("pendingAccounts_") + QString::number(mohinder)));
        QVERIFY(s.reach(pendingRoute + QStringLiteral("/patient-accounts")));
        // The child screen receives the list's route and tab together with the patient's data. The
        // registration number stays text, so its leading zero is kept.
        const QVariantMap args = s.d->router().arguments();
        QCOMPARE(args.value(QStringLiteral("parentBase")).toString(), pendingRoute);
        QCOMPARE(args.value(QStringLiteral("parentTab")).toInt(), 0);
        QCOMPARE(args.value(QStringLiteral("useProfileData")).toMap().value(QStringLiteral("regNo")).toString(), QStringLiteral("0987"));
    }

    // ---- clipboard templates ----

    void templateListBodies()
    {
        QVERIFY(start());
        QVERIFY(openList(clipboardsRoute, &ClipboardsController::to));
        QCOMPARE(templates()->tab1Title(), QStringLiteral("Clipboard"));
        // The first page without a search: the only condition is the status, and the list is
        // fetched in pages of 50.
        const Json first{{"useModel", "Clipboard"}, {"useSort", "clipTitle"}, {"useMessage", "Clipboard"},
            {"useWhere", {{"status", 1}}}, {"useLimit", 50}, {"usePage", 1}};
        QCOMPARE(js(bodies("general/getAll").last()), js(first));
        QCOMPARE(templates()->tab1Data()->count(), 4);

        // A placeholder searched for matches literally, in titles and bodies alike.
        QVERIFY(s.d->type(QStringLiteral("searchTab0"), QStringLiteral("[patient_full_name_with")));
        s.d->key(Qt::Key_Return);
        QVERIFY(s.d->waitFor([&] { return bodies("general/getAll").size() == 2 && !templates()->isLoadingTab1(); }));
        // The C++ literal has two backslashes where the sent text has one, and the dump writes it
        // as two again. The i option makes the match ignore case.
        const Json regex{{"$regex", "\\[patient_full_name_with"}, {"$options", "i"}};
        // One match in either field is enough. The status stands outside the $or, so it applies to
        // both.
        const Json where{{"$or", {{{"clipTitle", regex}}, {{"clipBody", regex}}}}, {"status", 1}};
        QCOMPARE(js(bodies("general/getAll").last().at("useWhere")), js(where));
        QCOMPARE(templates()->tab1Data()->count(), 1);
        QCOMPARE(templates()->tab1Data()->value(0, QStringLiteral("clipTitle")).toString(), QStringLiteral("Follow Up Reminder"));
    }

    void templateMarks_data()
    {
        // The value behind the menu item, and the field it must set. The same field name is sent
        // as markType and read back from the record.
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("markType");
        QTest::newRow("new registration") << "Register" << "isUseOnRegister";
        QTest::newRow("no prescription yet") << "PrescriptionBefore" << "isUseOnPrescription";
        QTest::newRow("a prescription exists") << "PrescriptionAfter" << "isUseOnPrescriptionExists";
    }

    void templateMarks()
    {
        QFETCH(QString, choice);
        QFETCH(QString, markType);
        QVERIFY(start());
        QVERIFY(openList(clipboardsRoute, &ClipboardsController::to));
        const int row = recordRow(templates(), "clipTitle", QStringLiteral("Clinic Timings"));
        QVERIFY(row >= 0);
        // The mark must be off at first, otherwise the later check for true would hold without the
        // click.
        QCOMPARE(templates()->tab1Data()->value(row, markType).toBool(), false);
        // Both counts are taken before the click. Inside this method lists is a number and hides
        // the member of the same name.
        const int lists = int(bodies("customize/initialRecords").size());
        const int loads = int(bodies("general/getAll").size());
        // Through the row's menu, as a user marks it.
        QVERIFY(s.d->click(QStringLiteral("templateMenu_") + QString::number(row)));
        QVERIFY(s.d->waitFor([&] { return s.visible(QStringLiteral("templateMenuItem_") + choice); }));
        QVERIFY(s.d->click(QStringLiteral("templateMenuItem_") + choice));
        // One reload of the screen's own list, and it must have ended before the rows are read
        // again.
        QVERIFY(s.d->waitFor([&] { return int(bodies("general/getAll").size()) == loads + 1 && !templates()->isLoadingTab1(); }));
        QCOMPARE(js(bodies("customize/markClipboard").last()),
            js(Json{{"clipId", "6650aa11bb22cc33dd44bb04"}, {"markType", markType.toStdString()}, {"skipMiddleWare", true}}));
        QVERIFY(s.toasts.contains(QStringLiteral("Template marked")));
        // The row is looked up again by its title, since row numbers from before the reload need
        // not fit any more.
        const int marked = recordRow(templates(), "clipTitle", QStringLiteral("Clinic Timings"));
        QCOMPARE(templates()->tab1Data()->value(marked, markType).toBool(), true);
        // A mark change does not reload the shared template lists.
        QCOMPARE(int(bodies("customize/initialRecords").size()), lists);
        // An unknown menu value sends nothing.
        templates()->rowMenuChosen(QStringLiteral("6650aa11bb22cc33dd44bb04"), QStringLiteral("Other"));
        // Still only the request of the real choice, so the unknown value was dropped before
        // anything was sent.
        QCOMPARE(bodies("customize/markClipboard").size(), 1);
    }

    void templateSaves_data()
    {
        // An empty id stands for a new template; otherwise it is the record to edit.
        QTest::addColumn<QString>("editId");
        QTest::newRow("new") << "";
        QTest::newRow("edited") << "6650aa11bb22cc33dd44bb02";
    }

    void templateSaves()
    {
        QFETCH(QString, editId);
        QVERIFY(start());
        QVERIFY(openList(clipboardsRoute, &ClipboardsController::to));
        const int lists = int(bodies("customize/initialRecords").size());
        // A new template starts from the button, an edited one through the function behind the
        // row's menu. Both must end on the same form.
        if (editId.isEmpty())
            QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        else
            templates()->rowMenuChosen(editId, QStringLiteral("Edit"));
        QVERIFY(s.reach(formRoute));
        FormModel* form = openForm();
        QVERIFY(form);
        // A new form starts blank, while an edit shows the stored title. This is checked before
        // the values are replaced, as it could not be seen afterwards.
        QCOMPARE(form->value(QStringLiteral("clipTitle")).toString(),
            editId.isEmpty() ? QString() : QStringLiteral("Diet During Treatment"));
        form->setValue(QStringLiteral("clipTitle"), QStringLiteral("Fasting Days"));
        form->setValue(QStringLiteral("clipBody"), QStringLiteral("[PATIENT_FULL_NAME], take the medicine after the fast."));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(clipboardsRoute));
        // Adding and changing go to different paths, but the body is the same apart from the id.
        const char* path = editId.isEmpty() ? "general/insertOne" : "general/updateOne";
        QCOMPARE(bodies(path).size(), 1);
        // The save repeats the list's query fields and adds the typed values as useData. An edit
        // puts useUpdateWhere last, and a new record must not have that key.
        Json expected{{"useModel", "Clipboard"}, {"useSort", "clipTitle"}, {"useMessage", "Clipboard"},
            {"useWhere", {{"status", 1}}}, {"useLimit", 50}, {"usePage", 1},
            {"useData", {{"clipTitle", "Fasting Days"}, {"clipBody", "[PATIENT_FULL_NAME], take the medicine after the fast."}}}};
        if (!editId.isEmpty())
            expected["useUpdateWhere"] = editId.toStdString();
        QCOMPARE(js(bodies(path).first()), js(expected));
        // A save reloads the shared template lists of the other screens.
        QVERIFY(s.d->waitFor([&] { return int(bodies("customize/initialRecords").size()) == lists + 1; }));
        // Waits for the new title in the list itself, which shows that the service stored it and
        // the screen loaded it again.
        QVERIFY(s.d->waitFor([&] { return templates() && recordRow(templates(), "clipTitle", QStringLiteral("Fasting Days")) >= 0; }));
    }

    void editOfAnUnlistedRecordOpensEmpty()
    {
        QVERIFY(start());
        QVERIFY(openList(clipboardsRoute, &ClipboardsController::to));
        // The id is in no loaded row, so the form has nothing to fill in. It still opens, and the
        // reference keeps the id it was given.
        templates()->rowMenuChosen(QStringLiteral("no-such-template"), QStringLiteral("Edit"));
        QVERIFY(s.reach(formRoute));
        QCOMPARE(openForm()->value(QStringLiteral("clipTitle")).toString(), QString());
        QCOMPARE(templates()->formEditReference(), QStringLiteral("no-such-template"));
        // Leaves the first form properly, so that the notes start from a list screen and not from
        // an open form.
        s.d->click(QStringLiteral("formBackButton"));
        QVERIFY(s.reach(clipboardsRoute));

        s.d->go(notesRoute);
        QVERIFY(s.reach(notesRoute));
        QVERIFY(s.d->waitFor([&] { return notes() && !notes()->isLoadingTab1(); }));
        // Notes reach the same case by another way: the controller opens the form itself, given
        // the mode, the tab and the id.
        notes()->prepareInputForm(QStringLiteral("EDIT"), 0, QStringLiteral("no-such-note"));
        QVERIFY(s.reach(formRoute));
        QCOMPARE(openForm()->value(QStringLiteral("noteTitle")).toString(), QString());
        // The editor belongs to the app-wide state and not to one form, so it must be checked as
        // empty in addition to the title field.
        QCOMPARE(gs().noteEditorController()->toPlainText(), QString());
    }

    // ---- quick notes ----

    void notesAreEachMembersOwn_data()
    {
        // The member signed in, the text searched for, and the titles that member may see.
        QTest::addColumn<QString>("staffId");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("titles");
        QTest::newRow("Dr. Meera") << meera << "" << QStringList{"Courier Patients This Week", "Order From Supplier", "Seminar At Chandigarh"};
        QTest::newRow("Pooja") << pooja << "" << QStringList{"Cash Handover"};
        // The body search runs over the stored text, within the member's own notes.
        QTest::newRow("Meera searches a body") << meera << "dr. meera" << QStringList();
        // The same search as in the row above, but this member's note contains the text. Together
        // the two rows show that a hit in someone else's note stays hidden.
        QTest::newRow("Pooja searches a body") << pooja << "dr. meera" << QStringList{"Cash Handover"};
    }

    void notesAreEachMembersOwn()
    {
        QFETCH(QString, staffId);
        QFETCH(QString, search);
        QFETCH(QStringList, titles);
        QVERIFY(start());
        // Only the id of the fixture is exchanged. The notes are tied to that id, so this is
        // enough to act as another member.
        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        staff["_id"] = staffId.toStdString();
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        QVERIFY(openList(notesRoute, &QuickNotesController::to));
        QCOMPARE(notes()->tab1Title(), QStringLiteral("Quick Notes"));
        Json where = Json::object();
        if (!search.isEmpty()) {
            // The search is set on the controller instead of being typed. The reset makes the list
            // start again at page 1, as the expected body demands.
            notes()->searchChanged(0, search);
            notes()->resetThenFetchNewData(0);
            QVERIFY(s.d->waitFor([&] { return bodies("general/getAll").size() == 2 && !notes()->isLoadingTab1(); }));
            const Json regex{{"$regex", "dr\\. meera"}, {"$options", "i"}};
            where["$or"] = Json{{{"noteTitle", regex}}, {{"noteBody", regex}}};
        }
        where["status"] = 1;
        where["staffId"] = staffId.toStdString();
        const Json expected{{"useModel", "QuickNote"}, {"useSort", "noteTitle"}, {"useMessage", "Quick Note"},
            {"useWhere", where}, {"useLimit", 50}, {"usePage", 1}};
        QCOMPARE(js(bodies("general/getAll").last()), js(expected));
        QStringList shown;
        for (int i = 0; i < notes()->tab1Data()->count(); ++i)
            shown << notes()->tab1Data()->value(i, QStringLiteral("noteTitle")).toString();
        QCOMPARE(shown, titles);
    }

    void noteSaveBodies_data()
    {
        QTest::addColumn<QString>("editTitle");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("storedBody");
        // The stored form of an empty note: a Delta document is a list of inserts and ends with a
        // line break, so even an untouched editor gives one insert.
        const QString empty = QStringLiteral("[{\"insert\":\"\\n\"}]");
        QTest::newRow("new, editor untouched") << "" << "" << empty;
        QTest::newRow("new, a line typed") << "" << "Call the lab" << QStringLiteral("[{\"insert\":\"Call the lab\\n\"}]");
        // Nothing is typed here, so loading the stored note into the editor and saving it must
        // give the same document back.
        QTest::newRow("edited Delta note") << "Order From Supplier" << ""
                                           << QStringLiteral("[{\"insert\":\"Bryonia 30 (4 bottles), Sulphur 1M, Sac Lac globules 2 kg.\\n\"}]");
        // A stored body that is not a document opens as its text and is kept.
        QTest::newRow("edited plain-text note") << "Seminar At Chandigarh" << ""
                                                << QStringLiteral("[{\"insert\":\"Sunday 10 am, PGI auditorium. Book the cab on Saturday.\\n\"}]");
    }

    void noteSaveBodies()
    {
        QFETCH(QString, editTitle);
        QFETCH(QString, typed);
        QFETCH(QString, storedBody);
        QVERIFY(start());
        QVERIFY(openList(notesRoute, &QuickNotesController::to));
        // Stays empty for a new note and later decides which path and which keys are expected.
        QString editId;
        if (editTitle.isEmpty()) {
            notes()->prepareInputForm(QStringLiteral("NEW"), notes()->selectedTab());
        } else {
            const int row = recordRow(notes(), "noteTitle", editTitle);
            QVERIFY(row >= 0);
            // The id is read from the record before the form opens, because it is needed later for
            // comparison with the sent one.
            editId = notes()->tab1Data()->value(row, QStringLiteral("id")).toString();
            QVERIFY(s.d->click(QStringLiteral("noteEdit_") + QString::number(row)));
        }
        QVERIFY(s.reach(formRoute));
        FormModel* form = openForm();
        QVERIFY(form);
        QCOMPARE(form->value(QStringLiteral("noteTitle")).toString(), editTitle);
        // Only a new note gets a title here; an edited one keeps the title it was opened with.
        if (editTitle.isEmpty())
            form->setValue(QStringLiteral("noteTitle"), QStringLiteral("Lab Reports"));
        // Rows with nothing typed leave the editor alone, so what is saved is what the form itself
        // put there.
        if (!typed.isEmpty())
            gs().noteEditorController()->setPlainText(typed);
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(notesRoute));
        const char* path = editId.isEmpty() ? "general/insertOne" : "general/updateOne";
        QCOMPARE(bodies(path).size(), 1);
        const Json body = bodies(path).first();
        QCOMPARE(js(body.at("useModel")), js(Json("QuickNote")));
        QCOMPARE(js(body.at("useWhere")), js(Json{{"status", 1}, {"staffId", meera}}));
        // The owner's id is part of the stored note as well as of the condition above it. Without
        // it in the data, the note would not appear in its owner's list.
        Json data{{"noteTitle", (editTitle.isEmpty() ? QStringLiteral("Lab Reports") : editTitle).toStdString()},
            {"noteBody", storedBody.toStdString()}, {"staffId", meera}};
        QCOMPARE(js(body.at("useData")), js(data));
        // The key itself must be missing for a new note; an empty value would not do.
        QCOMPARE(body.contains("useUpdateWhere"), !editId.isEmpty());
        if (!editId.isEmpty())
            QCOMPARE(js(body.at("useUpdateWhere")), js(Json(editId.toStdString())));
        // Notes are no shared list: nothing app-wide is reloaded.
        QCOMPARE(bodies("customize/initialRecords").size(), 1);
    }

    // The main path as a user takes it: a note written, found by its text
    // and deleted again.
    void walkThroughQuickNotes()
    {
        QVERIFY(start());
        QVERIFY(openList(notesRoute, &QuickNotesController::to));
        QVERIFY(s.d->click(QStringLiteral("addNewButton")));
        QVERIFY(s.reach(formRoute));
        QVERIFY(s.visible(QStringLiteral("masterRichTextEditor")));
        QVERIFY(s.d->type(QStringLiteral("noteTitle"), QStringLiteral("Homoeo Pharmacy Stock")));
        // The title goes through the keyboard, while the text is set on the editor's document,
        // which the save then turns into the stored form.
        gs().noteEditorController()->setPlainText(QStringLiteral("Order Arnica 200 and Rhus Tox 30"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(notesRoute));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Quick Note added successfully")); }));
        // The member starts with three notes, so the new one makes four.
        QVERIFY(s.d->waitFor([&] { return notes() && !notes()->isLoadingTab1() && notes()->tab1Data()->count() == 4; }));

        QVERIFY(s.d->type(QStringLiteral("searchTab0"), QStringLiteral("rhus tox")));
        s.d->key(Qt::Key_Return);
        // The words stand only in the new note's text, not in its title, so finding one row proves
        // that the body is searched too.
        QVERIFY(s.d->waitFor([&] { return !notes()->isLoadingTab1() && notes()->tab1Data()->count() == 1; }));
        QVERIFY(s.d->click(QStringLiteral("noteEdit_0")));
        QVERIFY(s.reach(formRoute));
        // The text comes back from the stored document as plain text, without the line break that
        // closes it in storage.
        QCOMPARE(gs().noteEditorController()->toPlainText(), QStringLiteral("Order Arnica 200 and Rhus Tox 30"));
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.reach(notesRoute));
        // Three rows and not none: the list comes back without the search that was active when the
        // note was opened.
        QVERIFY(s.d->waitFor([&] { return notes() && !notes()->isLoadingTab1() && notes()->tab1Data()->count() == 3; }));
        // Deleting keeps the record and sets its status to 0, which the list's condition of status
        // 1 then leaves out. The default of -1 would show a missing status as a failure. The new
        // note was added last, hence back().
        QCOMPARE(lists.quickNotes().back().value("status", -1), 0);
    }
};

#include "TestMain.h"
// Comes after the class, which it names, and is followed by the moc output that a Q_OBJECT class
// in a .cpp file needs.
QUELVO_TEST_MAIN(TstV2DeskLists)
#include "tst_v2_desk_lists.moc"
