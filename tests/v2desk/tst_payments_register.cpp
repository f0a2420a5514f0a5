// The payments register on the real program, against the stand-in service
// answering as the sample clinic's register does: the list body of each
// filter with the title, count and total, the transaction form's save and
// delete bodies, the rights and a look-up that finds nothing, the
// "Calculation Details" dialog, and a walk through the screen.
#include "V2Screens.h"

#include "SamplePaymentsRegister.h"
#include "SampleV2Desk.h"
#include "XlsxReadBack.h"
#include "lockedFiles/commonUtils.h"
#include "lockedFiles/formModel.h"
#include "modules/allPayments/AllPaymentsController.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QStandardPaths>

using namespace v2screens;

namespace {

const QString registerRoute = QStringLiteral("/v2-dashboard/all-payments");
const QString formRoute = QStringLiteral("/v2-dashboard/v2-common-area");
// Record ids as the sample register knows them. They are plain C strings so that they go straight
// into a Json body or a test data row; where a QString is needed they pass through fromLatin1.
const char* meera = "65e0aa11bb22cc33dd44ef10";
const char* arjun = "65e0aa11bb22cc33dd44ef30";
const char* cash = "65e0aa11bb22cc33dd44ee80";
const char* upi = "65e0aa11bb22cc33dd44ee81";

// Bodies are compared as their dumped text, so a failing QCOMPARE prints both sides. The text also
// keeps types apart: the string "777.5" and the number 777.5 do not match.
QString js(const Json& j)
{
    return QString::fromStdString(j.dump());
}

// Counts backwards: day() is today, day(1) yesterday, in the yyyy-MM-dd form the request bodies
// carry.
QString day(int daysAgo = 0)
{
    return QDate::currentDate().addDays(-daysAgo).toString(Qt::ISODate);
}

} // namespace

// Each test starts the session, opens the register and then checks the same action from up to
// three sides: the body the service received, what the controller holds, and what the screen
// shows. A test that needs a filter from the outset sets it between start() and openRegister(),
// because opening the register sends the first list request.
class TstPaymentsRegister : public QObject {
    Q_OBJECT
    Session s;
    // The service's replies come from these two objects through the handler set in start(). A save
    // changes what the next list request returns, which is why init() replaces both before each
    // test.
    SamplePaymentsRegister book;
    SampleV2Desk desk;
    QTemporaryDir home;

    // Looked up on every call and not kept, because there may be no controller yet; loaded() tests
    // it for null first.
    AllPaymentsController* reg() { return AllPaymentsController::to(); }
    // The path is given without the api prefix, unlike in s.service->requests(), which takes the
    // full path.
    QList<Json> bodies(const char* path) { return s.bodies(QString::fromLatin1(path)); }

    // Returns a bool for the caller to put in QVERIFY, since QVERIFY itself leaves with a bare
    // return and cannot be used in a function that returns a value.
    bool start()
    {
        if (!s.start())
            return false;
        // The start-up records come from a fixture file; every other path, with the api prefix cut
        // off, goes to the sample register. Capturing this is enough because the session is a
        // member too.
        s.service->setHandler([this](const StandInService::Request& r) -> std::optional<Answer> {
            const QString path = r.path.mid(api.size());
            if (path == QLatin1String("customize/initialRecords"))
                return Answer::json(testsupport::readFixture(QStringLiteral("standin/v2/customize_initialRecords.json")));
            // A request without a body, or with blanks only, counts as an empty object, since
            // empty text does not parse as JSON.
            Json body = r.body.trimmed().isEmpty() ? Json::object() : r.json();
            return book.answer(path, r.method, body, desk);
        });
        // Runs the event loop until the fetch has ended, so no screen is opened before it is done.
        QCoro::waitFor(gs().fetchRecords());
        return true;
    }

    // The loading flag alone is not enough: it is also false before loading has begun, so at least
    // one list request must have been seen. Once a test has loaded the list, that second condition
    // stays true; callers waiting for a later reload therefore add a request or row count of their
    // own.
    bool loaded()
    {
        return reg() && !reg()->isLoadingTab1() && !bodies("customize/getPayments").isEmpty();
    }

    // Goes by way of the dashboard and waits for its app bar before moving on to the register.
    // Filters must be set before this call if the first list request is to carry them.
    void openRegister()
    {
        s.d->open(QStringLiteral("/v2-dashboard"));
        QVERIFY(s.d->waitForItem(QStringLiteral("customAppBar")));
        s.d->go(registerRoute);
        QVERIFY(s.reach(registerRoute));
        QVERIFY(s.d->waitFor([&] { return loaded(); }));
    }

    // Finds the first row with that name, or -1. The row number is also the suffix of the row's
    // item names, such as paymentAmount_2, and holds only until the list is loaded again.
    int rowOf(const QString& name)
    {
        for (int i = 0; i < reg()->tab1Data()->count(); ++i)
            if (reg()->rowView(i).value(QStringLiteral("name")).toString() == name)
                return i;
        return -1;
    }

private slots:
    // Runs once, before the first test. HOME points to a temporary folder, and without
    // XDG_CONFIG_HOME Qt looks for its folder settings beneath that HOME. The Downloads folder
    // then lies there as well, which matters because walkThroughTheRegister() deletes that folder
    // with all its contents.
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        qunsetenv("XDG_CONFIG_HOME");
        qunsetenv("XDG_DOWNLOAD_DIR");
    }

    // Runs before every test and every data row. The first row of editSaveBody, for instance,
    // moves a payment to yesterday; with the same sample data the next row would not find it in
    // today's list.
    void init()
    {
        book = SamplePaymentsRegister();
        desk = SampleV2Desk();
    }

    // Runs after a failed test too. The app-wide filters go back to today with no prescriber and
    // no shift, which is the state the tests that set no filter count on when they expect four
    // payments. If the session never came up there is nothing to put back.
    void cleanup()
    {
        if (s.d) {
            gs().setPaymentsFromDate(day());
            gs().setPaymentsToDate(day());
            gs().setPaymentsPrescriberFilter(QString());
            gs().setPaymentsShiftFilter(QString());
        }
        // Warnings handed back by the session fail the test that has just run, even if all its own
        // checks passed.
        const QStringList warnings = s.stop();
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    }

    // The rows fit together: the four payments of the day make 2760.25, and the one after 4 PM is
    // 200, which leaves three payments and 2560.25 for "before 4 PM". An empty prescriber or shift
    // means no such filter.
    void listBodiesTitlesAndTotals_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<QString>("prescriber");
        QTest::addColumn<QString>("shift");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("total");
        QTest::newRow("the start day, all prescribers, whole day") << 0 << "" << "" << "OPD Register @ All" << 4 << 2760.25;
        QTest::newRow("before 4 PM") << 0 << "" << "160000" << "OPD Register @ All" << 3 << 2560.25;
        QTest::newRow("after 4 PM, one prescriber") << 0 << arjun << "235959" << "OPD Register @ Dr. Arjun Sethi" << 1 << 200.0;
        // Six days back with today included makes a range of seven days.
        QTest::newRow("a week, one prescriber") << 6 << meera << "" << "OPD Register @ Dr. Meera Kapoor" << 6 << 5955.5;
        // The unknown id is still sent to the service, which finds nothing for it, while the title
        // falls back to "All" because there is no name to show.
        QTest::newRow("a prescriber no longer on the staff") << 0 << "gone-staff" << "" << "OPD Register @ All" << 0 << 0.0;
    }

    void listBodiesTitlesAndTotals()
    {
        QFETCH(int, daysBack);
        QFETCH(QString, prescriber);
        QFETCH(QString, shift);
        QFETCH(QString, title);
        QFETCH(int, count);
        QFETCH(double, total);
        QVERIFY(start());
        gs().setPaymentsFromDate(day(daysBack));
        gs().setPaymentsPrescriberFilter(prescriber);
        gs().setPaymentsShiftFilter(shift);
        openRegister();
        // Exactly one request: setting three filters and then opening must not load the list
        // several times.
        QCOMPARE(bodies("customize/getPayments").size(), 1);
        Json expected{{"fromDate", day(daysBack).toStdString()}, {"toDate", day().toStdString()}};
        // A filter that is not set is left out of the body altogether, not sent as an empty
        // string.
        if (!prescriber.isEmpty())
            expected["prescriber"] = prescriber.toStdString();
        if (!shift.isEmpty())
            expected["shift"] = shift.toStdString();
        QCOMPARE(js(bodies("customize/getPayments").first()), js(expected));
        QCOMPARE(reg()->tab1Title(), title);
        QCOMPARE(reg()->tab1Data()->count(), count);
        QCOMPARE(reg()->totalCount(), QString::number(count));
        QCOMPARE(reg()->totalAmountText(), commonUtils::indianPriceFormat(total));
        // "OPD Register @ All" loses the @, which leaves two spaces, and so becomes
        // "OPD_Register__All" before the two dates are added. The remove() changes title itself,
        // so this check has to come after the title was compared.
        QCOMPARE(reg()->excelFileName(),
            title.remove(u'@').replace(u' ', u'_') + u'_' + QDate::currentDate().addDays(-daysBack).toString(QStringLiteral("dd-MMM-yyyy"))
                + QStringLiteral("_to_") + QDate::currentDate().toString(QStringLiteral("dd-MMM-yyyy")));
        // The form's template is the register's, not the list body.
        QCOMPARE(reg()->fetchTab1().value(QStringLiteral("useModel")).toString(), QStringLiteral("Transaction"));
    }

    // An empty error marks the row whose save must go through; the other rows must be stopped in
    // the form.
    void editSaveBody_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("error");
        QTest::newRow("a corrected amount") << "777.5" << "";
        QTest::newRow("no amount") << "" << "Value must be numeric.";
        QTest::newRow("not a number") << "12a" << "Value must be numeric.";
    }

    void editSaveBody()
    {
        QFETCH(QString, amount);
        QFETCH(QString, error);
        QVERIFY(start());
        openRegister();
        const int row = rowOf(QStringLiteral("Gurpreet Singh")); // UPI, Dr. Arjun Sethi, "UPI ref 4155"
        QVERIFY(row >= 0);
        const QString id = reg()->rowView(row).value(QStringLiteral("id")).toString();
        // Clicking the amount opens the form filled from that row, so the checks that follow show
        // what was loaded before anything is changed.
        QVERIFY(s.d->click(QStringLiteral("paymentAmount_") + QString::number(row)));
        QVERIFY(s.reach(formRoute));
        FormModel* form = reg()->form();
        QCOMPARE(form->names(), (QStringList{"transactionDate", "prescriber", "amount", "paymentMethod", "remarks"}));
        QCOMPARE(form->value(QStringLiteral("transactionDate")).toString(), day());
        QCOMPARE(form->value(QStringLiteral("amount")).toString(), QStringLiteral("420.25"));
        // The form holds the id of the payment method, not its name.
        QCOMPARE(form->value(QStringLiteral("paymentMethod")).toString(), QString::fromLatin1(upi));
        QCOMPARE(form->label(QStringLiteral("prescriber")), QStringLiteral("Doctor Cabin"));
        form->setValue(QStringLiteral("transactionDate"), day(1));
        form->setValue(QStringLiteral("amount"), amount);
        form->setValue(QStringLiteral("paymentMethod"), QString::fromLatin1(cash));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        if (!error.isEmpty()) {
            QVERIFY(s.d->waitFor([&] { return form->error(QStringLiteral("amount")) == error; }));
            // That no request was sent can only be seen by giving one time to arrive; the form
            // must also still be open.
            QTest::qWait(100);
            QVERIFY(bodies("general/updateOne").isEmpty());
            QCOMPARE(s.route(), formRoute);
            return;
        }
        QVERIFY(s.reach(registerRoute));
        const auto& put = s.service->requests(api + QStringLiteral("general/updateOne"));
        QCOMPARE(put.size(), 1);
        QCOMPARE(put.first().method, QByteArray("PUT"));
        // All five fields are sent, including the untouched prescriber and remarks. The amount
        // stays the text that was entered, and the payment is picked by useUpdateWhere while
        // useWhere remains empty.
        const Json expected{{"useModel", "Transaction"}, {"useWhere", Json::object()}, {"useSort", "transactionDate"},
            {"useLimit", 0}, {"useMessage", "Payment Info"},
            {"useData", {{"transactionDate", day(1).toStdString()}, {"prescriber", arjun}, {"amount", amount.toStdString()},
                            {"paymentMethod", cash}, {"remarks", "UPI ref 4155"}}},
            {"useUpdateWhere", id.toStdString()}};
        QCOMPARE(js(put.first().json()), js(expected));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Payment Info updated successfully")); }));
        // The register opens afresh with the same filters: the payment moved to yesterday.
        QVERIFY(s.d->waitFor([&] { return reg() && !reg()->isLoadingTab1() && bodies("customize/getPayments").size() == 2; }));
        // The list still covers today only, so the payment dated yesterday drops out and four
        // become three.
        QCOMPARE(rowOf(QStringLiteral("Gurpreet Singh")), -1);
        QCOMPARE(reg()->totalCount(), QStringLiteral("3"));
        QVERIFY(!gs().isSaving());
    }

    // Without the edit right no form opens; a payment that is not loaded
    // (gone with a reload) opens nothing either, and says so.
    void refusedAndMissing()
    {
        QVERIFY(start());
        openRegister();
        // Called on the controller directly, because an id that is not in the list has no row to
        // click.
        reg()->myFormTab1(QStringLiteral("EDIT"), QStringLiteral("6671aa11bb22cc33ddffffff"));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("No record selected")); }));
        QCOMPARE(s.route(), registerRoute);

        Json staff = testsupport::readFixture(QStringLiteral("standin/v2/general_getOne_BizStaff.json")).at("data");
        // The right is taken away after the register has opened, so the refusal has to come from a
        // check made at the click.
        staff["accessLevel"]["activityControls"]["edit_data"] = false;
        gs().setCurrentStaff(singleBizStaffFromMap(json::write(staff)));
        QVERIFY(s.d->click(QStringLiteral("paymentAmount_0")));
        QVERIFY(s.d->waitFor([&] { return s.toasts.contains(QStringLiteral("Limited Access!")); }));
        // Leaves time for a form to open by mistake before the route is checked.
        QTest::qWait(100);
        QCOMPARE(s.route(), registerRoute);
    }

    void calculationDetails()
    {
        QVERIFY(start());
        openRegister();
        // Asha Verma's bill: five lines, one of them 0.
        const int bill = rowOf(QStringLiteral("Asha Verma"));
        const int booking = rowOf(QStringLiteral("Vikram Malhotra")); // a booking fee without bill lines
        QVERIFY(bill >= 0 && booking >= 0);
        QQuickItem* details = s.d->waitForItem(QStringLiteral("paymentDetails_") + QString::number(bill));
        // The button exists for a payment without bill lines as well, but is hidden.
        auto* none = qobject_cast<QQuickItem*>(s.d->object(QStringLiteral("paymentDetails_") + QString::number(booking)));
        QVERIFY(details && none);
        QVERIFY(!none->isVisible());
        QVERIFY(s.d->click(QStringLiteral("paymentDetails_") + QString::number(bill)));
        // The dialog may not exist yet, hence the null test. Its opened property turns true only
        // when the opening transition has finished.
        const auto dialogOpen = [&] {
            QObject* dialog = s.d->object(QStringLiteral("calculationDetailsDialog"));
            return dialog && dialog->property("opened").toBool();
        };
        QVERIFY(s.d->waitFor(dialogOpen));
        // Of the five bill lines the one with 0 is left out, which makes four rows. They may be
        // created after the dialog opens, so the count is retried.
        QTRY_COMPARE(s.d->items(QStringLiteral("calculationFactorRow")).size(), 4);
        QStringList titles;
        QStringList amounts;
        QStringList remarks;
        for (QQuickItem* t : s.d->items(QStringLiteral("calculationFactorTitle")))
            titles << t->property("text").toString();
        for (QQuickItem* a : s.d->items(QStringLiteral("calculationFactorAmount")))
            amounts << a->property("text").toString();
        // The remarks item of a row without remarks is hidden, so only visible ones are collected;
        // one of the four rows has any.
        for (QQuickItem* r : s.d->items(QStringLiteral("calculationFactorRemarks")))
            if (r->isVisible())
                remarks << r->property("text").toString();
        QCOMPARE(titles, (QStringList{"Consultation", "Medicine Charges [20 * 30 Day(s)]", "Additional Charges", "Discount [10 %]"}));
        // The discount is shown as a positive figure behind a minus sign, the consultation behind
        // a plus sign.
        QCOMPARE(amounts.last(), QStringLiteral("- ") + commonUtils::indianPriceFormat(100.0));
        QCOMPARE(amounts.first(), QStringLiteral("+ ") + commonUtils::indianPriceFormat(300.0));
        QCOMPARE(remarks, QStringList{QStringLiteral("Courier to Kharar")});
        QVERIFY(s.d->click(QStringLiteral("calculationDetailsClose")));
        QVERIFY(s.d->waitFor([&] { return !dialogOpen(); }));
    }

    // A chosen range is kept app-wide and reloads the register; a cleared one
    // changes nothing. The last line names the prescriber only while the
    // staff list knows it.
    void rangeAndLastLine()
    {
        QVERIFY(start());
        openRegister();
        // Two empty strings are what a cleared range looks like; the wait shows that no second
        // request follows.
        reg()->dateRangeChosen(QString(), QString());
        QTest::qWait(100);
        QCOMPARE(bodies("customize/getPayments").size(), 1);
        // The end date comes with a time of day here, and the body must carry the bare date.
        reg()->dateRangeChosen(day(3), day(3) + QStringLiteral(" 00:00:00.000"));
        QVERIFY(s.d->waitFor([&] { return !reg()->isLoadingTab1() && bodies("customize/getPayments").size() == 2; }));
        QCOMPARE(js(bodies("customize/getPayments").last()), js(Json({{"fromDate", day(3).toStdString()}, {"toDate", day(3).toStdString()}})));
        QCOMPARE(gs().paymentsFromDate(), day(3));
        QCOMPARE(reg()->rowView(rowOf(QStringLiteral("Harpreet Kaur"))).value(QStringLiteral("lastLine")).toString(),
            QStringLiteral("Old balance cleared"));
        // With a known prescriber and no remarks the separator still stands at the end of the
        // line.
        QCOMPARE(reg()->rowView(rowOf(QStringLiteral("Gurpreet Singh"))).value(QStringLiteral("lastLine")).toString(),
            QStringLiteral("Dr. Arjun Sethi | "));
        QCOMPARE(reg()->rowView(rowOf(QStringLiteral("Gurpreet Singh"))).value(QStringLiteral("day")).toString(),
            QDate::currentDate().addDays(-3).toString(QStringLiteral("dd")));
        // A row number past the end gives an empty result, so callers need not check the range
        // first.
        QVERIFY(reg()->rowView(99).isEmpty());
        QVERIFY(reg()->calculationFactors(99).isEmpty());
    }

    // The main path as a user takes it: the filter drawer, a shift, the
    // spreadsheet, then a payment corrected and another deleted.
    void walkThroughTheRegister()
    {
        QVERIFY(start());
        openRegister();
        QCOMPARE(reg()->tab1Data()->count(), 4);
        QVERIFY(s.d->click(QStringLiteral("filterButton")));
        // The drawer slides in, and position reaches 1.0 only when it is fully open; its items are
        // used after that.
        QVERIFY(s.d->waitFor([&] { return s.d->object(QStringLiteral("filterDrawer"))->property("position").toDouble() == 1.0; }));
        QCOMPARE(s.d->item(QStringLiteral("totalCount"))->property("text").toString(), QStringLiteral("Total Count : 4"));

        // "Before 4 PM" from the drawer's shift list.
        QQuickItem* shift = s.d->item(QStringLiteral("filter1Shift"));
        QVERIFY(shift);
        // Setting currentIndex from code does not emit activated, which a combo box sends only for
        // a user's choice, so the signal is raised by hand.
        shift->setProperty("currentIndex", 1);
        QMetaObject::invokeMethod(shift, "activated", Q_ARG(int, 1));
        QVERIFY(s.d->waitFor([&] { return !reg()->isLoadingTab1() && reg()->tab1Data()->count() == 3; }));
        QCOMPARE(gs().paymentsShiftFilter(), QStringLiteral("160000"));
        QCOMPARE(js(bodies("customize/getPayments").last().at("shift")), js(Json("160000")));

        // The spreadsheet of what is listed, in the Downloads folder: built
        // when downloaded, not as the pages arrived.
        QVERIFY(reg()->excelRows().isEmpty());
        const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // Starts from no folder at all, so that the single file found afterwards is the one this
        // download wrote.
        QDir(downloads).removeRecursively();
        QVERIFY(s.d->click(QStringLiteral("downloadExcel")));
        QVERIFY(s.d->waitFor([&] { return s.toasts.size() > 0 && s.toasts.last().startsWith(QStringLiteral("File Saved: ")); }));
        QVERIFY(s.d->waitFor([&] { return !reg()->isExporting(); }));
        QVERIFY(s.d->item(QStringLiteral("downloadExcel")));
        const QStringList files = QDir(downloads).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files.first().startsWith(reg()->excelFileName() + u'_'));
        const xlsxReadBack::Book sheet = xlsxReadBack::read(QDir(downloads).filePath(files.first()));
        QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
        QCOMPARE(sheet.cells.value(QStringLiteral("C1")).value, QStringLiteral("OPD Register - All"));
        QCOMPARE(sheet.cells.value(QStringLiteral("C7")).value, QStringLiteral("DAY TOTAL"));
        // The range is one day, so the day's total and the grand total in F9 are the same 2560.25
        // as in the "before 4 PM" row above. Of it 2140 is cash; the remaining 420.25 is the UPI
        // payment that editSaveBody() corrects.
        QCOMPARE(sheet.cells.value(QStringLiteral("F7")).value.toDouble(), 2560.25);
        QCOMPARE(sheet.cells.value(QStringLiteral("B9")).value, QStringLiteral("TOTAL"));
        QCOMPARE(sheet.cells.value(QStringLiteral("F9")).value.toDouble(), 2560.25);
        QCOMPARE(sheet.cells.value(QStringLiteral("C10")).value, QStringLiteral("Cash"));
        QCOMPARE(sheet.cells.value(QStringLiteral("D10")).value.toDouble(), 2140.0);
        s.d->key(Qt::Key_Escape);
        QVERIFY(s.d->waitFor([&] { return s.d->object(QStringLiteral("filterDrawer"))->property("position").toDouble() == 0.0; }));
        // The toast of the save lies over the first row until it is closed.
        while (QQuickItem* close = s.d->item(QStringLiteral("toastClose")))
            s.d->click(close);
        QVERIFY(s.d->waitFor([&] { return !s.d->item(QStringLiteral("toast")); }));

        // A payment corrected on the form page.
        QVERIFY(s.d->click(QStringLiteral("paymentAmount_0")));
        QVERIFY(s.reach(formRoute));
        reg()->form()->setValue(QStringLiteral("remarks"), QStringLiteral("Paid in cash, receipt 118"));
        QVERIFY(s.d->click(QStringLiteral("formSaveButton")));
        QVERIFY(s.reach(registerRoute));
        QVERIFY(s.d->waitFor([&] { return loaded() && reg()->tab1Data()->count() == 3; }));
        QCOMPARE(reg()->rowView(0).value(QStringLiteral("lastLine")).toString(),
            QStringLiteral("Dr. Meera Kapoor | Paid in cash, receipt 118"));

        // Another deleted from the form page, after the confirmation.
        const QString id = reg()->rowView(1).value(QStringLiteral("id")).toString();
        QVERIFY(s.d->click(QStringLiteral("paymentAmount_1")));
        QVERIFY(s.reach(formRoute));
        QVERIFY(s.d->click(QStringLiteral("formDeleteButton")));
        QVERIFY(s.confirm(true));
        QVERIFY(s.reach(registerRoute));
        // The correction made earlier went to the same path, so the last body is the one that
        // belongs to the deletion.
        const Json del = bodies("general/updateOne").last();
        // Deleting is an update that sets status to 0; the sample register then leaves the payment
        // out, and three rows become two with the shift filter still on.
        QCOMPARE(js(del.at("useData")), js(Json({{"status", 0}})));
        QCOMPARE(js(del.at("useUpdateWhere")), js(Json(id.toStdString())));
        QCOMPARE(js(del.at("useModel")), js(Json("Transaction")));
        QVERIFY(s.d->waitFor([&] { return loaded() && reg()->tab1Data()->count() == 2; }));
        QCOMPARE(reg()->totalCount(), QStringLiteral("2"));
    }
};

#include "TestMain.h"
// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QUELVO_TEST_MAIN(TstPaymentsRegister)
#include "tst_payments_register.moc"
